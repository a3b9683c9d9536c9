// The scan page's pass against a fake engine: the test plays the engine's threads by calling
// the page's callbacks, and answers the page's dialogs as a user would.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <thread>

#include "Corvane/Common/FileNames.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"
#include "ZOVed/ScanPage/BusyAnimation.h"
#include "ZOVed/ScanPage/CategoryNodes.h"
#include "ZOVed/ScanPage/CategoryTree.h"
#include "ZOVed/ScanPage/ScanProgress.h"
#include "ZOVed/Thumbs/TThmbViewForm.h"
#include "tests/ZOVed/ScanPage/FakeEngine.h"
#include "tests/ZOVed/ScanPage/ModalAnswer.h"
#include "tests/Support/ScopedEnv.h"
#include "tests/Support/TestPatience.h"
#include "tests/ZOVed/ScanPage/TestHostWindow.h"

using namespace ZOVed;
using namespace ScanPageTesting;
using Corvane::RI_Photo;

namespace {

// Two distinct globals whose addresses serve as device handles; only the addresses are used.
int g_deviceA = 0;
int g_deviceB = 0;
// The handle of the device almost every pass runs on.
void* const kDeviceA = &g_deviceA;

// On a thread of its own, as the engine calls.
template <typename Call>
void OnEngineThread(Call call)
{
    // Joining makes the call finish before the test goes on. Its effects on the page may still
    // arrive later through the event loop, hence the QTRY checks after it.
    std::thread engine(call);
    engine.join();
}

// The const is dropped only because WriteVozeradoInfosBuffer takes non-const base pointers. The
// buffer goes to the scan-done callback, whose freeing the fake engine counts in buffersFreed.
void* RecordsBuffer(const std::vector<const RI_Photo*>& records)
{
    std::vector<Corvane::VozeradoInfoBase*> bases;
    for (const RI_Photo* record : records) {
        bases.push_back(const_cast<RI_Photo*>(record));
    }
    return Corvane::WriteVozeradoInfosBuffer(bases);
}

// Fills a 48x32 image with one colour and saves it in the given format. It returns the path
// whether or not the save worked.
QString SavePicture(const QTemporaryDir& folder, const QString& name, Qt::GlobalColor colour, const char* format = "PNG")
{
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = folder.filePath(name);
    picture.save(path, format);
    return path;
}

// Empty on failure, so comparisons here are against bytes of a file that was written.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// init builds a fresh engine, window and page before each test, and cleanup tears them down after.
class TScanFrameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeEngine> engine_;
    // Torn down in cleanup before the engine; destroying it must also clear ScanFrame and
    // ThmbViewForm.
    std::unique_ptr<TestHostWindow> window_;
    // Never deleted by the fixture; it is also stored in the global ScanFrame that cleanup expects
    // to see cleared.
    TScanFrame* page_ = nullptr;

    // The page of the panel's stacked layout that is current, i.e. what the right-hand side shows.
    QWidget* ShownInPanel() const
    {
        return page_->Panel3->findChild<QStackedLayout*>()->currentWidget();
    }

    // Gives -1 when no node is current, as after going home.
    int SelectedNode() const
    {
        const QTreeWidgetItem* node = page_->TreeView1->currentItem();
        return node != nullptr ? NodeNumber(*node) : -1;
    }

    // Searches in pre-order and makes the match current, which drives the page's own selection
    // handling; it fails the test when no node has that number.
    void SelectNode(int number)
    {
        for (QTreeWidgetItemIterator it(page_->TreeView1); *it != nullptr; ++it) {
            if (NodeNumber(**it) == number) {
                page_->TreeView1->setCurrentItem(*it);
                return;
            }
        }
        QFAIL("no such node");
    }

