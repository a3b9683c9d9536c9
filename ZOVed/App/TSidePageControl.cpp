/*
 * A tab widget whose bar is swapped for a private tab bar that sits on the west side and paints
 * every tab itself. Each tab has the same fixed size and shows a background, a separator line, its
 * icon near the top and its text wrapped below. The selected tab also gets an accent stripe. The
 * style sheet removes the pane's border.
 */
#include "ZOVed/App/TSidePageControl.h"

#include "ZOVed/App/ProgramLook.h"

#include <QPainter>
#include <QTabBar>

namespace ZOVed {


namespace {

constexpr int kTabWidth = 120;
constexpr int kTabHeight = 220;
constexpr int kPictureSize = 96;

class TSideTabBar : public QTabBar {
public:
    explicit TSideTabBar(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
};

TSideTabBar::TSideTabBar(QWidget* parent) : QTabBar(parent)
{
    setShape(QTabBar::RoundedWest);
    setDrawBase(false);
    setExpanding(false);
    setFont(ProgramLook::Font(14));
    setCursor(Qt::PointingHandCursor);
}

// Every tab gets the same size whatever its text, so a long caption has to fit by wrapping.
QSize TSideTabBar::tabSizeHint(int) const
{
    return {kTabWidth, kTabHeight};
}

void TSideTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(232, 234, 238));
    for (int index = 0; index < count(); ++index) {
        const QRect tab = tabRect(index);
        const bool selected = index == currentIndex();
        // Unselected tabs take the bar's own background colour, so only the selected tab stands
        // out.
        painter.fillRect(tab, selected ? ProgramLook::kPage : QColor(232, 234, 238));
        if (selected) {
            painter.fillRect(QRect(tab.left(), tab.top(), 4, tab.height()), ProgramLook::kAccent);
        }
        painter.setPen(ProgramLook::kRule);
        painter.drawLine(tab.bottomLeft(), tab.bottomRight());

        const QRect picture(tab.center().x() - kPictureSize / 2, tab.top() + 24, kPictureSize, kPictureSize);
        // Unselected tabs draw their icon in the Disabled mode, so it appears greyed.
        tabIcon(index).paint(&painter, picture, Qt::AlignCenter, selected ? QIcon::Normal : QIcon::Disabled);

        // For a tab spanning y 0..219, the picture covers 24..119, so the caption starts at 131
        // and is 219 - 119 - 16 = 84 high, inset 8 pixels on each side.
        const QRect caption(tab.left() + 8, picture.bottom() + 12, tab.width() - 16,
                            tab.bottom() - picture.bottom() - 16);
        painter.setPen(selected ? QColor(30, 30, 30) : ProgramLook::kMutedText);
        painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, tabText(index));
    }
}

} // namespace

TSidePageControl::TSidePageControl(QWidget* parent) : QTabWidget(parent)
{
    // The widget takes ownership of the bar, and setTabBar has to come before any tab is added.
    setTabBar(new TSideTabBar);
    setTabPosition(QTabWidget::West);
    setDocumentMode(true);
    setStyleSheet("QTabWidget::pane { border: none; }");
}

} // namespace ZOVed
