#include "ZOVed/Thumbs/ThumbThread.h"

#include "ZOVed/Thumbs/TrkView.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace ZOVed {

ThumbThread::ThumbThread(const TrkView* xpThumbs, const ThumbList& items, QObject* form, MakeThumbFunc makeThumb)
    : XPView(xpThumbs), XPList(items), form_(form), makeThumb_(std::move(makeThumb))
{
    start(QThread::LowPriority);
}

ThumbThread::~ThumbThread()
{
    requestInterruption();
    wait();
}

void ThumbThread::run()
{
    const qsizetype count = Count();
    if (count == 0) {
        return;
    }
    int lastViewIdx = XPView->ViewIdx;
    while (Pass(lastViewIdx)) {
        if (isInterruptionRequested()) {
            return;
        }
        // Items jumped over when the user scrolled are made in further passes from the start.
        const bool allDone = std::all_of(XPList.begin(), XPList.begin() + static_cast<std::ptrdiff_t>(count),
                                         [](const auto& item) { return item->GotThumb.load(); });
        if (allDone) {
            PostUpdate();
            return;
        }
    }
}

// One pass from the first item to the last; after a scroll it goes on one item before the new
// first visible cell. False when the worker was asked to stop.
bool ThumbThread::Pass(int& lastViewIdx)
{
    const qsizetype count = Count();
    for (qsizetype i = 0; i < count; ++i) {
        if (isInterruptionRequested()) {
            return false;
        }
        const int viewIdx = XPView->ViewIdx;
        if (viewIdx != lastViewIdx) {
            i = std::max(viewIdx - 1, 0);
            lastViewIdx = viewIdx;
            if (i >= count) {
                break;
            }
        }
        TThumbData& item = *XPList[static_cast<std::size_t>(i)];
        if (!item.GotThumb.load(std::memory_order_acquire) && !isInterruptionRequested()) {
            makeThumb_(item);
            if (InView(static_cast<int>(i))) {
                PostUpdate();
            }
        }
    }
    return !isInterruptionRequested();
}

qsizetype ThumbThread::Count() const
{
    return std::min(XPView->Items.count(), static_cast<qsizetype>(XPList.size()));
}

bool ThumbThread::InView(int i) const
{
    const int first = XPView->ViewIdx;
    return i >= first && i <= first + XPView->ViewColumns * XPView->ViewRows;
}

void ThumbThread::PostUpdate() const
{
    QCoreApplication::postEvent(form_, new QEvent(static_cast<QEvent::Type>(CM_UPDATEVIEW)));
}

} // namespace ZOVed
