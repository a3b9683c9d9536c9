// The scan page's whole road, as a user walks it: the program on a simulated installation with
// the sample device, the real engine and the stand-in backup tool. Start Scanning, the backup,
// the scan, the categories, Select All and Recover into a folder; and the ways out of a pass:
// cancelling the backup, cancelling the scan, and the backup tool's error. Each road is one start
// of the program, so CTest runs each in a process of its own.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <map>

#include "PlatformStandIns/SampleDevice/SampleAssets.h"
#include "ZOVed/App/TMainForm.h"
#include "ZOVed/Common/ProgramEvent.h"
#include "ZOVed/ScanPage/CategoryNodes.h"
#include "ZOVed/ScanPage/CategoryTree.h"
#include "ZOVed/ScanPage/TScanFrame.h"
#include "ZOVed/Thumbs/TThmbViewForm.h"
#include "tests/Support/TestPatience.h"
#include "tests/ZOVed/ScanPage/ModalAnswer.h"
#include "tests/ZOVed/ScanPageProgram/ProgramOnSimInstall.h"

using namespace ZOVed;
using namespace ScanPageTesting;
using Corvane::RI_Photo;

namespace {

const RI_Photo& RecordOf(int item)
{
    return *static_cast<const RI_Photo*>(ThmbViewForm->Item(item).pRIInfo);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void SelectNode(TScanFrame& page, int number)
{
    for (QTreeWidgetItemIterator it(page.TreeView1); *it != nullptr; ++it) {
        if (NodeNumber(**it) == number) {
            page.TreeView1->setCurrentItem(*it);
            return;
        }
    }
}

// Each shown item's record, by the caption under its thumbnail.
std::multimap<QString, const RI_Photo*> ShownItems()
{
    std::multimap<QString, const RI_Photo*> shown;
    for (int item = 0; item < ThmbViewForm->ItemCount(); ++item) {
        shown.emplace(ThmbViewForm->Item(item).DevFileName, &RecordOf(item));
    }
    return shown;
}

// Answers the scan's result, the first time it is about to reach the page, with a close
// request that the user confirms: the page is still scanning then.
class CancelBeforeScanResult : public QObject {
public:
    SeenDialog asked;
    bool windowClosed = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == static_cast<QEvent::Type>(WM_SCAN_COMPLETE) && !asked.shown &&
            ScanFrame->State() == SPS_SCANNING) {
            AnswerNextDialog("Yes", &asked);
            windowClosed = static_cast<QWidget*>(watched)->close();
        }
        return false;
    }
};

// Unplugs the device when the backup's first report is about to reach the page: the backup tool
// waits a while after each report, and the device is gone when it goes on.
class UnplugAtFirstProgress : public QObject {
public:
    explicit UnplugAtFirstProgress(ProgramOnSimInstall& program) : program_(program) {}
    bool unplugged = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == static_cast<QEvent::Type>(WM_SHOW_PROGRESS) && !unplugged) {
            unplugged = true;
            program_.Unplug();
        }
        return false;
    }

private:
    ProgramOnSimInstall& program_;
};

} // namespace

class ScanPageRoadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramOnSimInstall> program_;

    void StartScanning()
    {
        program_->Window().SpeedButton4->click();
        QVERIFY(ScanFrame != nullptr);
    }

    void CheckHome()
    {
        QTRY_COMPARE_WITH_TIMEOUT(ScanFrame->State(), SPS_HOME, kPatienceMillis);
        QVERIFY(ScanFrame->isHidden());
        QVERIFY(program_->Window().cxPageControl1->isVisible());
        QVERIFY(program_->Window().SpeedButton5->isHidden());
    }

    void WaitForResults()
    {
        QTRY_COMPARE_WITH_TIMEOUT(ScanFrame->State(), SPS_RESULTS, kPatienceMillis);
    }

    // A backup tool that ends half-way through the device's backup, without a word.
    static BackupKnobs DyingBackup()
    {
        BackupKnobs dying;
        dying.stepMillis = 100;
        dying.dieAtPercent = 50;
        return dying;
    }

    // Starts scanning the current device, whose backup tool dies: the user is told so in the
    // program's words, and the page goes home.
    void CheckTheStoppedBackupIsExplained()
    {
        SeenDialog error;
        AnswerNextDialog("OK", &error);
        StartScanning();
        QTRY_VERIFY_WITH_TIMEOUT(error.shown, kPatienceMillis);
        QVERIFY2(error.words.contains("The backup tool stopped before the backup was finished."), qPrintable(error.words));
        QVERIFY(error.words.contains("Error found during backup process, operation aborted."));
        CheckHome();
    }

