// Shows the thumbnail view on a real display with a few hundred generated pictures (some
// deleted, some with long names, one file a decoder does not recognise), lets the worker fill
// every thumbnail, then selects, hovers, zooms, scrolls and selects everything (with and without
// the grid's focus), saving a PNG of each state into the current folder. Fails when the worker
// does not make every thumbnail.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "AllThumbnailsMade.h"
#include "TestPictures.h"
#include "ZOVed/Thumbs/TThmbViewForm.h"
#include "tests/Support/TestPatience.h"

using namespace ZOVed;

namespace {

constexpr int kPictures = 300;

QSize PictureSize(int i)
{
    switch (i % 4) {
    case 0: return {800, 600};
    case 1: return {600, 800};
    case 2: return {640, 640};
    default: return {160, 90};
    }
}

QString Caption(int i)
{
    if (i % 11 == 5) {
        return QStringLiteral("A rather long file name from the device & more %1.JPG").arg(i);
    }
    return QStringLiteral("IMG_%1.JPG").arg(1000 + i, 4, 10, QLatin1Char('0'));
}

QList<TRI_ITEM> MakePictures(const QTemporaryDir& folder)
{
    QList<TRI_ITEM> items;
    for (int i = 0; i < kPictures; ++i) {
        const QString path = folder.filePath(QStringLiteral("p%1").arg(i));
        TestPictures::Save(TestPictures::PhotoLike(PictureSize(i), i), path, i % 5 == 0 ? "PNG" : "JPEG");
        items.append(TRI_ITEM{Caption(i), path, TThmbViewForm::MyGetFileSize(path), 0, i % 7 == 3, nullptr});
    }
    const QString video = folder.filePath(QStringLiteral("clip.mov"));
    QFile file(video);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray(1024, 'v'));
    }
    items.append(TRI_ITEM{QStringLiteral("clip.mov"), video, 1024, 0, false, nullptr});
    return items;
}

bool Save(QWidget& widget, const char* name)
{
    QApplication::processEvents();
    const bool saved = QDir().mkpath(SCREENSHOT_DIR) &&
                       widget.grab().save(QDir(SCREENSHOT_DIR).filePath(QString::fromLatin1(name)));
    std::printf("%s %s\n", saved ? "saved" : "could not save", name);
    return saved;
}


} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QList<TRI_ITEM> items = MakePictures(folder);

    TThmbViewForm form(nullptr);
    form.resize(1100, 760);
    form.show();
    form.ClearView();
    form.LoadFileList(items);
    Save(form, "thumbs-loading.png");
    if (!QTest::qWaitFor([&] { return AllThumbnailsMade(form); }, kPatienceMillis)) {
        std::printf("the worker did not make every thumbnail\n");
        return 1;
    }

    // Click the second cell, ctrl-click two more, and rest the mouse on a fourth.
    QWidget* viewport = form.viewMain->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, form.viewMain->CellRect(1).center());
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, form.viewMain->CellRect(3).center());
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, form.viewMain->CellRect(6).center());
    QTest::mouseMove(viewport, form.viewMain->CellRect(8).center());
    bool saved = Save(form, "thumbs-grid.png");

    form.tbSize->setValue(90);
    saved = Save(form, "thumbs-zoom90.png") && saved;

    form.viewMain->verticalScrollBar()->setValue(form.viewMain->verticalScrollBar()->maximum());
    saved = Save(form, "thumbs-end.png") && saved;

    // Everything selected, once with the grid focused and once with the focus on "Select All",
    // as after a click on it: the captions, red ones too, must read on both selections.
    form.activateWindow();
    saved = QTest::qWaitForWindowActive(&form, kPatienceMillis) && saved;
    form.CheckBox1->setChecked(true);
    form.viewMain->setFocus();
    saved = Save(form, "thumbs-all-selected-focused.png") && saved;
    form.CheckBox1->setFocus();
    saved = Save(form, "thumbs-all-selected-unfocused.png") && saved;
    return saved && form.ItemCount() == kPictures ? 0 : 1;
}