    // Starts a pass on device A and lets the engine report a finished backup.
    void BackUpDeviceA()
    {
        QVERIFY(page_->StartAMBackUp(kDeviceA));
        OnEngineThread([this] { engine_->callbacks.pfnNotifyBackupComplete(EventCallback::OPERATION_SUCCEEDED); });
        // The completion is reported from another thread, so the state is polled until the scan
        // starts.
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_SCANNING, kPatienceMillis);
    }

    // Expects exactly one scan request. Its done callback is copied out first, then called on an
    // engine thread with the buffer.
    void FinishScan(void* buffer)
    {
        QCOMPARE(engine_->scans.size(), std::size_t{1});
        const CorvaneScanDoneFunc done = engine_->scans.back().done;
        OnEngineThread([done, buffer] { done(buffer); });
    }

    // Home means: state SPS_HOME, the page hidden, the host's page control shown, its home button
    // hidden and no results kept.
    void CheckHome()
    {
        QCOMPARE(page_->State(), SPS_HOME);
        QVERIFY(page_->isHidden());
        QVERIFY(!window_->pageControl->isHidden());
        QVERIFY(window_->homeButton->isHidden());
        QVERIFY(page_->Results().empty());
    }

private slots:
    void init()
    {
        engine_ = std::make_unique<FakeEngine>();
        window_ = std::make_unique<TestHostWindow>();
        // The page is also published through the global ScanFrame, which cleanup checks.
        page_ = ScanFrame = new TScanFrame(window_->Host());
        window_->show();
    }

    void cleanup()
    {
        // Disarmed first, so an answer that was never used cannot answer a dialog in the next
        // test.
        DisarmDialogAnswers();
        window_.reset();
        QCOMPARE(ScanFrame, nullptr);
        QCOMPARE(ThmbViewForm, nullptr);
        engine_.reset();
    }

    void BackupStartInstallsTheCallbacksAndShowsThePage()
    {
        // A callback the page does not own must be left as it was, while its three own callbacks
        // are installed.
        void (*const sentinel)(void*) = [](void*) {};
        engine_->callbacks.pfnOnDeviceConnected = sentinel;
        QVERIFY(page_->StartAMBackUp(kDeviceA));
        QCOMPARE(engine_->backups, std::vector<void*>{kDeviceA});
        QVERIFY(engine_->callbacks.pfnShowModelMsgBox != nullptr);
        QVERIFY(engine_->callbacks.pfnShowProgress != nullptr);
        QVERIFY(engine_->callbacks.pfnNotifyBackupComplete != nullptr);
        QVERIFY(engine_->callbacks.pfnOnDeviceConnected == sentinel);
        QCOMPARE(page_->State(), SPS_BACKING_UP);
        QVERIFY(page_->isVisible());
        QVERIFY(window_->pageControl->isHidden());
        QVERIFY(!page_->TreeView1->isEnabled());
        QVERIFY(page_->cxImage1->isVisible());
        QVERIFY(page_->ProgressBar1->isVisible());
        // The tree's root takes the device's name from the host.
        QCOMPARE(page_->TreeView1->topLevelItem(0)->text(0), window_->Host().deviceName(kDeviceA));
        // The thumbnail view exists from the backup on, but stays hidden until results arrive.
        QVERIFY(ThmbViewForm != nullptr && !ThmbViewForm->isVisible());
    }

    void ProgressAndErrorsFromTheBackupThreadReachThePage()
    {
        QVERIFY(page_->StartAMBackUp(kDeviceA));
        GuiCallback::GUI_RESULT answer = GuiCallback::GUI_RESULT_CONTINUE;
        OnEngineThread([&] {
            // 50% comes back as bar position 45. A message box of type 1 is not an error, so no
            // dialog is armed for it, and the answer stays CONTINUE.
            engine_->callbacks.pfnShowProgress(GuiCallback::SHOW_PROGRESS_BACKUP, 50, &answer);
            engine_->callbacks.pfnShowModelMsgBox(static_cast<GuiCallback::SHOW_MSGBOX_TYPE>(1), "not an error", nullptr);
        });
        QCOMPARE(answer, GuiCallback::GUI_RESULT_CONTINUE);
        QTRY_COMPARE_WITH_TIMEOUT(page_->ProgressBar1->value(), 45, kPatienceMillis);

        SeenDialog seen;
        AnswerNextDialog("OK", &seen);
        OnEngineThread([&] {
            engine_->callbacks.pfnShowModelMsgBox(GuiCallback::SHOW_MSGBOX_ERROR, "Sauvegarde \xC3\xA9" "chou\xC3\xA9" "e (-35)", nullptr);
            engine_->callbacks.pfnNotifyBackupComplete(EventCallback::OPERATION_FAILED);
        });
        QTRY_VERIFY_WITH_TIMEOUT(seen.shown, kPatienceMillis);
        QVERIFY2(seen.words.contains(QString::fromUtf8("Sauvegarde échouée (-35)")), qPrintable(seen.words));
        // A failed backup adds this general line to the engine's own error text.
        QVERIFY(seen.words.contains("Error found during backup process, operation aborted."));
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_HOME, kPatienceMillis);
        CheckHome();
        // A failed backup never asks for a scan.
        QVERIFY(engine_->scans.empty());
    }

    void ConfirmedBackupCancelAbortsAndGoesHomeWhateverTheBackupSays()
    {
        QVERIFY(page_->StartAMBackUp(kDeviceA));
        SeenDialog seen;
        // Yes to the question asks the engine to abort once, but the page waits in its backup
        // phase for the engine to report.
        AnswerNextDialog("Yes", &seen);
        QVERIFY(!window_->AskToClose());
        QVERIFY(seen.words.contains("Terminate the current backup?"));
        QCOMPARE(engine_->aborts, 1);
        QCOMPARE(page_->State(), SPS_BACKING_UP);

        // Every later progress report is answered with a stop, and a second close asks nothing.
        GuiCallback::GUI_RESULT answer = GuiCallback::GUI_RESULT_CONTINUE;
        OnEngineThread([&] { engine_->callbacks.pfnShowProgress(GuiCallback::SHOW_PROGRESS_BACKUP, 60, &answer); });
        QCOMPARE(answer, GuiCallback::GUI_RESULT_ABORT);
        QVERIFY(!window_->AskToClose());
        QCOMPARE(engine_->aborts, 1);

        // Even a success reported after the abort takes the page home without scanning.
        OnEngineThread([this] { engine_->callbacks.pfnNotifyBackupComplete(EventCallback::OPERATION_SUCCEEDED); });
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_HOME, kPatienceMillis);
        CheckHome();
        QVERIFY(engine_->scans.empty());
        // Once home, closing the window needs no question.
        QVERIFY(window_->AskToClose());
    }

    void AnsweringCancelChangesNothing_data()
    {
        QTest::addColumn<bool>("scanning");
        QTest::addRow("backup") << false;
        QTest::addRow("scan") << true;
    }
    // Cancel must leave the phase, the engine and cancelRequested untouched. The question's text
    // tells which phase it was asked in.
    void AnsweringCancelChangesNothing()
    {
        QFETCH(bool, scanning);
        if (scanning) {
            BackUpDeviceA();
        } else {
            QVERIFY(page_->StartAMBackUp(kDeviceA));
        }
        const SCAN_PAGE_STATE before = page_->State();
        SeenDialog seen;
        AnswerNextDialog("Cancel", &seen);
        QVERIFY(!window_->AskToClose());
        QVERIFY(seen.shown);
        QVERIFY(seen.words.contains(scanning ? "It is scanning data now..." : "Terminate the current backup?"));
        QCOMPARE(page_->State(), before);
        QCOMPARE(engine_->aborts + engine_->stops, 0);
        QVERIFY(!page_->cancelRequested);
    }

    void SuccessfulBackupScansTheDeviceOfThePass()
    {
        BackUpDeviceA();
        QCOMPARE(engine_->scans.size(), std::size_t{1});
        const ScanRequest& scan = engine_->scans.front();
        QCOMPARE(scan.device, kDeviceA);
        // The scan is asked with flags 0x10 and for photos only, on the same device as the backup.
        QCOMPARE(scan.flags, 0x10u);
        QCOMPARE(scan.classes, std::vector<Corvane::RI_CLASS>{Corvane::RI_CLASS_PHOTOS});
        QCOMPARE(page_->ProgressBar1->value(), kScanStartPosition);
        QVERIFY(page_->Timer1->isActive());
        // Twelve ticks are enough to reach kFullPosition from kScanStartPosition, after which the
        // timer must have stopped itself.
        for (int tick = 0; tick < 12; ++tick) {
            page_->Timer1Timer();
        }
        QCOMPARE(page_->ProgressBar1->value(), kFullPosition);
        QVERIFY(!page_->Timer1->isActive());
    }

    void ScanResultsAreShownByCategory()
    {
        QTemporaryDir folder;
        RI_Photo photo;
        photo.DevFileName = u"IMG_0001.JPG";
        photo.PathFile = SavePicture(folder, "photo.png", Qt::red).toStdU16String();
        photo.Kind = Corvane::RI_KIND_SAVED_TYPE_3;
        photo.Size = 1234;
        // Copies the photo, picture included, so only the name and the deleted flag differ.
        RI_Photo deleted = photo;
        deleted.DevFileName = u"IMG_0002.JPG";
        deleted.Flags.Set(Corvane::RI_FLAG_DELETED);
        RI_Photo video;
        video.DevFileName = u"IMG_0005.MOV";
        video.Flags.Set(Corvane::RI_FLAG_VIDEO);
        // The movie file is never written; the video is shown by its thumbnail.
        video.PathFile = folder.filePath("clip.mov").toStdU16String();
        video.ThumbPathFile = SavePicture(folder, "clip.png", Qt::blue).toStdU16String();

        BackUpDeviceA();
        FinishScan(RecordsBuffer({&photo, &deleted, &video}));
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_RESULTS, kPatienceMillis);
        // The buffer is freed exactly once, after being read.
        QCOMPARE(engine_->buffersFreed, 1);
        QCOMPARE(page_->Results().size(), std::size_t{3});
        QCOMPARE(SelectedNode(), int{kNodeAllPictures});
        QVERIFY(page_->TreeView1->isEnabled());
        QVERIFY(!window_->homeButton->isHidden());
        QVERIFY(!window_->closeQuery);
        QVERIFY(!page_->Timer1->isActive());
        QVERIFY(page_->ProgressBar1->isHidden());
        QCOMPARE(ShownInPanel(), static_cast<QWidget*>(ThmbViewForm));
        QCOMPARE(ThmbViewForm->ItemCount(), 3);
        QVERIFY(!ThmbViewForm->Item(0).IsDeleted);
        QVERIFY(ThmbViewForm->Item(1).IsDeleted);
        QCOMPARE(ThmbViewForm->Item(2).DevFileName, QString("IMG_0005.MOV"));

        SelectNode(kNodeVideos);
        QCOMPARE(ThmbViewForm->ItemCount(), 1);
        SelectNode(kNodeOtherPictures);  // nothing there: an empty view, also after one with items
        QCOMPARE(ShownInPanel(), static_cast<QWidget*>(ThmbViewForm));
        QCOMPARE(ThmbViewForm->ItemCount(), 0);

        // The device node swaps the view for a two-row info grid; the fake engine's device answers
        // the row checked here.
        SelectNode(kNodeDevice);
        QVERIFY(page_->deviceInfoGrid != nullptr);
        QCOMPARE(ShownInPanel(), static_cast<QWidget*>(page_->deviceInfoGrid));
        QCOMPARE(page_->deviceInfoGrid->rowCount(), 2);
        QCOMPARE(page_->deviceInfoGrid->item(0, 0)->text(), QString("DeviceName"));
        QCOMPARE(page_->deviceInfoGrid->item(0, 1)->text(), QString("Sample zUdodu"));

        SelectNode(201);  // "Message": the placeholder
        // The grid is gone once another node is shown.
        QCOMPARE(page_->deviceInfoGrid, nullptr);
        QCOMPARE(ShownInPanel(), static_cast<QWidget*>(page_->cxImage2));

        // In results the window closes without asking. ShowSelectSource empties the view and
        // clears the selection.
        QVERIFY(window_->AskToClose());
        page_->ShowSelectSource();
        CheckHome();
        QCOMPARE(ThmbViewForm->ItemCount(), 0);
        QCOMPARE(SelectedNode(), -1);
    }

    void AnEmptyScanShowsAnEmptyViewAndASecondPassStartsAfresh()
    {
        BackUpDeviceA();
        FinishScan(RecordsBuffer({}));
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_RESULTS, kPatienceMillis);
        QVERIFY(page_->Results().empty());
        QCOMPARE(SelectedNode(), int{kNodeAllPictures});
        QCOMPARE(ThmbViewForm->ItemCount(), 0);
        const TThmbViewForm* firstView = ThmbViewForm;

        page_->ShowSelectSource();
        // Keeps one request per pass, as FinishScan requires.
        engine_->scans.clear();
        BackUpDeviceA();
        // A second pass reuses the same thumbnail view and disables the tree again until its
        // results arrive.
        QCOMPARE(ThmbViewForm, firstView);
        QVERIFY(!page_->TreeView1->isEnabled());
    }

    void ScanLeftByTheUserIsFreedUnreadAndHoldsOffTheNextPass()
    {
        BackUpDeviceA();
        // One tick moves the bar off its start, so the 0 checked at the end means a reset.
        page_->Timer1Timer();
        AnswerNextDialog("Yes");
        QVERIFY(!window_->AskToClose());
        QCOMPARE(engine_->stops, 1);
        CheckHome();

        SeenDialog refused;
        AnswerNextDialog("OK", &refused);
        // The stopped scan has not reported yet, so a new pass is refused with a message and no
        // second backup starts.
        QVERIFY(!page_->StartAMBackUp(kDeviceA));
        QVERIFY(refused.words.contains("still stopping"));
        QCOMPARE(engine_->backups.size(), std::size_t{1});

        RI_Photo late;
        FinishScan(RecordsBuffer({&late}));
        // Its late records are freed without being shown: the page stays home with no results.
        QTRY_COMPARE_WITH_TIMEOUT(engine_->buffersFreed, 1, kPatienceMillis);
        CheckHome();

        QVERIFY(page_->StartAMBackUp(&g_deviceB));
        QCOMPARE(page_->ProgressBar1->value(), 0);  // not where the cancelled scan left the bar
        QVERIFY(!page_->Timer1->isActive());
    }

    void AScanWithoutReadableRecordsEndsThePassWithAnError_data()
    {
        QTest::addColumn<bool>("noBuffer");
        QTest::addRow("no buffer") << true;
        QTest::addRow("truncated buffer") << false;
    }
    void AScanWithoutReadableRecordsEndsThePassWithAnError()
    {
        QFETCH(bool, noBuffer);
        BackUpDeviceA();
        // A count of two records with the bytes of none.
        void* buffer = noBuffer ? nullptr : FakeEngine::Buffer({2, 0, 0, 0, 0, 0});
        SeenDialog seen;
        AnswerNextDialog("OK", &seen);
        FinishScan(buffer);
        QTRY_VERIFY_WITH_TIMEOUT(seen.shown, kPatienceMillis);
        QVERIFY(seen.words.contains("Error found during scan process"));
        CheckHome();
        // Only a buffer that was given is freed; none is freed when the engine passed nullptr.
        QCOMPARE(engine_->buffersFreed, noBuffer ? 0 : 1);
        // The failed pass leaves nothing that holds off the next one.
        QVERIFY(page_->StartAMBackUp(kDeviceA));
    }

    void AScanWarningIsShownAboveThatScansResultsOnly()
    {
        const char* const warning = "The device was disconnected during the scan, so the results are incomplete.";
        BackUpDeviceA();
        void* buffer = RecordsBuffer({});
        const CorvaneScanDoneFunc done = engine_->scans.back().done;
        // The warning arrives on the engine thread just before that scan's done.
        OnEngineThread([&] {
            engine_->callbacks.pfnShowModelMsgBox(GuiCallback::SHOW_MSGBOX_WARNING, warning, nullptr);
            done(buffer);
        });
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_RESULTS, kPatienceMillis);
        QVERIFY(page_->ResultsNotice->isVisible());
        QCOMPARE(page_->ResultsNotice->text(), QString(warning));

        page_->ShowSelectSource();
        QVERIFY(page_->ResultsNotice->isHidden());
        // The next pass is whole: a warning that comes during its backup is no word on its scan.
        engine_->scans.clear();
        QVERIFY(page_->StartAMBackUp(kDeviceA));
        OnEngineThread([&] {
            engine_->callbacks.pfnShowModelMsgBox(GuiCallback::SHOW_MSGBOX_WARNING, warning, nullptr);
            engine_->callbacks.pfnNotifyBackupComplete(EventCallback::OPERATION_SUCCEEDED);
        });
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_SCANNING, kPatienceMillis);
        FinishScan(RecordsBuffer({}));
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_RESULTS, kPatienceMillis);
        QVERIFY(page_->ResultsNotice->isHidden());
    }

    // The page moves on while its question whether to cancel is still open: the question closes
    // unanswered, nothing is cancelled and the window stays open.
    void AQuestionClosesOnceItsPhaseHasEnded_data()
    {
        QTest::addColumn<bool>("askWhileScanning");
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("phaseAfter");
        QTest::addRow("backup ends, scan starts") << false << int{EventCallback::OPERATION_SUCCEEDED} << int{SPS_SCANNING};
        QTest::addRow("backup fails") << false << int{EventCallback::OPERATION_FAILED} << int{SPS_HOME};
        // -1 is not a backup report here; it makes the watch finish the scan instead.
        QTest::addRow("scan ends") << true << -1 << int{SPS_RESULTS};
    }
    void AQuestionClosesOnceItsPhaseHasEnded()
    {
        QFETCH(bool, askWhileScanning);
        QFETCH(int, report);
        QFETCH(int, phaseAfter);
        if (askWhileScanning) {
            BackUpDeviceA();
        } else {
            QVERIFY(page_->StartAMBackUp(kDeviceA));
        }
        const SCAN_PAGE_STATE asked = page_->State();
        // Once the question is open the engine reports; should the question outlive its phase,
        // the user answers it Yes, as the user of a stale question would.
        bool reported = false;
        bool stale = false;
        QTimer watch;
        // Polls every 10 ms; it fires inside the modal loop that AskToClose runs while the
        // question is open.
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            const bool open = dialog != nullptr && dialog->isVisible();
            if (!reported && open) {
                reported = true;
                if (report < 0) {
                    FinishScan(RecordsBuffer({}));
                } else {
                    OnEngineThread([&] {
                        engine_->callbacks.pfnNotifyBackupComplete(static_cast<EventCallback::OperationResult>(report));
                    });
                }
            } else if (reported && open && page_->State() != asked) {
                // Reaching here means the question outlived its phase; clicking Yes then would
                // cancel the new phase, which the checks below would catch.
                stale = true;
                for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                    if (button->text() == "Yes") {
                        button->click();
                    }
                }
            }
        });
        watch.start();
        QVERIFY(!window_->AskToClose());
        watch.stop();
        QVERIFY(reported);
        QVERIFY(!stale);
        QCOMPARE(int{page_->State()}, phaseAfter);
        QCOMPARE(engine_->aborts + engine_->stops, 0);
        QVERIFY(!page_->cancelRequested);
        QVERIFY(window_->isVisible());
    }

    void ABackupThatCannotStartSaysSoAndGoesHome()
    {
        // The fake refuses the backup, so StartAMBackUp shows the engine's failure and returns
        // false.
        engine_->backupStarts = false;
        SeenDialog seen;
        AnswerNextDialog("OK", &seen);
        QVERIFY(!page_->StartAMBackUp(kDeviceA));
        QVERIFY(seen.words.contains("Lib_StartAMBackUp fail!"));
        CheckHome();
    }

    void RecoverCopiesTheSelectedItemsIntoTheChosenFolder()
    {
        QTemporaryDir folder;
        QTemporaryDir target;
        RI_Photo photo;
        photo.DevFileName = u"IMG_0001.PNG";
        photo.PathFile = SavePicture(folder, "photo.png", Qt::green).toStdU16String();
        BackUpDeviceA();
        FinishScan(RecordsBuffer({&photo}));
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_RESULTS, kPatienceMillis);

        SeenDialog none;
        AnswerNextDialog("OK", &none);
        // Nothing is checked yet, so Recover only says so and asks for no folder.
        ThmbViewForm->Button1->click();
        QVERIFY(none.words.contains("None selected."));

        // Select All checks the one item, and the armed picker answers with the target folder.
        ThmbViewForm->CheckBox1->setChecked(true);
        AnswerFolderPicker(target.path());
        SeenDialog done;
        AnswerNextDialog("OK", &done);
        ThmbViewForm->Button1->click();
        QVERIFY2(done.words.contains("Successful recovery."), qPrintable(done.words));
        QFile copy(target.filePath("IMG_0001.PNG"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QFile source(QString::fromStdU16String(photo.PathFile));
        QVERIFY(source.open(QIODevice::ReadOnly));
        // The copy holds the same bytes as the picture behind the record.
        QCOMPARE(copy.readAll(), source.readAll());
    }

    // A name that starts with U+FFFE or U+FEFF is shown as the device has it, and its copy is
    // named after that same text by the file-name rule, which makes either mark '_'.
    void AnItemsCaptionAndItsCopyShareOneSpelling_data()
    {
        QTest::addColumn<QString>("deviceName");
        QTest::newRow("U+FFFE first") << QString(QChar(0xFFFE)) + "IMG_0001.PNG";
        QTest::newRow("U+FEFF first") << QString(QChar(0xFEFF)) + "IMG_0001.PNG";
    }
    void AnItemsCaptionAndItsCopyShareOneSpelling()
    {
        QFETCH(QString, deviceName);
        QTemporaryDir folder;
        QTemporaryDir target;
        RI_Photo photo;
        photo.DevFileName = deviceName.toStdU16String();
        photo.PathFile = SavePicture(folder, "photo.png", Qt::green).toStdU16String();
        BackUpDeviceA();
        FinishScan(RecordsBuffer({&photo}));
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_RESULTS, kPatienceMillis);

        QCOMPARE(ThmbViewForm->ItemCount(), 1);
        QCOMPARE(ThmbViewForm->Item(0).DevFileName, deviceName);
        ThmbViewForm->CheckBox1->setChecked(true);
        // The caption shows the device's spelling unchanged, mark included.
        QCOMPARE(ThmbViewForm->labThumb->text(), deviceName);
        AnswerFolderPicker(target.path());
        SeenDialog done;
        AnswerNextDialog("OK", &done);
        ThmbViewForm->Button1->click();
        QVERIFY2(done.words.contains("Successful recovery."), qPrintable(done.words));
        // SafeFileName applied to the shown name gives "_IMG_0001.PNG" for either mark, and the
        // target holds that one file only.
        const QString saved = QString::fromStdU16String(Corvane::SafeFileName(ThmbViewForm->Item(0).DevFileName.toStdU16String()));
        QCOMPARE(saved, QString("_IMG_0001.PNG"));
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{saved});
    }

    void ThumbnailsAreRecoveredAsThumbnailsOfWhatTheyHold()
    {
        QTemporaryDir folder;
        QTemporaryDir target;
        RI_Photo photo;
        photo.DevFileName = u"IMG_0003.PNG";
        photo.PathFile = SavePicture(folder, "photo.png", Qt::green).toStdU16String();
        // A JPEG under a .jpg name, so its copy is expected as ".JPG" while the photo itself is
        // PNG.
        photo.ThumbPathFile = SavePicture(folder, "thumb.jpg", Qt::green, "JPG").toStdU16String();
        RI_Photo frame;
        frame.Kind = Corvane::RI_KIND_ITHMB_FRAME;
        frame.DevFileName = u"Frame.JPG";
        frame.PathFile = SavePicture(folder, "ithmb_1.bmp", Qt::blue, "BMP").toStdU16String();
        BackUpDeviceA();
        FinishScan(RecordsBuffer({&photo, &frame}));
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_RESULTS, kPatienceMillis);

        // Thumbnails shows the photo by its thumbnail and the frame by its bitmap, so two items
        // and their bytes come from those files.
        SelectNode(kNodeThumbnails);
        QCOMPARE(ThmbViewForm->ItemCount(), 2);
        ThmbViewForm->CheckBox1->setChecked(true);
        AnswerFolderPicker(target.path());
        SeenDialog done;
        AnswerNextDialog("OK", &done);
        ThmbViewForm->Button1->click();
        QVERIFY2(done.words.contains("Successful recovery."), qPrintable(done.words));
        QStringList copies = QDir(target.path()).entryList(QDir::Files);
        copies.sort();
        QCOMPARE(copies, (QStringList{"Frame (thumbnail).BMP", "IMG_0003 (thumbnail).JPG"}));
        QCOMPARE(FileBytes(target.filePath("IMG_0003 (thumbnail).JPG")), FileBytes(QString::fromStdU16String(photo.ThumbPathFile)));
        QCOMPARE(FileBytes(target.filePath("Frame (thumbnail).BMP")), FileBytes(QString::fromStdU16String(frame.PathFile)));
    }

    void ThePickerOpensInPicturesAndMakesATypedFolder_data()
    {
        QTest::addColumn<bool>("hasPictures");
        QTest::addRow("Pictures folder") << true;
        QTest::addRow("home folder only") << false;
    }
    void ThePickerOpensInPicturesAndMakesATypedFolder()
    {
        QFETCH(bool, hasPictures);
        QTemporaryDir home;
        // The home points at a temporary folder, and the unset XDG_CONFIG_HOME keeps the real
        // configuration folder out of finding Pictures.
        const ScopedEnv homeFolder("HOME", home.path().toStdString());
        const ScopedEnv userFolders("XDG_CONFIG_HOME", std::nullopt);
        // Pictures is made only in the first row; the || keeps the second row from making it.
        QVERIFY(!hasPictures || QDir(home.path()).mkdir("Pictures"));
        const QString start = hasPictures ? home.filePath("Pictures") : home.path();
        QTemporaryDir folder;
        RI_Photo photo;
        photo.DevFileName = u"IMG_0001.PNG";
        photo.PathFile = SavePicture(folder, "photo.png", Qt::green).toStdU16String();
        BackUpDeviceA();
        FinishScan(RecordsBuffer({&photo}));
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_RESULTS, kPatienceMillis);

        ThmbViewForm->CheckBox1->setChecked(true);
        // Two levels that do not yet exist below the start folder. The picker is expected to say
        // once that the folder does not exist, make it, close, and receive the copy.
        const QString typed = start + "/From the phone/Holidays";
        SeenPicker picker;
        TypeIntoFolderPicker(typed, &picker);
        SeenDialog done;
        AnswerNextDialog("OK", &done);
        ThmbViewForm->Button1->click();
        QVERIFY(picker.shown);
        QCOMPARE(picker.openedIn, start);
        QVERIFY(picker.offersNewFolder);
        QVERIFY2(!picker.leftOpen, qPrintable(picker.messages.join("\n")));
        QCOMPARE(picker.messages.size(), 1);
        QVERIFY2(picker.messages.first().contains("does not exist"), qPrintable(picker.messages.first()));
        QVERIFY2(done.words.contains("Successful recovery."), qPrintable(done.words));
        QCOMPARE(FileBytes(QDir(typed).filePath("IMG_0001.PNG")), FileBytes(QString::fromStdU16String(photo.PathFile)));
    }

    // Select All on, off and on again: the status line and Recover agree each time, and every
    // press of Recover opens the folder picker over the window that holds the page.
    void RecoverAfterSelectAllOffAndOnOpensThePickerEachTime()
    {
        QTemporaryDir folder;
        RI_Photo first;
        first.DevFileName = u"IMG_0001.PNG";
        first.PathFile = SavePicture(folder, "first.png", Qt::green).toStdU16String();
        // Two items of 2048 bytes each show as "4 KB" once both are selected.
        first.Size = 2048;
        RI_Photo second = first;
        second.DevFileName = u"IMG_0002.PNG";
        second.PathFile = SavePicture(folder, "second.png", Qt::red).toStdU16String();
        BackUpDeviceA();
        FinishScan(RecordsBuffer({&first, &second}));
        QTRY_COMPARE_WITH_TIMEOUT(page_->State(), SPS_RESULTS, kPatienceMillis);

        ThmbViewForm->CheckBox1->setChecked(true);
        ThmbViewForm->CheckBox1->setChecked(false);
        QCOMPARE(ThmbViewForm->labInfo->text(), QString("2 items, 0 selected (0 Bytes)"));
        SeenDialog none;
        AnswerNextDialog("OK", &none);
        ThmbViewForm->Button1->click();
        QVERIFY(none.words.contains("None selected."));

        ThmbViewForm->CheckBox1->setChecked(true);
        QCOMPARE(ThmbViewForm->labInfo->text(), QString("2 items, 2 selected (4 KB)"));
        for (int press = 0; press < 2; ++press) {
            // A fresh target for each press, so each press must copy both items on its own.
            QTemporaryDir target;
            QPointer<QWidget> owner;
            // owner receives the widget the picker opened over, expected to be the host window
            // each time.
            AnswerFolderPicker(target.path(), &owner);
            SeenDialog done;
            AnswerNextDialog("OK", &done);
            ThmbViewForm->Button1->click();
            QCOMPARE(owner.data(), static_cast<QWidget*>(window_.get()));
            QVERIFY2(done.words.contains("Successful recovery."), qPrintable(done.words));
            QCOMPARE(QDir(target.path()).entryList(QDir::Files).size(), 2);
        }
    }
};

// Generates main with the application the page's widgets and dialogs need, then runs every private
// slot.
QTEST_MAIN(TScanFrameTest)
#include "TScanFrameTest.moc"
