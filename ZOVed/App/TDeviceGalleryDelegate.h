#pragma once
// Paints one item of the device gallery as a card: the device picture, the caption to its right,
// and the gallery's check mark on the current device's card.
#include <QStyledItemDelegate>

namespace ZOVed {

class TDeviceGalleryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace ZOVed
