#pragma once
// The scan page's category tree: the device at the root, then the categories of what a scan can
// find. Each node carries its number (CategoryNodes.h) as its data and its own icon.
#include <QTreeWidget>

namespace ZOVed {

// Fills an empty tree with the category nodes and numbers them by their places.
void BuildCategoryTree(QTreeWidget& tree);

// The number a node carries.
int NodeNumber(const QTreeWidgetItem& node);

// The node at this depth-first index (0 is the root), or null.
QTreeWidgetItem* NodeAtAbsoluteIndex(QTreeWidget& tree, int index);

} // namespace ZOVed