private slots:
    void init() { program_ = std::make_unique<ProgramOnSimInstall>(); }
    void cleanup()
    {
        DisarmDialogAnswers();
        program_.reset();
    }

    void BacksUpScansShowsAndRecoversTheSampleDevice()
    {
        QVERIFY(program_->Start());
        StartScanning();
        QSignalSpy bar(ScanFrame->ProgressBar1, &QProgressBar::valueChanged);
        QCOMPARE(ScanFrame->State(), SPS_BACKING_UP);
        QVERIFY(program_->Window().cxPageControl1->isHidden());
        QVERIFY(ScanFrame->TreeView1->topLevelItem(0)->text(0).startsWith("Sample zUdodu ( "));

        WaitForResults();
        // The backup's own reports moved the bar step by step up to 90, where the scan took over.
        QVERIFY(bar.size() >= 3);
        QVERIFY(bar.at(1).first().toInt() < 90);
        QCOMPARE(bar.at(bar.size() - 2).first().toInt(), 90);
        QVERIFY(program_->Window().SpeedButton5->isVisible());
        QCOMPARE(NodeNumber(*ScanFrame->TreeView1->currentItem()), int{kNodeAllPictures});

        // Every picture and video of the sample device's library, the trashed ones in red.
        const auto all = ShownItems();
        for (const StandIn::SampleAsset& asset : StandIn::SampleAssets()) {
            const QString name = QString::fromUtf8(asset.fileName);
            QVERIFY2(all.count(name) >= 1, qPrintable(name));
            for (int item = 0; item < ThmbViewForm->ItemCount(); ++item) {
                if (ThmbViewForm->Item(item).DevFileName == name) {
                    QCOMPARE(ThmbViewForm->Item(item).IsDeleted, asset.trashed != 0);
                }
            }
        }

        SelectNode(*ScanFrame, kNodeVideos);
        QVERIFY(ThmbViewForm->ItemCount() >= 2);
        for (const auto& [name, record] : ShownItems()) {
            QVERIFY2(record->Flags.Test(Corvane::RI_FLAG_VIDEO), qPrintable(name));
        }
        SelectNode(*ScanFrame, kNodePhotos);
        QVERIFY(ShownItems().count("IMG_0001.JPG") == 1 && ShownItems().count("IMG_0005.MOV") == 0);
        for (const auto& [name, record] : ShownItems()) {
            QVERIFY2(!record->Flags.Test(Corvane::RI_FLAG_VIDEO) && record->Kind != Corvane::RI_KIND_ITHMB_FRAME &&
                         record->Kind != Corvane::RI_KIND_OTHER,
                     qPrintable(name));
        }
        SelectNode(*ScanFrame, kNodeThumbnails);
        QVERIFY(ThmbViewForm->ItemCount() > 0);
        for (const auto& [name, record] : ShownItems()) {
            QVERIFY2(!record->Flags.Test(Corvane::RI_FLAG_VIDEO), qPrintable(name));
        }
        SelectNode(*ScanFrame, kNodeOtherPictures);
        for (const auto& [name, record] : ShownItems()) {
            QVERIFY2(record->Kind == Corvane::RI_KIND_OTHER && !record->Flags.Test(Corvane::RI_FLAG_VIDEO), qPrintable(name));
        }
        SelectNode(*ScanFrame, kNodeDevice);
        QVERIFY(ScanFrame->deviceInfoGrid != nullptr && ScanFrame->deviceInfoGrid->isVisible());

        // Select All and Recover under "Photo & Video": every item's file, byte for byte.
        SelectNode(*ScanFrame, kNodeAllPictures);
        QMultiMap<QByteArray, QString> expected;
        for (int item = 0; item < ThmbViewForm->ItemCount(); ++item) {
            const RI_Photo& record = RecordOf(item);
            const std::u16string& source = record.Flags.Test(Corvane::RI_FLAG_VIDEO) || !record.PathFile.empty()
                                               ? record.PathFile
                                               : record.ThumbPathFile;
            expected.insert(FileBytes(QString::fromStdU16String(source)), QString::fromStdU16String(record.DevFileName));
        }
        ThmbViewForm->CheckBox1->setChecked(true);
        QTemporaryDir target;
        AnswerFolderPicker(target.path());
        SeenDialog done;
        AnswerNextDialog("OK", &done);
        ThmbViewForm->Button1->click();
        QVERIFY2(done.words.contains("Successful recovery."), qPrintable(done.words));
        const QStringList copies = QDir(target.path()).entryList(QDir::Files);
        QCOMPARE(copies.size(), expected.size());
        QMultiMap<QByteArray, QString> copied;
        for (const QString& copy : copies) {
            copied.insert(FileBytes(QDir(target.path()).filePath(copy)), copy);
        }
        QCOMPARE(copied.keys(), expected.keys());

        program_->Window().SpeedButton5->click();
        CheckHome();
        QVERIFY(ScanFrame->Results().empty());
    }

    void CancellingTheBackupTakesThePageHome()
    {
        BackupKnobs stalling;
        stalling.stallAtPercent = 40;
        QVERIFY(program_->Start(stalling));
        StartScanning();
        QTRY_VERIFY_WITH_TIMEOUT(ScanFrame->ProgressBar1->value() > 0, kPatienceMillis);
        SeenDialog asked;
        AnswerNextDialog("Yes", &asked);
        QVERIFY(!program_->Window().close());
        QVERIFY(asked.words.contains("Terminate the current backup?"));
        CheckHome();
        QVERIFY(!ScanFrame->ScanPending());
        QVERIFY(program_->Window().close());
    }

    void CancellingTheScanTakesThePageHomeAndTheNextPassRunsWhole()
    {
        QVERIFY(program_->Start());
        // The sample device scans in a moment: the user's cancel comes while the page still
        // scans, just before the scan's result is handed to it.
        CancelBeforeScanResult cancel;
        program_->Window().installEventFilter(&cancel);
        StartScanning();
        QTRY_VERIFY_WITH_TIMEOUT(cancel.asked.shown, kPatienceMillis);
        QVERIFY(cancel.asked.words.contains("It is scanning data now..."));
        QVERIFY(!cancel.windowClosed);
        CheckHome();
        QVERIFY(!ScanFrame->ScanPending());
        QVERIFY(ScanFrame->Results().empty());
        program_->Window().removeEventFilter(&cancel);

        StartScanning();
        WaitForResults();
        QVERIFY(!ScanFrame->Results().empty());
    }

    void TheBackupToolsErrorIsShownAndThePassEnds()
    {
        BackupKnobs failing;
        failing.errorCode = QString::fromUtf8("Sauvegarde refusée: appareil verrouillé (-35)");
        QVERIFY(program_->Start(failing));
        SeenDialog error;
        AnswerNextDialog("OK", &error);
        StartScanning();
        QTRY_VERIFY_WITH_TIMEOUT(error.shown, kPatienceMillis);
        QVERIFY2(error.words.contains(failing.errorCode), qPrintable(error.words));
        QVERIFY(error.words.contains("Error found during backup process, operation aborted."));
        CheckHome();
        QVERIFY(!ScanFrame->ScanPending());
    }

    void ABackupToolThatStopsIsExplainedAndThePassEnds()
    {
        QVERIFY(program_->Start(DyingBackup()));
        CheckTheStoppedBackupIsExplained();
    }

    void AfterARecoverOfNothingAnotherDevicesStoppedBackupIsExplained()
    {
        QVERIFY(program_->Start());
        StartScanning();
        WaitForResults();
        SeenDialog noneSelected;
        AnswerNextDialog("OK", &noneSelected);
        ThmbViewForm->Button1->click();
        QVERIFY2(noneSelected.words.contains("None selected."), qPrintable(noneSelected.words));
        program_->Window().SpeedButton5->click();
        CheckHome();

        QListWidgetItem* dying = program_->PlugAnotherDevice("Dying zUdodu", DyingBackup());
        QVERIFY(dying != nullptr);
        program_->Window().dxGalleryControl1ItemClick(dying);
        CheckTheStoppedBackupIsExplained();
    }

    void ADeviceUnpluggedDuringTheBackupIsNamedInTheError()
    {
        BackupKnobs awaiting;
        awaiting.awaitUnplug = true;
        QVERIFY(program_->Start(awaiting));
        UnplugAtFirstProgress unplug(*program_);
        program_->Window().installEventFilter(&unplug);
        SeenDialog error;
        AnswerNextDialog("OK", &error);
        StartScanning();
        QTRY_VERIFY_WITH_TIMEOUT(error.shown, kPatienceMillis);
        program_->Window().removeEventFilter(&unplug);
        QVERIFY(unplug.unplugged);
        // The dialog's text is rich text: the tool's words stand in it escaped.
        QVERIFY2(error.words.contains(QString("The device \"Sample zUdodu\" was disconnected during the backup.").toHtmlEscaped()),
                 qPrintable(error.words));
        QVERIFY2(!error.words.contains(u'/'), qPrintable(error.words));
        CheckHome();
    }

    void UnpluggingDuringTheScanShowsThatTheResultsAreIncomplete()
    {
        QVERIFY(program_->Start());
        program_->UnplugOnceTheScanStarts();
        StartScanning();
        WaitForResults();
        // What the backup holds is shown, with the word that the device's own part is missing.
        QVERIFY(!ScanFrame->Results().empty());
        QVERIFY(ScanFrame->ResultsNotice->isVisible());
        QCOMPARE(ScanFrame->ResultsNotice->text(),
                 QString("The device was disconnected during the scan, so the results are incomplete."));

        program_->Window().SpeedButton5->click();
        CheckHome();
        QVERIFY(ScanFrame->ResultsNotice->isHidden());
    }
};

QTEST_MAIN(ScanPageRoadTest)
#include "ScanPageRoadTest.moc"
