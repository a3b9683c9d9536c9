// The thumbnail view as the scan page uses it: loading (unrecognised files left out, pictures
// too costly for a thumbnail kept), the worker filling every item, the status line, "Select
// All", the selection handed back, clearing, the red caption of a deleted item, and captions
// that stay legible on the selection.
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "AllThumbnailsMade.h"
#include "JpegBombs.h"
#include "TestPictures.h"
#include "ZOVed/Thumbs/TThmbViewForm.h"
#include "ZOVed/Thumbs/ThumbThread.h"
#include "tests/Support/TestPatience.h"

using namespace ZOVed;

namespace {

// Counts the CM_UPDATEVIEW events that reach the object it is installed on, without consuming
// them: returning the base filter's result lets every event, this type included, go on to its
// receiver.
class UpdateSpy : public QObject {
public:
    // Read after the posted events are flushed, so a queued update would already have been
    // counted.
    int updates = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == static_cast<QEvent::Type>(CM_UPDATEVIEW)) {
            ++updates;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Pictures named p0.jpg ... of 400 x 300 pixels and 1000 x (i + 1) bytes as the scan page
// reports them; every record pointer is the address of the item's own number.
struct PictureList {
    // Records are resized to their final count before any address is taken, since a later append
    // could reallocate the list and leave the items' record pointers dangling. Reported sizes are
    // 1000 × (i + 1), so item 2 reports 3000 bytes whatever the file's real size; indexes in
    // deleted mark those items deleted.
    explicit PictureList(int count, const QList<int>& deleted = {})
    {
        records.resize(count);
        for (int i = 0; i < count; ++i) {
            const QString path = folder.filePath(QStringLiteral("p%1.jpg").arg(i));
            TestPictures::Save(TestPictures::PhotoLike(QSize(400, 300), i), path);
            // Each record holds its own index, so a pointer handed back by the selection can be
            // checked by address against records[i].
            records[i] = i;
            items.append(TRI_ITEM{QStringLiteral("IMG_%1.JPG").arg(i), path, 1000 * (i + 1), 0,
                                  deleted.contains(i), &records[i]});
        }
    }

    // Declared first, so it is constructed before the body writes pictures into it and destroyed
    // after the lists that name its files.
    QTemporaryDir folder;
    QList<int> records;
    QList<TRI_ITEM> items;
};

// Relative luminance of a colour on a screen, as contrast ratios of text are measured.
double Luminance(const QColor& colour)
{
    // Converts an 8-bit sRGB channel to linear light: small values scale linearly, the rest follow
    // the 2.4 power curve, and the three weights below then combine the channels.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

// How far the caption's strongest pixel stands out from its row's background (the row's most
// frequent colour), as a contrast ratio.
double CaptionContrast(const QImage& shot, const QRect& strip)
{
    // Starts at 1, the ratio of a colour with itself, so a strip of a single colour reports 1.
    double best = 1;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        QHash<QRgb, int> counts;
        for (int x = strip.left(); x <= strip.right(); ++x) {
            ++counts[shot.pixel(x, y)];
        }
        // QHash iterators dereference to the count, so this picks the colour seen most often in
        // the row; on a tie the first in hash order wins. Each pixel is judged against its own
        // row's background, so a gradient selection is measured row by row.
        const QRgb background = std::max_element(counts.cbegin(), counts.cend()).key();
        const double lb = Luminance(QColor(background));
        for (int x = strip.left(); x <= strip.right(); ++x) {
            const double lp = Luminance(QColor(shot.pixel(x, y)));
            // Contrast ratio with the lighter luminance on top: black on white gives (1 + 0.05) /
            // (0 + 0.05) = 21.
            best = std::max(best, (std::max(lb, lp) + 0.05) / (std::min(lb, lp) + 0.05));
        }
    }
    return best;
}

} // namespace

class ThumbViewFormTest : public QObject {
    Q_OBJECT
private slots:
    // Fixes the number format, so the status line's counts and sizes compare as plain strings
    // whatever the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void TheWorkerMakesEveryListedThumbnail()
    {
        PictureList pictures(30);
        TThmbViewForm form(nullptr);
        form.LoadFileList(pictures.items);
        // The worker fills items in the background, so the check is retried until every thumbnail
        // exists or the patience runs out.
        QTRY_VERIFY_WITH_TIMEOUT(AllThumbnailsMade(form), kPatienceMillis);
        for (int i = 0; i < form.ItemCount(); ++i) {
            // The long side is brought to 255 and the short side follows in proportion: 300 × 255
            // / 400 = 191.25, kept as 191.
            QCOMPARE(form.Item(i).ThumbWidth, std::uint16_t{255});
            QCOMPARE(form.Item(i).ThumbHeight, std::uint16_t{191});
            QCOMPARE(QImage::fromData(form.Item(i).Image, "JPEG").size(), QSize(255, 191));
        }
    }

