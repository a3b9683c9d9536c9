/*
 * Sets sizes, palettes, fonts and style sheets on the scan page's widgets, and builds its notice,
 * coming-soon picture and device grid under a given parent. The Style functions only restyle a
 * widget that already exists. The Make functions return a new widget owned by its Qt parent, which
 * the caller still has to place in a layout.
 */
#include "ZOVed/ScanPage/ScanPageLook.h"

#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

namespace ZOVed {

namespace {

const QColor kPanel(236, 236, 236);
const QColor kLabelGrey(75, 75, 75);

} // namespace

void StyleCategoryTree(QTreeWidget& tree)
{
    // With a fixed width, no horizontal scrolling and right eliding, a long device name on the
    // root is cut with an ellipsis instead of widening the tree.
    tree.setFixedWidth(241);
    tree.setHeaderHidden(true);
    tree.setIndentation(35);
    tree.setIconSize(QSize(32, 32));
    tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree.setSelectionMode(QAbstractItemView::SingleSelection);
    tree.setFocusPolicy(Qt::StrongFocus);
    // The root is never folded, so it needs no branch mark: the deeper levels keep their room.
    tree.setRootIsDecorated(false);
    tree.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree.setTextElideMode(Qt::ElideRight);
    // The chosen category stays marked when the focus moves to the thumbnails.
    tree.setStyleSheet(QStringLiteral(
        "QTreeWidget { background: white; border: none; border-right: 1px solid #d6d6d6;"
        " font-size: 13px; color: #2b2b2b; outline: 0; padding-top: 8px; }"
        "QTreeWidget::item { height: 32px; padding-left: 2px; }"
        "QTreeWidget::item:hover { background: #eef6f6; }"
        "QTreeWidget::item:selected, QTreeWidget::item:selected:!active {"
        " background: #d4ecec; color: #123c3c; }"
        "QTreeWidget:disabled { color: #9a9a9a; }"));
}

void StyleContentPanel(QWidget& panel)
{
    // A plain QWidget does not paint its Window colour unless it fills its background
    // automatically, so the palette change alone would not show.
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, kPanel);
    panel.setPalette(palette);
}

void StyleBusyLabel(QLabel& label)
{
    label.setAlignment(Qt::AlignCenter);
    QFont font = label.font();
    font.setPixelSize(20);
    label.setFont(font);
    // Only WindowText changes, so the label keeps the background of the panel around it.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, kLabelGrey);
    label.setPalette(palette);
}

void StyleProgressBar(QProgressBar& bar)
{
    bar.setMinimumWidth(400);
    bar.setFixedHeight(21);
    bar.setTextVisible(true);
    // "%p%" shows the value as a share of the range; with TScanFrame's range of 0 to 100, a value
    // of 45 reads "45%".
    bar.setFormat(QStringLiteral("%p%"));
    bar.setAlignment(Qt::AlignCenter);
    bar.setStyleSheet(QStringLiteral(
        "QProgressBar { background: white; border: 1px solid #c8c8c8; border-radius: 10px;"
        " color: #3c3c3c; font-size: 12px; }"
        "QProgressBar::chunk { border-radius: 9px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #3a9292, stop:1 #52b1b1); }"));
}

QLabel* MakeResultsNotice(QWidget* parent)
{
    auto* notice = new QLabel(parent);
    notice->setObjectName(QStringLiteral("ResultsNotice"));
    notice->setTextFormat(Qt::PlainText);  // the engine's words, shown as they are
    notice->setWordWrap(true);
    // The selector names the object, so the rule reaches this notice and not other labels.
    notice->setStyleSheet(QStringLiteral(
        "QLabel#ResultsNotice { background: #fff4d6; border: 1px solid #e2b64c; border-radius: 4px;"
        " padding: 8px 12px; color: #5a4300; font-size: 13px; }"));
    notice->hide();
    return notice;
}

QLabel* MakeComingSoonPicture(QWidget* parent)
{
    auto* picture = new QLabel(parent);
    picture->setAlignment(Qt::AlignCenter);
    // The SVG is rendered at 542 by 504 pixels; QIcon::pixmap may return a smaller pixmap, never a
    // larger one.
    picture->setPixmap(QIcon(QStringLiteral(":/scanpage/coming-soon.svg")).pixmap(QSize(542, 504)));
    return picture;
}

QTableWidget* MakeDeviceInfoGrid(QWidget* parent, DeviceInfoRows rows)
{
    // `rows` arrives by value, so only this copy is reordered. std::sort is not stable, so rows
    // with equal keys keep no set order; keys "Serial" and "Model" come out as Model, then Serial.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The row count is fixed up front so that setItem can fill each row by its index below.
    auto* grid = new QTableWidget(static_cast<int>(rows.size()), 2, parent);
    grid->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    grid->verticalHeader()->hide();
    // The key column fits its longest key, and the value column takes the rest of the width.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(true);
    grid->setShowGrid(false);
    QFont font = grid->font();
    font.setPointSize(9);
    grid->setFont(font);
    grid->setStyleSheet(QStringLiteral(
        "QTableWidget { background: white; alternate-background-color: #f5f8f8; border: 1px solid #d6d6d6; }"
        "QHeaderView::section { background: #e9eeee; border: none; border-bottom: 1px solid #d0d6d6;"
        " padding: 6px 10px; font-weight: bold; color: #3c3c3c; }"
        "QTableWidget::item { padding: 4px 10px; color: #202020; }"));
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int row = 0; row < rows.size(); ++row) {
        grid->setItem(row, 0, new QTableWidgetItem(rows[row].first));
        grid->setItem(row, 1, new QTableWidgetItem(rows[row].second));
    }
    // This runs after the items are in, so each row's height follows its text and the padding in
    // the style sheet.
    grid->resizeRowsToContents();
    return grid;
}

} // namespace ZOVed
