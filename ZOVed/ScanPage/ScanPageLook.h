#pragma once
// How the scan page looks: its tree, its panel, the busy area's label and bar, the notice above
// incomplete results, the coming-soon picture and the device information grid.
#include "ZOVed/ScanPage/ScanPageHost.h"

class QLabel;
class QProgressBar;
class QTableWidget;
class QTreeWidget;
class QWidget;

namespace ZOVed {

void StyleCategoryTree(QTreeWidget& tree);
void StyleContentPanel(QWidget& panel);
void StyleBusyLabel(QLabel& label);
void StyleProgressBar(QProgressBar& bar);
// The strip above the results that says why they are incomplete; hidden and empty at first.
QLabel* MakeResultsNotice(QWidget* parent);
// The picture shown where a category has nothing to show yet.
QLabel* MakeComingSoonPicture(QWidget* parent);
// A read-only two-column grid of the device's information, sorted by key.
QTableWidget* MakeDeviceInfoGrid(QWidget* parent, DeviceInfoRows rows);

} // namespace ZOVed