    void UnrecognisedFilesAreLeftOut()
    {
        PictureList pictures(3);
        const QString video = pictures.folder.filePath(QStringLiteral("clip.mov"));
        QFile file(video);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        // A file of arbitrary bytes with a video name goes between the pictures, and a path that
        // does not exist is appended; both are dropped, so the three pictures keep their order and
        // item 1 is IMG_1.JPG.
        pictures.items.insert(1, TRI_ITEM{QStringLiteral("clip.mov"), video, 4096, 0, false, nullptr});
        pictures.items.append(TRI_ITEM{QStringLiteral("gone.jpg"), pictures.folder.filePath("gone.jpg"), 1, 0, false, nullptr});
        TThmbViewForm form(nullptr);
        form.LoadFileList(pictures.items);
        QCOMPARE(form.ItemCount(), 3);
        QCOMPARE(form.Item(1).DevFileName, QStringLiteral("IMG_1.JPG"));
        QCOMPARE(form.labInfo->text(), QStringLiteral("3 items, 0 selected (0 Bytes)"));
        // Waits for the worker to finish, so the form is not destroyed while the worker may still
        // be reading the pictures.
        QTRY_VERIFY_WITH_TIMEOUT(form.WorkerFinished(), kPatienceMillis);
    }

    // A picture whose thumbnail would cost more than the bounds is still listed, by its caption,
    // without an image, and Recover (which reads the selection) takes it.
    void PicturesTooCostlyForAThumbnailAreListedAndRecovered_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("fileSize");  // grown with zeros to this, when larger
        const QByteArray photo = TestPictures::JpegBytes(TestPictures::PhotoLike(QSize(2048, 1536), 5), false);
        // One byte more than 64 MiB; the JPEG itself is whole, and the zero padding only makes the
        // file larger.
        QTest::newRow("picture file over 64 MiB") << photo << (qint64{64} << 20) + 1;
        // The file size 0 leaves this file as written, since the resize below keeps the larger of
        // the two sizes.
        QTest::newRow("progressive 4:4:4 JPEG of 36 megapixels")
            << TestPictures::FullColourClaimedSizeJpeg(QSize(6000, 6000), 40'000) << qint64{0};
        // The first 2048 bytes of a 2048 × 1536 picture: 3 145 728 pixels / 1024 = 3072 bytes
        // would be the least, so 2048 falls short.
        QTest::newRow("JPEG cut short to fewer than pixels / 1024 bytes") << photo.left(2048) << qint64{0};
    }
    void PicturesTooCostlyForAThumbnailAreListedAndRecovered()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, fileSize);
        PictureList pictures(1);
        const QString path = pictures.folder.filePath(QStringLiteral("costly.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // Grows the file with zeros only when fileSize is larger than what was written.
        QVERIFY(file.resize(std::max(fileSize, file.size())));
        file.close();
        // A record outside PictureList, so its address shows that the costly item's own pointer is
        // handed back.
        int record = 0;
        pictures.items.append(TRI_ITEM{QStringLiteral("IMG_9999.JPG"), path, 1, 0, false, &record});
        TThmbViewForm form(nullptr);
        form.LoadFileList(pictures.items);
        // The costly picture is not left out like an unrecognised file: it is listed after the
        // ordinary one.
        QCOMPARE(form.ItemCount(), 2);
        QCOMPARE(form.Item(1).DevFileName, QStringLiteral("IMG_9999.JPG"));
        QTRY_VERIFY_WITH_TIMEOUT(AllThumbnailsMade(form), kPatienceMillis);
        QVERIFY(!form.Item(0).Image.isEmpty());
        // Only the ordinary picture gets image data; the costly one keeps an empty image, yet
        // AllThumbnailsMade above still became true.
        QVERIFY(form.Item(1).Image.isEmpty());
        // Checking Select All selects both items, so the selection reads back both record pointers
        // in item order.
        form.CheckBox1->setChecked(true);
        QList<void*> records;
        form.GetSelectionList(records);
        QCOMPARE(records, QList<void*>({&pictures.records[0], &record}));
    }

    void StatusLineFollowsTheSelection()
    {
        PictureList pictures(5);
        TThmbViewForm form(nullptr);
        form.LoadFileList(pictures.items);
        // Nothing is selected after loading, and the caption label stays empty.
        QCOMPARE(form.labInfo->text(), QStringLiteral("5 items, 0 selected (0 Bytes)"));
        QCOMPARE(form.labThumb->text(), QString());
        QVERIFY(!form.CheckBox1->isChecked());

        // Selection is set directly, so UpdateStatus must be called by hand to refresh the labels.
        form.viewMain->Selection = {2};
        form.UpdateStatus();
        // Item 2 was reported as 1000 × 3 = 3000 bytes, shown as 3 KB; with exactly one item
        // selected, its caption appears.
        QCOMPARE(form.labInfo->text(), QStringLiteral("5 items, 1 selected (3 KB)"));
        QCOMPARE(form.labThumb->text(), QStringLiteral("IMG_2.JPG"));

        form.viewMain->Selection = {4, 0};
        form.UpdateStatus();
        // Items 4 and 0 give 5000 + 1000 = 6000 bytes, shown as 6 KB; with two selected, the
        // caption label is emptied.
        QCOMPARE(form.labInfo->text(), QStringLiteral("5 items, 2 selected (6 KB)"));
        QCOMPARE(form.labThumb->text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(form.WorkerFinished(), kPatienceMillis);
    }

    // The status line and "Recover" (which reads the selection) agree after every change.
    void SelectAllBoxSelectsEverythingAndUncheckingClearsIt()
    {
        PictureList pictures(5);
        TThmbViewForm form(nullptr);
        form.LoadFileList(pictures.items);
        QList<void*> records;
        // Checks, unchecks and repeats, so each direction is seen twice and any state left over
        // from the previous change would show.
        for (const bool checked : {true, false, true, false}) {
            form.CheckBox1->setChecked(checked);
            QCOMPARE(form.viewMain->Selection, checked ? QList<int>({0, 1, 2, 3, 4}) : QList<int>());
            // 1000 + 2000 + 3000 + 4000 + 5000 = 15 000 bytes, shown as 15 KB.
            QCOMPARE(form.labInfo->text(), checked ? QStringLiteral("5 items, 5 selected (15 KB)")
                                                   : QStringLiteral("5 items, 0 selected (0 Bytes)"));
            records.clear();
            form.GetSelectionList(records);
            QCOMPARE(records.size(), checked ? 5 : 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(form.WorkerFinished(), kPatienceMillis);
    }

    void AWholeSelectionChecksTheBoxWithoutItsClickHandler()
    {
        PictureList pictures(3);
        TThmbViewForm form(nullptr);
        form.LoadFileList(pictures.items);
        // Every item is selected, but not in item order; this order is the one GetSelectionList
        // must keep.
        form.viewMain->Selection = {2, 0, 1};
        form.UpdateStatus();
        // UpdateStatus checks the box when the selection covers every item.
        QVERIFY(form.CheckBox1->isChecked());
        // The handler would have selected all again, in item order.
        QCOMPARE(form.viewMain->Selection, QList<int>({2, 0, 1}));
        QList<void*> records;
        form.GetSelectionList(records);
        // Records come back in selection order (2, 0, 1), not in item order.
        QCOMPARE(records, QList<void*>({&pictures.records[2], &pictures.records[0], &pictures.records[1]}));
        QTRY_VERIFY_WITH_TIMEOUT(form.WorkerFinished(), kPatienceMillis);
    }

    void AnEmptyListShowsNothingAndGetsNoUpdate()
    {
        TThmbViewForm form(nullptr);
        UpdateSpy spy;
        // Installed before loading, so an update event posted by LoadFileList would pass through
        // the spy.
        form.installEventFilter(&spy);
        form.LoadFileList({});
        QCOMPARE(form.labInfo->text(), QStringLiteral("0 items, 0 selected (0 Bytes)"));
        QVERIFY(!form.CheckBox1->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(form.WorkerFinished(), kPatienceMillis);
        // Delivers events still queued for the form, so an update posted late would be counted
        // before the check.
        QCoreApplication::sendPostedEvents(&form);
        QCOMPARE(spy.updates, 0);
    }

    void LoadingAgainGivesTheSameViewAtZoom170()
    {
        PictureList pictures(4);
        TThmbViewForm form(nullptr);
        form.LoadFileList(pictures.items);
        // Zoom 60 gives cells 80 wide and 100 high, as the comparisons below show.
        form.tbSize->setValue(60);
        QCOMPARE(form.CellScale, 60);
        QCOMPARE(form.viewMain->CellWidth, 80);
        QCOMPARE(form.viewMain->CellHeight, 100);
        // Loading again resets the slider and the scale to 170 and rebuilds the items in order
        // instead of appending to the old ones.
        form.LoadFileList(pictures.items);
        QCOMPARE(form.tbSize->value(), 170);
        QCOMPARE(form.CellScale, 170);
        QCOMPARE(form.ItemCount(), 4);
        QCOMPARE(form.viewMain->Items, QList<int>({0, 1, 2, 3}));
        QTRY_VERIFY_WITH_TIMEOUT(AllThumbnailsMade(form), kPatienceMillis);
        // Clearing empties the items, sets the first visible position to -1 and blanks the status
        // line, unlike an empty load, which shows 0 items.
        form.ClearView();
        QCOMPARE(form.ItemCount(), 0);
        QCOMPARE(form.viewMain->ViewIdx.load(), -1);
        QCOMPARE(form.labInfo->text(), QString());
    }

    // A grid left scrolled to its end, with a click there, a whole selection and a click after
    // it, opens the next list at its top, empty of any selection, as the scan page loads it.
    void TheNextLoadStartsAtTheTopOfAClearedGrid()
    {
        PictureList pictures(60);
        TThmbViewForm form(nullptr);
        // Shown at a fixed size, so 60 cells need a vertical scroll bar.
        form.resize(700, 400);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, kPatienceMillis));
        form.LoadFileList(pictures.items);
        TrkView& grid = *form.viewMain;
        // The click gives the grid a current cell and the focus for the keys that follow.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(0).center());
        QTest::keyClick(&grid, Qt::Key_End);
        QVERIFY(grid.verticalScrollBar()->value() > 0);
        QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(grid.Selection.size(), 60);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(59).center());
        // The last click leaves the first visible position away from the top.
        QVERIFY(grid.ViewIdx.load() > 0);

        form.ClearView();
        // ClearView then LoadFileList is the order the scan page uses; the new list must start
        // scrolled to 0, at position 0, with no selection.
        form.LoadFileList(pictures.items);
        QCOMPARE(grid.verticalScrollBar()->value(), 0);
        QCOMPARE(grid.ViewIdx.load(), 0);
        QVERIFY(grid.Selection.isEmpty());
        QCOMPARE(form.labInfo->text(), QStringLiteral("60 items, 0 selected (0 Bytes)"));
        QTRY_VERIFY_WITH_TIMEOUT(AllThumbnailsMade(form), kPatienceMillis);
    }

    void ADeletedItemsCaptionIsRed()
    {
        // Item 1 is marked deleted and item 0 is not.
        PictureList pictures(2, {1});
        TThmbViewForm form(nullptr);
        form.resize(700, 400);
        form.show();
        form.LoadFileList(pictures.items);
        QTRY_VERIFY_WITH_TIMEOUT(AllThumbnailsMade(form), kPatienceMillis);
        const QImage shot = form.viewMain->viewport()->grab().toImage();
        const auto redPixels = [&](int position) {
            const QRect cell = form.viewMain->CellRect(position);
            // The caption is taken as the bottom 20 pixel rows of the cell, across its full width.
            const QRect caption(cell.left(), cell.bottom() - 19, cell.width(), 20);
            int red = 0;
            for (int y = caption.top(); y <= caption.bottom(); ++y) {
                for (int x = caption.left(); x <= caption.right(); ++x) {
                    const QColor colour = shot.pixelColor(x, y);
                    // A pixel counts as red only when red is strong and green and blue are weak,
                    // so grey or black text does not count.
                    red += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80 ? 1 : 0;
                }
            }
            return red;
        };
        QCOMPARE(redPixels(0), 0);
        // More than 10 red pixels rather than an exact count, since the text's shape depends on
        // the font.
        QVERIFY(redPixels(1) > 10);
    }

    // Black and red captions of selected cells stand out from the selection by at least 4.5 to
    // 1, whether the grid has the focus (the gradient) or another control has it (grey).
    void SelectedCaptionsStayLegibleWithAndWithoutFocus_data()
    {
        QTest::addColumn<bool>("gridFocused");
        QTest::newRow("grid focused") << true;
        QTest::newRow("focus on Select All") << false;
    }
    void SelectedCaptionsStayLegibleWithAndWithoutFocus()
    {
        QFETCH(bool, gridFocused);
        PictureList pictures(2, {1});
        TThmbViewForm form(nullptr);
        form.resize(700, 400);
        form.show();
        // Waits for the window to become active, so that the focus set below takes effect and
        // hasFocus can be compared.
        QVERIFY(QTest::qWaitForWindowActive(&form, kPatienceMillis));
        form.LoadFileList(pictures.items);
        QTRY_VERIFY_WITH_TIMEOUT(AllThumbnailsMade(form), kPatienceMillis);
        // Selects both cells: the black caption of item 0 and the red one of item 1.
        form.CheckBox1->setChecked(true);
        if (gridFocused) {
            form.viewMain->setFocus();
        } else {
            form.CheckBox1->setFocus();
        }
        QCOMPARE(form.viewMain->hasFocus(), gridFocused);
        const QImage shot = form.viewMain->viewport()->grab().toImage();
        for (int position = 0; position < 2; ++position) {
            const QRect cell = form.viewMain->CellRect(position);
            // The same bottom 20 pixel rows used as the caption strip in the red-caption test.
            const double contrast = CaptionContrast(shot, QRect(cell.left(), cell.bottom() - 19, cell.width(), 20));
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("cell %1: %2 to 1").arg(position).arg(contrast)));
        }
    }

