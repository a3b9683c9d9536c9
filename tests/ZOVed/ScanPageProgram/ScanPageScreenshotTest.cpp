// Pictures of the scan page for a person to look at: the program on a real X display (Xvfb), the
// sample device backed up slowly enough to be caught half-way, then the results, the device's
// information and a category still to come; then "Recover": its folder picker, the question
// about a typed folder that does not exist yet, the closing message, and the one of a disk that
// fills part way; then the main window back home; a backup whose tool stops half-way, and the
// results of a scan whose device was unplugged. The PNG files go into the build folder.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "ZOVed/App/TMainForm.h"
#include "ZOVed/ScanPage/CategoryNodes.h"
#include "ZOVed/ScanPage/CategoryTree.h"
#include "ZOVed/ScanPage/TScanFrame.h"
#include "ZOVed/Thumbs/TThmbViewForm.h"
#include "tests/Support/ScopedEnv.h"
#include "tests/Support/TestPatience.h"
#include "tests/ZOVed/ScanPage/FileSizeLimit.h"
#include "tests/ZOVed/ScanPage/ModalAnswer.h"
#include "tests/ZOVed/ScanPageProgram/ProgramOnSimInstall.h"
#include "tests/ZOVed/Thumbs/AllThumbnailsMade.h"

using namespace ZOVed;
using namespace ScanPageTesting;

class ScanPageScreenshotTest : public QObject {
    Q_OBJECT

    void Save(const QImage& picture, const char* name)
    {
        QVERIFY(QDir().mkpath(SCREENSHOT_DIR));
        const QString path = QDir(SCREENSHOT_DIR).filePath(QString::fromUtf8(name));
        QVERIFY2(picture.save(path, "PNG"), qPrintable(path));
    }

    void Save(QWidget& window, const char* name) { Save(window.grab().toImage(), name); }

    // Saves the next dialog once it is up, then closes it; `saved` turns true then.
    void SaveNextDialog(QTimer& poll, const char* name, bool& saved)
    {
        QObject::connect(&poll, &QTimer::timeout, [this, &poll, name, &saved] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog != nullptr && dialog->isVisible()) {
                poll.stop();
                Save(*dialog, name);
                saved = true;
                dialog->close();
            }
        });
        poll.start(300);
    }

    void Select(int number)
    {
        for (QTreeWidgetItemIterator it(ScanFrame->TreeView1); *it != nullptr; ++it) {
            if (NodeNumber(**it) == number) {
                ScanFrame->TreeView1->setCurrentItem(*it);
            }
        }
    }

private slots:
    void PicturesOfTheBackupAndTheResults()
    {
        ProgramOnSimInstall program;
        BackupKnobs slow;
        slow.stepMillis = 250;
        QVERIFY(program.Start(slow));
        TMainForm& window = program.Window();
        window.SpeedButton4->click();
        QTRY_VERIFY_WITH_TIMEOUT(ScanFrame->ProgressBar1->value() >= 40, kPatienceMillis);
        QTest::qWait(200);  // a few frames of the moving picture, so it is caught mid-turn
        Save(window, "scan-page-backup.png");

        QTRY_COMPARE_WITH_TIMEOUT(ScanFrame->State(), SPS_RESULTS, kPatienceMillis);
        QTRY_VERIFY_WITH_TIMEOUT(AllThumbnailsMade(*ThmbViewForm), kPatienceMillis);
        Save(window, "scan-page-results.png");

        Select(kNodeDevice);
        Save(window, "scan-page-device.png");
        Select(201);  // "Message": still to come
        Save(window, "scan-page-coming-soon.png");

        // "Recover" from "Thumbnail" into a folder typed in: the picker opens in the Pictures
        // folder of a home of the test's own.
        QTemporaryDir home;
        const ScopedEnv homeFolder("HOME", home.path().toStdString());
        const ScopedEnv userFolders("XDG_CONFIG_HOME", std::nullopt);
        QVERIFY(QDir(home.path()).mkpath("Pictures/Holidays"));
        Select(kNodeThumbnails);
        ThmbViewForm->CheckBox1->setChecked(true);
        SeenPicker picker;
        TypeIntoFolderPicker(home.filePath("Pictures/From the phone"), &picker);
        SeenDialog done;
        AnswerNextDialog("OK", &done);
        ThmbViewForm->Button1->click();
        QVERIFY(picker.shown && done.shown);
        Save(picker.picture, "recover-picker.png");
        Save(picker.questionPicture, "recover-new-folder.png");
        Save(done.picture, "recover-done.png");

        // The same from "Photo & Video" onto a disk that fills: each line says why.
        Select(kNodeAllPictures);
        ThmbViewForm->CheckBox1->setChecked(true);
        AnswerFolderPicker(home.filePath("Pictures/Holidays"));
        SeenDialog full;
        AnswerNextDialog("OK", &full);
        {
            const FileSizeLimit fillsAt(20001);
            ThmbViewForm->Button1->click();
        }
        QVERIFY2(full.words.contains("File too large"), qPrintable(full.words));
        Save(full.picture, "recover-disk-full.png");

        // Back home, in the window's own size.
        window.SpeedButton5->click();
        QCOMPARE(window.size(), QSize(1095, 732));
        Save(window, "main-window-back-home.png");
    }

    void PicturesOfAFailedBackupAndOfIncompleteResults()
    {
        {
            ProgramOnSimInstall program;
            BackupKnobs dying;
            dying.dieAtPercent = 50;
            QVERIFY(program.Start(dying));
            QTimer poll;
            bool saved = false;
            SaveNextDialog(poll, "scan-page-backup-tool-stopped.png", saved);
            program.Window().SpeedButton4->click();
            QTRY_VERIFY_WITH_TIMEOUT(saved, kPatienceMillis);
            QTRY_COMPARE_WITH_TIMEOUT(ScanFrame->State(), SPS_HOME, kPatienceMillis);
        }
        ProgramOnSimInstall program;
        QVERIFY(program.Start());
        program.UnplugOnceTheScanStarts();
        program.Window().SpeedButton4->click();
        QTRY_COMPARE_WITH_TIMEOUT(ScanFrame->State(), SPS_RESULTS, kPatienceMillis);
        QTRY_VERIFY_WITH_TIMEOUT(AllThumbnailsMade(*ThmbViewForm), kPatienceMillis);
        Save(program.Window(), "scan-page-incomplete-results.png");
    }
};

QTEST_MAIN(ScanPageScreenshotTest)
#include "ScanPageScreenshotTest.moc"
