/*
 * Paints each device-gallery row as a rounded card and gives every row the same height. The border
 * and fill follow two states: checked, read from the item's CheckStateRole, and hovered, read from
 * the view's mouse-over flag. The picture comes from the DecorationRole icon and the caption from
 * DisplayRole, shortened to fit. A checked card also gets a round accent badge with a drawn tick
 * at its right end.
 */
#include "ZOVed/App/TDeviceGalleryDelegate.h"

#include "ZOVed/App/ProgramLook.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace ZOVed {

namespace {

constexpr int kCardHeight = 84;
constexpr int kPictureSize = 60;
constexpr int kCheckSize = 22;

void PaintCheckMark(QPainter& painter, const QRect& box)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(ProgramLook::kAccent);
    painter.drawEllipse(box);
    QPen tick(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(tick);
    painter.setBrush(Qt::NoBrush);
    const QPointF origin = box.topLeft();
    // The tick is drawn on a 22-unit grid; with kCheckSize at 22 one unit is one pixel, so the
    // tick runs from (6, 11.5) through (9.5, 15) to (16, 7.5) from the box's top-left.
    const double unit = box.width() / 22.0;
    QPainterPath path;
    path.moveTo(origin + QPointF(6 * unit, 11.5 * unit));
    path.lineTo(origin + QPointF(9.5 * unit, 15 * unit));
    path.lineTo(origin + QPointF(16 * unit, 7.5 * unit));
    painter.drawPath(path);
}

} // namespace

void TDeviceGalleryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // Saving and restoring keep this item's pen, brush, font and antialiasing from leaking into
    // the painting of the next item.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the antialiased one-pixel border falls on whole pixels instead of
    // blurring over two.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const bool hot = (option.state & QStyle::State_MouseOver) != 0;
    const QColor border = checked ? ProgramLook::kAccent : (hot ? QColor(170, 200, 200) : QColor(220, 222, 226));
    painter->setPen(QPen(border, checked ? 2 : 1));
    painter->setBrush(checked ? QColor(240, 249, 249) : (hot ? QColor(248, 251, 251) : Qt::white));
    painter->drawRoundedRect(card, 8, 8);

    const QRect picture(option.rect.left() + 16, option.rect.center().y() - kPictureSize / 2, kPictureSize,
                        kPictureSize);
    index.data(Qt::DecorationRole).value<QIcon>().paint(painter, picture);

    // The width leaves room for the badge. For a card with left 0 and width 400, the picture spans
    // 16 to 75, the text 91 to 352 and the badge 361 to 382.
    const QRect text(picture.right() + 16, option.rect.top(), option.rect.right() - picture.right() - 40 - kCheckSize,
                     option.rect.height());
    painter->setPen(QColor(40, 40, 40));
    painter->setFont(ProgramLook::Font(15));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                        text.width()));

    if (checked) {
        PaintCheckMark(*painter, QRect(option.rect.right() - 16 - kCheckSize, option.rect.center().y() - kCheckSize / 2,
                                       kCheckSize, kCheckSize));
    }
    painter->restore();
}

// Only the height is fixed; the width is whatever the view offers in option.rect.
QSize TDeviceGalleryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), kCardHeight};
}

} // namespace ZOVed