    void APaintedThumbnailFollowsTheZoomWithoutGrowing_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("painted");
        // A picture smaller than the zoom is painted at its own size and never enlarged.
        QTest::newRow("smaller than the zoom: its own size") << QSize(160, 90) << 170 << QSize(160, 90);
        // At 90 wide the height is 90 × 90 / 160 = 50.6, painted 50 high.
        QTest::newRow("scaled down bilinearly") << QSize(160, 90) << 90 << QSize(90, 50);
        // Stored at 255 × 170, then painted 170 wide: 400 × 170 / 600 = 113.3, so 113.
        QTest::newRow("stored at 255, painted at 170") << QSize(600, 400) << 170 << QSize(170, 113);
        // 8 × 170 / 400 = 3.4, so 3 pixel rows.
        QTest::newRow("a thin strip is stretched") << QSize(400, 8) << 170 << QSize(170, 3);
    }
    void APaintedThumbnailFollowsTheZoomWithoutGrowing()
    {
        QFETCH(QSize, picture);
        QFETCH(int, zoom);
        QFETCH(QSize, painted);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("blue.png"));
        // A flat blue picture, so its painted pixels can be found by colour alone.
        QVERIFY(TestPictures::Save(TestPictures::Flat(picture, Qt::blue), path, "PNG"));
        TThmbViewForm form(nullptr);
        form.resize(700, 400);
        form.show();
        // A one-item list with no record; the zoom changes only after the thumbnail exists, so the
        // paint starts from the stored thumbnail.
        form.LoadFileList({TRI_ITEM{QStringLiteral("blue.png"), path, 1, 0, false, nullptr}});
        QTRY_VERIFY_WITH_TIMEOUT(AllThumbnailsMade(form), kPatienceMillis);
        form.tbSize->setValue(zoom);

        const QImage shot = form.viewMain->viewport()->grab().toImage();
        QRect blue;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor colour = shot.pixelColor(x, y);
                if (colour.blue() > 180 && colour.red() < 80 && colour.green() < 80) {
                    // Grows the bounding rectangle to take in each blue pixel, so its size is the
                    // painted size.
                    blue |= QRect(x, y, 1, 1);
                }
            }
        }
        QCOMPARE(blue.size(), painted);
        const QRect cell = form.viewMain->CellRect(0);
        // Centred in the cell horizontally and vertically, then raised by 10 pixels.
        QCOMPARE(blue.topLeft(), QPoint(cell.left() + (cell.width() - painted.width()) / 2,
                                        cell.top() + (cell.height() - painted.height()) / 2 - 10));
    }

    void DatesAndFileSizes()
    {
        // Seconds since the Unix epoch become days as a double: 0 maps to 25569, and every 86 400
        // seconds add one day.
        QCOMPARE(TThmbViewForm::UnixDateToDateTime(0), 25569.0);
        // A day and a half later gives 25569 + 1.5.
        QCOMPARE(TThmbViewForm::UnixDateToDateTime(86400 + 43200), 25570.5);
        // Negative times go back: one day earlier gives 25568.
        QCOMPARE(TThmbViewForm::UnixDateToDateTime(-86400), 25568.0);
        QTemporaryDir folder;
        QFile file(folder.filePath("five"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("12345");
        file.close();
        // Five bytes written give 5; a missing file gives 0 instead of an error.
        QCOMPARE(TThmbViewForm::MyGetFileSize(file.fileName()), 5);
        QCOMPARE(TThmbViewForm::MyGetFileSize(folder.filePath("missing")), 0);
    }
};

QTEST_MAIN(ThumbViewFormTest)
#include "ThumbViewFormTest.moc"
