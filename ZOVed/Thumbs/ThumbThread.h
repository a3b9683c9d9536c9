#pragma once
// The thumbnail worker: walks the listed items, those in view first, makes each item's stored
// thumbnail and posts CM_UPDATEVIEW to the form when a visible item is done. It never paints and
// shares no lock with the interface thread: it reads the grid's position and layout (atomics)
// and writes only the item in hand, GotThumb last.
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

#include "ZOVed/Thumbs/TThumbData.h"

class QObject;

namespace ZOVed {

class TrkView;

// The event the worker posts to the form: repaint the grid.
inline constexpr int CM_UPDATEVIEW = 0x0C36;

class ThumbThread : public QThread {
    Q_OBJECT
public:
    using ThumbList = std::vector<std::unique_ptr<TThumbData>>;
    using MakeThumbFunc = std::function<void(TThumbData&)>;

    // Starts at once, one priority step below normal. The grid, the list and the form outlive
    // the worker: the form stops it before it changes or frees any of them.
    ThumbThread(const TrkView* xpThumbs, const ThumbList& items, QObject* form, MakeThumbFunc makeThumb);
    ~ThumbThread() override;

    const TrkView* XPView;
    const ThumbList& XPList;

protected:
    void run() override;

private:
    qsizetype Count() const;
    bool Pass(int& lastViewIdx);
    bool InView(int i) const;
    void PostUpdate() const;

    QObject* form_;
    MakeThumbFunc makeThumb_;
};

} // namespace ZOVed
