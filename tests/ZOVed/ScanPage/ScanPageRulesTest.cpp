// The scan page's rules that need no window: the bar's arithmetic, the tree's numbers, which
// records each category shows and which file "Recover" copies, and the recovery copy itself,
// hostile names and a full disk included.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "ZOVed/ScanPage/CategoryNodes.h"
#include "ZOVed/ScanPage/CategoryRecords.h"
#include "ZOVed/ScanPage/CategoryTree.h"
#include "ZOVed/ScanPage/RecoveryCopy.h"
#include "ZOVed/ScanPage/RecoveryNames.h"
#include "ZOVed/ScanPage/ScanProgress.h"
#include "tests/ZOVed/ScanPage/FileOpenCount.h"
#include "tests/ZOVed/ScanPage/FileSizeLimit.h"

#include <cerrno>
#include <iterator>
#include <set>

using namespace ZOVed;
using Corvane::RI_Photo;
using ScanPageTesting::FileOpenCount;
using ScanPageTesting::FileSizeLimit;

namespace {

// Returns true only when the file opened and every byte went in, so a short write counts as
// failure; fixtures that must exist wrap it in QVERIFY.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives an empty array when the file cannot be opened, so each comparison here is against
// non-empty expected bytes and a missing copy fails instead of matching.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds one scan record from the fields the category and recovery rules read. An empty QString
// leaves a path empty, which is how the thumbnail-only and frame records below lack one of their
// two files.
std::unique_ptr<RI_Photo> Record(const char* name, Corvane::RI_KIND kind, bool video, const QString& file,
                                 const QString& thumb)
{
    auto record = std::make_unique<RI_Photo>();
    record->DevFileName = QString::fromUtf8(name).toStdU16String();
    record->Kind = kind;
    if (video) {
        record->Flags.Set(Corvane::RI_FLAG_VIDEO);
    }
    record->PathFile = file.toStdU16String();
    record->ThumbPathFile = thumb.toStdU16String();
    return record;
}

// Renders each shown record as "device name=file name of its picture", e.g. "clip=clip-thumb.jpg".
// One string list then checks both which records a category shows and which file stands for each.
QStringList ShownNames(const ScanResults& results, int node)
{
    QStringList names;
    for (const ShownRecord& shown : CategoryRecords(results, node)) {
        names << QString::fromStdU16String(shown.record->DevFileName) + "=" + QFileInfo(shown.picture).fileName();
    }
    return names;
}

// A folder in memory that counts the files it is asked to make, comparing names as a file system
// that tells letter case and accent composition apart does, or as one that does not.
class CountingFolder {
public:
    // Seeds the set with the names already in the folder, passed through Compared so they fold the
    // same way as the names asked for later.
    CountingFolder(const QStringList& names, bool caseBlind) : caseBlind_(caseBlind)
    {
        for (const QString& name : names) {
            names_.insert(Compared(name));
        }
    }

    // Counts every attempt, whether or not it succeeds. The set's insert reports whether the
    // folded name was new, so a name that matches a file already there, or one made earlier, comes
    // back NameTaken, as an exclusive create would.
    NewFileCopy Make(const std::u16string& name)
    {
        ++attempts_;
        return names_.insert(Compared(QStringView(name).toString())).second ? NewFileCopy::Copied
                                                                            : NewFileCopy::NameTaken;
    }

    // Read after placing, to bound how many names were tried in all.
    int Attempts() const { return attempts_; }

private:
    // In case-blind mode the key is NFC-normalized and then case-folded, so "5003.JPG" and
    // "5003.jpg", or composed and decomposed "Café", land on one key. Otherwise the exact string
    // is the key.
    QString Compared(const QString& name) const
    {
        return caseBlind_ ? name.normalized(QString::NormalizationForm_C).toCaseFolded() : name;
    }

    // Fixed at construction; it decides how Compared builds every key.
    bool caseBlind_;
    // Holds keys, not the names as given, so duplicates are judged by the chosen comparison.
    std::set<QString> names_;
    // Starts at zero and only Make raises it.
    int attempts_ = 0;
};

// Concatenates the whole list `times` times, keeping its order: ({"a","b"}, 2) gives a, b, a, b.
QStringList Repeated(const QStringList& names, int times)
{
    QStringList repeated;
    for (int i = 0; i < times; ++i) {
        repeated += names;
    }
    return repeated;
}

} // namespace

