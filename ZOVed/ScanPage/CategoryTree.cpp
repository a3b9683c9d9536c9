/*
 * Builds the category tree from a fixed design table and numbers each node by its place, so the
 * first branch and its four leaves get exactly the picture numbers 100 to 104. Each number sits in
 * the node's Qt::UserRole data, where NodeNumber reads it back.
 */
#include "ZOVed/ScanPage/CategoryTree.h"

#include <QIcon>
#include <QTreeWidgetItemIterator>

#include "ZOVed/ScanPage/CategoryNodes.h"

namespace ZOVed {

namespace {

struct NodeDesign {
    const char* caption;
    const char* icon;  // below :/scanpage/tree/
};

struct BranchDesign {
    NodeDesign node;
    std::initializer_list<NodeDesign> children;
};

const NodeDesign kRoot{"xxx'sPhone", "device"};

// The order here sets every node's number: moving a branch or a leaf changes which nodes count as
// picture categories.
const std::initializer_list<BranchDesign> kBranches = {
    {{"Photo & Video", "photo-video"},
     {{"Photo", "photo"}, {"Video", "video"}, {"Thumbnail", "thumbnail"}, {"Other", "other-picture"}}},
    {{"Message & Contact", "message-contact"},
     {{"Message", "message"}, {"Contact", "contact"}, {"Call History", "call-history"}}},
    {{"Application", "application"}, {{"WhatsApp", "whatsapp"}, {"Kik", "kik"}}},
    {{"Other", "other"},
     {{"Reminder", "reminder"}, {"Note", "note"}, {"iBook", "ibook"}, {"Calendar", "calendar"},
      {"Voice Memo", "voice-memo"}}},
    {{"Music", "music"}, {}},
};

QTreeWidgetItem* MakeNode(const NodeDesign& design, int number)
{
    // Made without a parent; addChild and addTopLevelItem hand each node to the tree.
    auto* node = new QTreeWidgetItem(QStringList{QString::fromUtf8(design.caption)});
    node->setIcon(0, QIcon(QStringLiteral(":/scanpage/tree/%1.svg").arg(QLatin1String(design.icon))));
    node->setData(0, Qt::UserRole, number);
    return node;
}

} // namespace

void BuildCategoryTree(QTreeWidget& tree)
{
    QTreeWidgetItem* root = MakeNode(kRoot, kNodeDevice);
    int child = 0;
    for (const BranchDesign& branch : kBranches) {
        QTreeWidgetItem* node = MakeNode(branch.node, RootChildNumber(child));
        int grandchild = 0;
        for (const NodeDesign& leaf : branch.children) {
            node->addChild(MakeNode(leaf, GrandchildNumber(child, grandchild++)));
        }
        root->addChild(node);
        ++child;
    }
    tree.addTopLevelItem(root);
}

int NodeNumber(const QTreeWidgetItem& node)
{
    return node.data(0, Qt::UserRole).toInt();
}

QTreeWidgetItem* NodeAtAbsoluteIndex(QTreeWidget& tree, int index)
{
    // Walks in depth-first pre-order, collapsed nodes included, counting `index` down per step;
    // index 2 gives "Photo", and a negative or too large index gives null.
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it, --index) {
        if (index == 0) {
            return *it;
        }
    }
    return nullptr;
}

} // namespace ZOVed