// Each slot checks one rule of the scan page without showing a window; the _data slots feed their
// namesakes one row at a time.
class ScanPageRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Rows show the bar keeping 90% of the backup percent, truncated: 1 gives 0 (0.9), 2 gives 1
    // (1.8), 99 gives 89 (89.1) and 100 gives 90. Out-of-range input is clamped, so -1 gives 0 and
    // 250 gives 90.
    void BackupFillsNinetyOfTheBar_data()
    {
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<int>("position");
        // The percent is streamed as qint64 because QTest requires a row's value to have exactly
        // its column's type.
        for (auto [percent, position] : {std::pair{0, 0}, {1, 0}, {2, 1}, {50, 45}, {99, 89}, {100, 90}, {-1, 0}, {250, 90}}) {
            QTest::addRow("%d", percent) << qint64{percent} << position;
        }
    }
    void BackupFillsNinetyOfTheBar()
    {
        QFETCH(qint64, percent);
        QFETCH(int, position);
        QCOMPARE(BackupBarPosition(percent), position);
    }

    // One tick from kScanStartPosition lands on 91, a tick from 99 reaches kFullPosition, and a
    // tick at full stays there, so repeated ticks never overrun the bar.
    void ScanTimerCreepsToAFullBarAndStops()
    {
        QCOMPARE(NextScanPosition(kScanStartPosition), 91);
        QCOMPARE(NextScanPosition(99), kFullPosition);
        QCOMPARE(NextScanPosition(kFullPosition), kFullPosition);
    }

    // Walks the tree in pre-order, pairing each node's number with its caption. The expected list
    // numbers the root 0, each group by a multiple of 100, and each child as its group plus its
    // place from 1. Every node must also carry an icon that renders at 32x32.
    void TreeNodesAreNumberedByTheirPlaces()
    {
        QTreeWidget tree;
        BuildCategoryTree(tree);
        QStringList numbered;
        for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
            numbered << QString::number(NodeNumber(**it)) + " " + (*it)->text(0);
            QVERIFY2(!(*it)->icon(0).pixmap(32, 32).isNull(), qPrintable((*it)->text(0)));
        }
        QCOMPARE(numbered, (QStringList{"0 xxx'sPhone", "100 Photo & Video", "101 Photo", "102 Video",
                                        "103 Thumbnail", "104 Other", "200 Message & Contact", "201 Message",
                                        "202 Contact", "203 Call History", "300 Application", "301 WhatsApp",
                                        "302 Kik", "400 Other", "401 Reminder", "402 Note", "403 iBook",
                                        "404 Calendar", "405 Voice Memo", "500 Music"}));
        // NodeAtAbsoluteIndex counts in the same pre-order, so index 1 is the first group. With 20
        // nodes, index 20 is past the end and gives nullptr.
        QCOMPARE(NodeAtAbsoluteIndex(tree, 1)->text(0), QString("Photo & Video"));
        QCOMPARE(NodeAtAbsoluteIndex(tree, 20), nullptr);
    }

    // The expected names keep the order the results were pushed in. A video is shown by its
    // thumbnail and a photo by its own file. Thumbnail shows the camera photo by its thumbnail,
    // the frame by its own bitmap, and the thumb-only record by its thumbnail. Message, node 201,
    // shows nothing, though one record below holds an existing picture.
    void EachCategoryShowsItsRecordsByTheirPictures_data()
    {
        QTest::addColumn<int>("node");
        QTest::addColumn<QStringList>("shown");
        // The node constants are wrapped in int{} so each row matches the int column exactly.
        QTest::addRow("Photo & Video") << int{kNodeAllPictures}
                                       << QStringList{"camera=camera.jpg", "clip=clip-thumb.jpg", "library=library.jpg",
                                                      "frame=frame.bmp", "loose=loose.jpg", "thumbonly=thumbonly-thumb.jpg"};
        QTest::addRow("Photo") << int{kNodePhotos} << QStringList{"camera=camera.jpg", "library=library.jpg"};
        QTest::addRow("Video") << int{kNodeVideos} << QStringList{"clip=clip-thumb.jpg"};
        QTest::addRow("Thumbnail") << int{kNodeThumbnails}
                                   << QStringList{"camera=camera-thumb.jpg", "frame=frame.bmp", "thumbonly=thumbonly-thumb.jpg"};
        QTest::addRow("Other") << int{kNodeOtherPictures} << QStringList{"loose=loose.jpg"};
        QTest::addRow("Message") << 201 << QStringList{};
    }
    void EachCategoryShowsItsRecordsByTheirPictures()
    {
        QFETCH(int, node);
        QFETCH(QStringList, shown);
        // A fresh folder for each row. The lambda writes one byte so the picture exists, since a
        // record whose picture file is missing is hidden.
        QTemporaryDir folder;
        const auto file = [&](const char* name) {
            const QString path = folder.filePath(name);
            WriteFile(path, "x");
            return path;
        };
        ScanResults results;
        results.push_back(Record("camera", Corvane::RI_KIND_SAVED_TYPE_3, false, file("camera.jpg"), file("camera-thumb.jpg")));
        results.push_back(Record("clip", Corvane::RI_KIND_SAVED_TYPE_3, true, file("clip.mov"), file("clip-thumb.jpg")));
        // A video whose picture is missing shows nowhere, though it stays a result.
        results.push_back(Record("lostclip", Corvane::RI_KIND_SAVED_TYPE_3, true, file("lost.mov"), folder.filePath("none.jpg")));
        results.push_back(Record("library", Corvane::RI_KIND_SAVED_TYPE_256, false, file("library.jpg"), QString()));
        results.push_back(Record("frame", Corvane::RI_KIND_ITHMB_FRAME, false, file("frame.bmp"), QString()));
        results.push_back(Record("loose", Corvane::RI_KIND_OTHER, false, file("loose.jpg"), QString()));
        results.push_back(Record("thumbonly", Corvane::RI_KIND_SAVED_TYPE_2, false, QString(), file("thumbonly-thumb.jpg")));
        // The class is set after Record because Record takes none. Without it, this record would
        // match "loose" (same kind, existing picture); the rows expect it under no picture
        // category.
        auto message = Record("message", Corvane::RI_KIND_OTHER, false, file("message.jpg"), QString());
        message->RiClass = Corvane::RI_CLASS_MESSAGE;
        results.push_back(std::move(message));
        QCOMPARE(ShownNames(results, node), shown);
    }

    // None of these paths is ever created here, so only the record's kind, its video flag and the
    // node decide the source. The thumbnail flag follows the chosen file: a thumbnail or a frame
    // bitmap sets it. A video under all pictures copies the movie, not its thumbnail, and
    // backslashes come back as forward slashes.
    void RecoverCopiesTheFileBehindTheRecordForItsCategory()
    {
        const auto photo = Record("p", Corvane::RI_KIND_SAVED_TYPE_3, false, "/m/p.jpg", "/t/p.jpg");
        const auto video = Record("v", Corvane::RI_KIND_SAVED_TYPE_3, true, "/m/v.mov", "/t/v.jpg");
        const auto frame = Record("f", Corvane::RI_KIND_ITHMB_FRAME, false, "/c/f.bmp", "");
        const auto thumbOnly = Record("o", Corvane::RI_KIND_SAVED_TYPE_2, false, "", "/t/o.jpg");
        const auto backslashed = Record("b", Corvane::RI_KIND_OTHER, false, "C:\\Temp\\b.jpg", "");
        // Each case holds a reference; the records are owned by the unique_ptrs above, which
        // outlive the array.
        const struct {
            const RI_Photo& record;
            int node;
            QString source;
            bool thumbnail;
        } cases[] = {
            {*photo, kNodeAllPictures, "/m/p.jpg", false},
            {*video, kNodeAllPictures, "/m/v.mov", false},
            {*thumbOnly, kNodeAllPictures, "/t/o.jpg", true},
            {*frame, kNodeAllPictures, "/c/f.bmp", true},
            {*video, kNodeVideos, "/m/v.mov", false},
            {*photo, kNodeThumbnails, "/t/p.jpg", true},
            {*frame, kNodeThumbnails, "/c/f.bmp", true},
            {*photo, kNodePhotos, "/m/p.jpg", false},
            {*backslashed, kNodeOtherPictures, "C:/Temp/b.jpg", false},
        };
        for (const auto& c : cases) {
            const RecoveryItem item = RecoveryItemFor(c.record, c.node);
            // Labels a failure with the record and node, e.g. "v in " followed by the node's
            // number.
            const QString row = QString::fromStdU16String(c.record.DevFileName) + " in " + QString::number(c.node);
            QVERIFY2(item.source == c.source, qPrintable(row));
            QVERIFY2(item.thumbnail == c.thumbnail, qPrintable(row));
            QVERIFY2(item.deviceName.toStdU16String() == c.record.DevFileName, qPrintable(row));
        }
    }

    // Each device name must become exactly one file, named as in the second column, directly
    // inside the target folder.
    void HostileDeviceNamesLandAsOneFileInsideTheFolder_data()
    {
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("fileName");
        // "x\", then U+FFFE, then "../../x" with the bytes of each unit swapped: read as a
        // byte-order mark, U+FFFE turns the rest back into the upward path.
        const char16_t swapped[] = {u'x', u'\\', 0xFFFE, 0x2E00, 0x2E00, 0x2F00, 0x2E00, 0x2E00, 0x2F00, 0x7800};
        // The expected name keeps only what follows the backslash, with the leading U+FFFE made
        // '_' and the seven swapped units left as they are.
        QTest::addRow("byte-order mark") << QStringView(swapped, std::size(swapped)).toString()
                                         << u'_' + QStringView(swapped + 3, 7).toString();
        QTest::addRow("plain") << "IMG_0001.JPG" << "IMG_0001.JPG";
        QTest::addRow("upward path") << "../../etc/passwd" << "passwd";
        QTest::addRow("backslashes") << "..\\..\\Windows\\win.ini" << "win.ini";
        QTest::addRow("absolute") << "/DCIM/100APPLE/IMG_0002.JPG" << "IMG_0002.JPG";
        // Each forbidden character and the \x01 control become '_' one for one, so "?\"" turns
        // into "__" and the name keeps its length.
        QTest::addRow("forbidden characters") << "a:b*c?\"d<e>f|g\x01.jpg" << "a_b_c__d_e_f_g_.jpg";
        // NUL is appended as a QChar so it is not cut off as a C string's end. Newline, NUL, DEL
        // and U+0085 each become '_', giving "line_feed" followed by "___".
        QTest::addRow("control characters") << QString("line\nfeed") + QChar(0) + QChar(0x7F) + QChar(0x85) + ".jpg"
                                            << "line_feed___.jpg";
        // A name that leaves nothing usable, whether ".", "..", empty or only a folder part, falls
        // back to "Recovered item".
        QTest::addRow("dot") << "." << "Recovered item";
        QTest::addRow("dots only") << ".." << "Recovered item";
        QTest::addRow("empty") << "" << "Recovered item";
        QTest::addRow("trailing separator") << "DCIM/" << "Recovered item";
        // Leading and trailing blanks and dots are trimmed: "  note. . " keeps only "note".
        QTest::addRow("blanks and dots") << "  note. . " << "note";
        // A reserved device name gets a '_' prefix whatever its letter case, its extension, or a
        // blank before the dot.
        QTest::addRow("reserved name") << "CON.jpg" << "_CON.jpg";
        QTest::addRow("reserved name, small letters") << "lpt1" << "_lpt1";
        QTest::addRow("reserved name, blank") << "Nul .png" << "_Nul .png";
        // 120 characters of three bytes each take 360 bytes; 83 of them and ".jpg" fit in 255.
        QTest::addRow("overlong CJK") << QString(120, QChar(0x5199)) + ".jpg" << QString(83, QChar(0x5199)) + ".jpg";
        // The stem is cut to fit 255 bytes while the extension is kept: 250 one-byte letters plus
        // ".jpeg" make 255.
        QTest::addRow("overlong") << QString(300, u'a') + ".jpeg" << QString(250, u'a') + ".jpeg";
    }
    // The target is two levels below base, so an upward name that got out of it would still land
    // inside base, where the walk below would see it.
    void HostileDeviceNamesLandAsOneFileInsideTheFolder()
    {
        QFETCH(QString, deviceName);
        QFETCH(QString, fileName);
        QTemporaryDir sources;
        QTemporaryDir base;
        QVERIFY(WriteFile(sources.filePath("item.jpg"), "bytes"));
        const QString folder = base.filePath("a/b");
        QVERIFY(QDir().mkpath(folder));

        const RecoveryOutcome outcome = RecoverInto(folder, {{sources.filePath("item.jpg"), deviceName}});
        QCOMPARE(outcome.failures, QStringList());
        // System entries are listed too, so a special file made from a name would also count
        // against the single expected entry.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList{fileName});
        QCOMPARE(ReadFile(QDir(folder).filePath(fileName)), QByteArray("bytes"));
        QStringList everything;
        for (QDirIterator it(base.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            everything << QDir(base.path()).relativeFilePath(it.next());
        }
        everything.sort();
        // Only the two folders and the one copy may exist anywhere under base, hidden entries
        // included.
        QCOMPARE(everything, (QStringList{"a", "a/b", "a/b/" + fileName}));
    }

    // The user's IMG.JPG must keep its bytes, so a.jpg lands as "IMG (2).JPG", numbering from 2.
    // b.jpg loses its "DCIM/" part and takes "IMG (3).JPG". A missing source and an empty path
    // both fail as missing, and "../escape.jpg" lands inside the target: 3 of 5 copied.
    void RecoveryNeverReplacesAndSaysWhatFailed()
    {
        QTemporaryDir sources;
        QTemporaryDir target;
        QVERIFY(WriteFile(sources.filePath("a.jpg"), "first"));
        QVERIFY(WriteFile(sources.filePath("b.jpg"), "second"));
        QVERIFY(WriteFile(target.filePath("IMG.JPG"), "the user's own"));
        const QList<RecoveryItem> items{
            {sources.filePath("a.jpg"), "IMG.JPG"},
            {sources.filePath("b.jpg"), "DCIM/IMG.JPG"},
            {sources.filePath("gone.jpg"), "GONE.JPG"},
            {QString(), "EMPTY.JPG"},
            {sources.filePath("a.jpg"), "../escape.jpg"},
        };
        const RecoveryOutcome outcome = RecoverInto(target.path(), items);
        QCOMPARE(outcome.selected, 5);
        QCOMPARE(outcome.copied, 3);
        QCOMPARE(ReadFile(target.filePath("IMG.JPG")), QByteArray("the user's own"));
        QCOMPARE(ReadFile(target.filePath("IMG (2).JPG")), QByteArray("first"));
        QCOMPARE(ReadFile(target.filePath("IMG (3).JPG")), QByteArray("second"));
        QCOMPARE(ReadFile(target.filePath("escape.jpg")), QByteArray("first"));
        // Checks the target's parent, where the upward name would have landed.
        QVERIFY(!QFileInfo::exists(QFileInfo(target.path()).dir().filePath("escape.jpg")));
        QCOMPARE(outcome.failures, (QStringList{"GONE.JPG (its file is missing)", "EMPTY.JPG (its file is missing)"}));
        const QString message = RecoveryMessage(outcome);
        QVERIFY(message.startsWith("3 of 5 selected items were recovered."));
        QVERIFY(message.contains("GONE.JPG") && message.contains("EMPTY.JPG"));
    }

    // The destination does not exist and is not made, so the one item fails and the message's
    // count starts at 0.
    void RecoveryIntoAFolderThatCannotBeWrittenCopiesNothing()
    {
        QTemporaryDir sources;
        QVERIFY(WriteFile(sources.filePath("a.jpg"), "x"));
        const RecoveryOutcome outcome = RecoverInto(sources.filePath("no-such-folder"), {{sources.filePath("a.jpg"), "a.jpg"}});
        QCOMPARE(outcome.copied, 0);
        QCOMPARE(outcome.failures.size(), 1);
        QVERIFY(RecoveryMessage(outcome).startsWith("0 of 1 selected items"));
    }

    // A thumbnail is named "stem (thumbnail)" with an extension taken from what the file holds,
    // never from the file's own name. JPEG data under "IMG_0003.PNG" gives ".JPG", BMP data gives
    // ".BMP" and PNG data under "photo.heic" gives ".png". Unreadable data keeps the device's
    // ".MOV". A repeat takes " (2)" after the tag, and the last item, not a thumbnail, keeps
    // "IMG_0003.PNG" unchanged.
    void ThumbnailsAreNamedAsThumbnailsOfWhatTheyHold()
    {
        QTemporaryDir sources;
        QTemporaryDir target;
        const auto picture = [&](const char* name, const char* format) {
            // Every image is 8x8 red; only the format passed to save differs.
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            const QString path = sources.filePath(name);
            image.save(path, format);
            return path;
        };
        const QString jpeg = picture("thumb.png", "JPG");  // the name of a file says nothing of it
        const QString bitmap = picture("frame.jpg", "BMP");
        const QString png = picture("small.dat", "PNG");
        QVERIFY(WriteFile(sources.filePath("unknown.jpg"), "no picture"));
        const QList<RecoveryItem> items{
            {jpeg, "IMG_0003.PNG", true},
            {jpeg, "IMG_0003.PNG", true},
            {bitmap, "Frame.JPG", true},
            {png, "photo.heic", true},
            {jpeg, "README", true},
            {sources.filePath("unknown.jpg"), "clip.MOV", true},
            {jpeg, "IMG_0003.PNG", false},
        };
        QCOMPARE(RecoverInto(target.path(), items).failures, QStringList());
        QStringList names = QDir(target.path()).entryList(QDir::Files);
        names.sort();
        QCOMPARE(names, (QStringList{"Frame (thumbnail).BMP", "IMG_0003 (thumbnail) (2).JPG", "IMG_0003 (thumbnail).JPG",
                                     "IMG_0003.PNG", "README (thumbnail).JPG", "clip (thumbnail).MOV",
                                     "photo (thumbnail).png"}));
    }

    // Only the two 200000-byte copies are expected to fail, with the system's text for EFBIG,
    // while the five-byte B.JPG passes under the 70001 given to FileSizeLimit.
    void EveryFailureSaysWhyTheSystemRefusedIt()
    {
        QTemporaryDir sources;
        QTemporaryDir target;
        QVERIFY(WriteFile(sources.filePath("big.jpg"), QByteArray(200000, 'b')));
        QVERIFY(WriteFile(sources.filePath("small.jpg"), "small"));
        const QList<RecoveryItem> items{
            {sources.filePath("big.jpg"), "A.JPG"},
            {sources.filePath("small.jpg"), "B.JPG"},
            {sources.filePath("big.jpg"), "C.JPG"},
        };
        RecoveryOutcome outcome;
        {
            // The braces end the limit right after RecoverInto, before anything is checked or
            // cleaned up.
            const FileSizeLimit fillsAt(70001);
            outcome = RecoverInto(target.path(), items);
        }
        // qt_error_string gives the system's message for the errno, the same text the failure
        // lines carry.
        const QString reason = qt_error_string(EFBIG);
        QCOMPARE(outcome.failures, (QStringList{"A.JPG (" + reason + ")", "C.JPG (" + reason + ")"}));
        // No part of a failed copy stays behind.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{"B.JPG"});
    }

    // Each row gives the names already in the folder, the names the items ask for, and whether the
    // folder folds case and accent composition.
    void EachItemTriesOnlyItsOwnNextNames_data()
    {
        QTest::addColumn<QStringList>("there");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("caseBlind");
        const QStringList numbered{"5003.JPG", "5003 (2).JPG", "5003 (4).JPG"};
        // The existing names leave 3 free first, then 5 and on.
        QTest::addRow("one name") << numbered << Repeated({"5003.JPG"}, 10000) << false;
        // On a case-telling disk, the "5003.jpg" items start their own series beside the
        // "5003.JPG" ones.
        QTest::addRow("letter case, on a disk that tells it apart")
            << numbered << Repeated({"5003.JPG", "5003.jpg"}, 5000) << false;
        // On a case-blind disk, both spellings share one series and meet the existing entries.
        QTest::addRow("letter case, on a disk that does not") << numbered << Repeated({"5003.JPG", "5003.jpg"}, 5000)
                                                              << true;
        const QString composed = QString::fromUtf8("Caf\u00e9.JPG");
        const QString decomposed = QString::fromUtf8("Cafe\u0301.JPG");
        // Composed and decomposed "Café" fold to one key, so each spelling's items must skip the
        // other's names.
        QTest::addRow("accents, on a disk that does not tell their composition apart")
            << QStringList{composed} << Repeated({composed, decomposed}, 500) << true;
        // 255 bytes each, alike but for the end of the stem, which every number cuts away.
        QStringList longNames;
        // 247 letters, four digits and ".jpg" make 255 bytes. " (2)" adds four, so trimming the
        // stem back to 255 drops exactly the four digits, and all thousand names meet once
        // numbered.
        for (int i = 0; i < 1000; ++i) {
            longNames << QString(247, u'a') + QStringLiteral("%1.jpg").arg(i, 4, 10, QChar(u'0'));
        }
        QTest::addRow("long names that meet when numbered") << QStringList() << Repeated(longNames, 2) << false;
    }
    // The bound allows one successful attempt per item plus at most one refusal per name already
    // there, so no item may retry a name an earlier item already found taken or made.
    void EachItemTriesOnlyItsOwnNextNames()
    {
        QFETCH(QStringList, there);
        QFETCH(QStringList, items);
        QFETCH(bool, caseBlind);
        CountingFolder folder(there, caseBlind);
        RecoveryNames names;
        // Adapts the counting folder to the callback Place uses to try each candidate name.
        const auto make = [&](const std::u16string& name) { return folder.Make(name); };
        for (const QString& item : items) {
            QCOMPARE(names.Place(item.toStdU16String(), make), NewFileCopy::Copied);
        }
        // Every name an item tries is its own, or taken by a file that was there: none is tried twice.
        QVERIFY2(folder.Attempts() <= items.size() + there.size(),
                 qPrintable(QString("%1 attempts for %2 items").arg(folder.Attempts()).arg(items.size())));
    }

    // 10001 items all ask for "DCIM/5003.JPG" around three existing entries that leave 3 and 4
    // free... only 3, since "5003 (4).JPG" exists. The contents cycle first, second, third, so
    // each copy's bytes show which item it came from.
    void ManyItemsOfOneNameAllLandNumberedAfterTheFilesThere()
    {
        QTemporaryDir sources;
        QTemporaryDir target;
        const QStringList contents{"first", "second", "third"};
        for (const QString& content : contents) {
            QVERIFY(WriteFile(sources.filePath(content), content.toUtf8()));
        }
        const QStringList there{"5003.JPG", "5003 (2).JPG", "5003 (4).JPG"};
        for (const QString& name : there) {
            QVERIFY(WriteFile(target.filePath(name), "the user's own"));
        }
        constexpr int kItems = 10001;
        QList<RecoveryItem> items;
        for (int i = 0; i < kItems; ++i) {
            // i % 3 picks the content, so item 10000 carries "second".
            items.append({sources.filePath(contents[i % contents.size()]), "DCIM/5003.JPG"});
        }
        const RecoveryOutcome outcome = RecoverInto(target.path(), items);
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(outcome.copied, kItems);
        for (const QString& name : there) {
            QCOMPARE(ReadFile(target.filePath(name)), QByteArray("the user's own"));
        }
        // The free numbers in order: 3, then 5 and on without a gap.
        for (int i = 0; i < kItems; ++i) {
            // Item 0 takes (3). Item i from 1 on takes i + 4, since 4 is taken: item 1 gets (5)
            // and item 10000 gets (10004).
            const QString name = QStringLiteral("5003 (%1).JPG").arg(i == 0 ? 3 : i + 4);
            QCOMPARE(ReadFile(target.filePath(name)), contents[i % contents.size()].toUtf8());
        }
        // Exactly the copies plus the three existing files: no temporary or partial file is left
        // behind.
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
                 kItems + there.size());
    }

    // Every one of the 100 items asks for the taken "5003.JPG", so each must try numbered names,
    // yet each may open the source only once.
    void TheSourceIsOpenedOncePerItemWhateverNamesItTries()
    {
        QTemporaryDir sources;
        QTemporaryDir target;
        const QString source = sources.filePath("a.jpg");
        QVERIFY(WriteFile(source, "bytes"));
        QVERIFY(WriteFile(target.filePath("5003.JPG"), "the user's own"));
        FileOpenCount opens(source);
        // Confirms the counter really watches the source, so a count that sees no opens fails here
        // and not on the comparison.
        QVERIFY(opens.IsWatching());
        constexpr int kItems = 100;
        // Builds 100 copies of one item from the same source and name.
        const RecoveryOutcome outcome = RecoverInto(target.path(), QList<RecoveryItem>(kItems, {source, "5003.JPG"}));
        QCOMPARE(outcome.copied, kItems);
        QCOMPARE(opens.Opens(), kItems);
    }

    // Outcomes are built as {selected, copied, failures}. Two of two copied with no failures reads
    // as plain success. With 40 failures the message lists 15 of them and sums up the other 25.
    void EveryItemCopiedIsASuccessfulRecovery()
    {
        QCOMPARE(RecoveryMessage({2, 2, {}}), QString("Successful recovery."));
        RecoveryOutcome many{40, 0, {}};
        for (int i = 0; i < 40; ++i) {
            many.failures << QString("item%1 (x)").arg(i);
        }
        QVERIFY(RecoveryMessage(many).endsWith("... and 25 more."));
    }
};

// Generates main and the application the tree widget needs, then runs every private slot.
QTEST_MAIN(ScanPageRulesTest)
#include "ScanPageRulesTest.moc"
