// Measures a photo scan at the scale of real devices: a backup whose photo library holds ASSETS
// assets and whose manifest lists ENTRIES files (by default 100,000 and 200,000), made below the
// program folder where the engine looks for the device's backup, then scanned once through the
// scan driver as the program asks for it, then its parts once more alone: the manifest open, the
// library step and the serialising. The backup is that of an iOS 14.3 device (Manifest.db, whose
// rows hold binary keyed archives), or with --mbdb that of an iOS 9.3 device (Manifest.mbdb).
//
// With --shared-name it measures a hostile backup instead: a library of ROWS rows (by default
// 20,000) that all name one file, and COPIES copies (by default 20,000) of that file and of its
// library thumbnail, each in an application's domain of its own, so that every row matches every
// copy. Beside it, in the same run, it measures the same rows with distinct names, of which only
// the first has the copies, and prints the ratio of the two library steps.
//
// In the same run it measures the floor: what SQLite and the file system alone take to run the
// library query, read every manifest row with its record, and list the stored files. It prints
// each time, the ratio of the whole scan to the floor, and the peak memory.
//
// With --hostile N the Manifest.db also lists N files whose records are made to be costly to read
// (400 KB each, one long key shared by every entry of a dictionary), and the run also measures how
// long a stop issued halfway through a scan takes to end it. With --xml SHAPE those records are
// XML instead: "nested" (200,000 nested arrays, 3 MB), "keys" (one dictionary of 1,000,000 keys,
// 26 MB) or "dictionaries" (2,000,000 small dictionaries, 96 MB).
//
// With --ithmb MB it measures the thumbnail-cache extraction of a dense cache of MB megabytes
// instead: whole, and how long it takes to end after a stop (IthmbStopRun.h).
//
//   scan-benchmark [--mbdb | --hostile N [--xml SHAPE]] [ASSETS ENTRIES]
//   scan-benchmark --ithmb MB
//   scan-benchmark [--mbdb] --shared-name [ROWS COPIES]
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <sqlite3.h>

#include "Corvane/Device/Apple/iTunesIntf/AppleDllApis.h"
#include "Corvane/Operation/Apple/Backup/BackupManifest.h"
#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"
#include "Corvane/Operation/Scan/Records/RI_Photo.h"
#include "Corvane/Operation/Scan/ScanControl.h"
#include "Corvane/Operation/Scan/ScanPhotos.h"
#include "PlatformStandIns/BackupWriter/BackupFileId.h"
#include "tests/Corvane/Operation/Apple/Backup/HostileRecords.h"
#include "tests/Corvane/Operation/Scan/ManifestDbBackup.h"
#include "tests/Corvane/Operation/Scan/MbdbBackup.h"
#include "tests/Corvane/Operation/Scan/PhotoLibraryFile.h"
#include "tests/Corvane/Operation/Scan/ProgramFolderDevice.h"

#include "IthmbStopRun.h"

namespace {

namespace fs = std::filesystem;
using Corvane::ScanTests::kCameraRollDomain;
using Clock = std::chrono::steady_clock;

// Asset n lies in folder 100APPLE + n / 1000 under a name that repeats from folder to folder,
// as the camera names them.
std::string AssetFolder(int n)
{
    return "DCIM/" + std::to_string(100 + n / 1000) + "APPLE";
}

std::string AssetName(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.%s", n % 10000, n % 10 == 0 ? "MOV" : "JPG");
    return name;
}

// The library's rows and the backup's files (domain, relative path) besides the library.
struct BackupContent {
    std::vector<Corvane::ScanTests::LibraryRow> rows;
    std::vector<std::pair<std::string, std::string>> files;
};

// Every asset's full-size file, the thumbnails of most of them, and other files of the device
// up to the entry count, in an order that mixes them as a manifest does.
BackupContent DeviceLikeContent(int assets, int entries)
{
    BackupContent content;
    auto& files = content.files;
    for (int n = 0; n < assets; ++n) {
        Corvane::ScanTests::LibraryRow row;
        row.directory = AssetFolder(n);
        row.fileName = AssetName(n);
        row.kind = n % 10 == 0 ? 1 : 0;
        row.trashedState = n % 50 == 0 ? 1 : 0;
        row.uuid = "0A1B2C3D-4E5F-6071-8293-" + std::to_string(100000000000 + n);
        files.emplace_back(kCameraRollDomain, "Media/" + *row.directory + "/" + *row.fileName);
        content.rows.push_back(row);
    }
    // One photo in twenty has no stored thumbnail. Every video keeps its own: a video without one
    // runs ffmpeg (about 0.1 s each here), which would time the tool rather than the scan.
    for (int n = 0; n < assets && static_cast<int>(files.size()) < entries - 1; n += (n % 20 == 0) ? 2 : 1) {
        files.emplace_back(kCameraRollDomain,
                           "Media/PhotoData/Thumbnails/V2/" + AssetFolder(n) + "/" + AssetName(n) + "/5005.JPG");
    }
    for (int n = 0; static_cast<int>(files.size()) < entries - 1; ++n) {
        files.emplace_back("HomeDomain", "Library/Caches/com.example.cache/" + std::to_string(n) + ".plist");
    }
    return content;
}

// Rows of photos in one folder, all named as the first (sharedName) or each by its own number;
// copies of the first row's full-size file and thumbnail, one pair per application domain.
BackupContent NameCollisionContent(int rows, int copies, bool sharedName)
{
    const auto photoName = [](int n) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%06d.JPG", n);
        return std::string(name);
    };
    BackupContent content;
    for (int n = 0; n < rows; ++n) {
        Corvane::ScanTests::LibraryRow row;
        row.directory = AssetFolder(0);
        row.fileName = photoName(sharedName ? 0 : n);
        content.rows.push_back(row);
    }
    const std::string path = AssetFolder(0) + "/" + photoName(0);
    for (int n = 0; n < copies; ++n) {
        const std::string domain = "AppDomain-com.example.copy" + std::to_string(n);
        content.files.emplace_back(domain, "Media/" + path);
        content.files.emplace_back(domain, "Media/PhotoData/Thumbnails/V2/" + path + "/5005.JPG");
    }
    return content;
}

enum class HostileShape { SharedKey, XmlNested, XmlKeys, XmlDictionaries };

// A record of the shape, at the size that made it costly.
std::string HostileRecord(HostileShape shape)
{
    using namespace Corvane::BackupTests;
    switch (shape) {
    case HostileShape::XmlNested: return XmlNestedArrays(200000);
    case HostileShape::XmlKeys: return XmlDictionaryOfKeys(1000000);
    case HostileShape::XmlDictionaries: return XmlSmallDictionaries(2000000);
    default: return KeySharedByEveryEntry(100000, 100000);
    }
}

// The library (made in workDir first) and every file, mixed as a manifest mixes them, then `hostile`
// files with costly records of the shape (Manifest.db only).
template <typename Backup>
void WriteBackup(const fs::path& backupDir, const fs::path& workDir, BackupContent content, int hostile,
                 HostileShape shape)
{
    using namespace Corvane::ScanTests;
    std::shuffle(content.files.begin(), content.files.end(), std::mt19937(7));
    const fs::path library = workDir / "Photos.sqlite";
    WritePhotoLibrary(library, content.rows);
    Backup backup(backupDir);
    backup.AddFileFrom(kCameraRollDomain, kLibraryPath, library);
    for (const auto& [domain, path] : content.files) {
        backup.AddFile(domain, path, "");
    }
    if constexpr (std::is_same_v<Backup, ManifestDbBackup>) {
        const std::string record = hostile > 0 ? HostileRecord(shape) : std::string();
        for (int n = 0; n < hostile; ++n) {
            backup.AddFileWithRecord("HomeDomain", "Library/Preferences/costly-" + std::to_string(n) + ".plist", record);
        }
    }
    backup.WriteManifest();
}

// The manifest reader takes records that are not binary through CoreFoundation: the stand-in.
bool BindCoreFoundation()
{
    Corvane::g_hCoreFoundation = dlopen(COREFOUNDATION_STANDIN_PATH, RTLD_NOW);
    return Corvane::g_hCoreFoundation != nullptr && Corvane::BindCoreFoundationApis();
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double PeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Steps through every row of the query, touching each column's bytes; the rows read.
long ReadAllRows(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    long rows = 0;
    std::size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            sqlite3_column_blob(statement, column);
            bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    // The byte count keeps the reads from being left out.
    return bytes > 0 ? rows : 0;
}

long QueryFile(const fs::path& path, const char* sql)
{
    sqlite3* db = nullptr;
    const long rows = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK ? ReadAllRows(db, sql) : -1;
    sqlite3_close(db);
    return rows;
}

// The files of the backup folder and of its sub-folders, listed with their types.
long ListStoredFiles(const fs::path& backupDir)
{
    long files = 0;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(backupDir)) {
        files += item.is_regular_file() ? 1 : 0;
    }
    return files;
}

// The floor: the same reads through SQLite and the file system with nothing else done.
double MeasureFloor(Corvane::ScanTests::ProgramFolderDevice& device, bool manifestDb)
{
    Corvane::ScanPhotos scanner;
    scanner.pDevice = device.get();
    const std::string query = scanner.BuildLibraryQuery();
    const fs::path backupDir = device.BackupDir();
    const fs::path library = backupDir / StandIn::BackupFileId(Corvane::ScanTests::kCameraRollDomain,
                                                                         Corvane::ScanTests::kLibraryPath);
    const fs::path storedLibrary = manifestDb ? library.parent_path() / library.filename().string().substr(0, 2) / library.filename()
                                              : library;
    Clock::time_point start = Clock::now();
    const long assets = QueryFile(storedLibrary, query.c_str());
    const double librarySeconds = SecondsSince(start);
    start = Clock::now();
    long rows = 0;
    if (manifestDb) {
        rows = QueryFile(backupDir / "Manifest.db", "SELECT fileID, domain, relativePath, flags, file FROM Files");
    } else {
        std::ifstream mbdb(backupDir / "Manifest.mbdb", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(mbdb), std::istreambuf_iterator<char>()};
        rows = static_cast<long>(bytes.size());
    }
    const double manifestSeconds = SecondsSince(start);
    start = Clock::now();
    const long files = ListStoredFiles(backupDir);
    const double listSeconds = SecondsSince(start);
    const double floor = librarySeconds + manifestSeconds + listSeconds;
    std::printf("floor:             %8.3f s  (library query %.3f s, %ld rows; manifest read %.3f s, %ld %s; "
                "listing %.3f s, %ld files)\n",
                floor, librarySeconds, assets, manifestSeconds, rows, manifestDb ? "rows" : "bytes", listSeconds, files);
    return floor;
}

// The whole scan through the driver, as the program asks for photos after a backup; its time, or
// a negative one when it gave no buffer.
double RunWholeScan(Corvane::ScanTests::ProgramFolderDevice& device)
{
    Corvane::ScanControl control;
    Corvane::ScanClasses photos;
    photos.items[photos.count++] = Corvane::RI_CLASS_PHOTOS;
    Corvane::Flags_32Bits flags;
    flags.Set(Corvane::SCAN_FLAG_DEVICE_SWEEP);
    const Clock::time_point start = Clock::now();
    void* buffer = control.Scan(device.get(), flags, &photos);
    const double seconds = SecondsSince(start);
    const std::span<const std::uint8_t> content = Corvane::PersistentBufferContent(buffer);
    std::int32_t count = 0;
    if (content.size() >= sizeof count) {
        std::memcpy(&count, content.data(), sizeof count);
    }
    std::printf("whole scan:        %8.3f s  (%d records, %zu bytes)\n", seconds, count, content.size());
    std::printf("peak memory:       %8.1f MiB\n", PeakMemoryMiB());
    Corvane::FreePersistentBuffer(buffer);
    return buffer != nullptr ? seconds : -1;
}

// The completion of the stopped scan: when it came.
std::promise<Clock::time_point> g_stoppedScanEnd;

void OnStoppedScanDone(void* buffer)
{
    Corvane::FreePersistentBuffer(buffer);
    g_stoppedScanEnd.set_value(Clock::now());
}

// A scan of a fresh device object of the same backup (which reads the manifest again), stopped
// `after` seconds in: how long the stop takes to end it.
void RunStoppedScan(const Corvane::ScanTests::ProgramFolderDevice& device, double after)
{
    auto* fresh = new Corvane::AppleDevice(nullptr);
    fresh->info = device.get()->info;
    {
        Corvane::ScanControl control;
        Corvane::ScanClasses photos;
        photos.items[photos.count++] = Corvane::RI_CLASS_PHOTOS;
        Corvane::Flags_32Bits flags;
        flags.Set(Corvane::SCAN_FLAG_DEVICE_SWEEP);
        std::future<Clock::time_point> end = g_stoppedScanEnd.get_future();
        control.AsyncScan(fresh, flags, &photos, OnStoppedScanDone);
        std::this_thread::sleep_for(std::chrono::duration<double>(after));
        const Clock::time_point stop = Clock::now();
        control.Stop();
        std::printf("stop %.3f s in:    %8.3f s until the scan ended\n", after,
                    std::chrono::duration<double>(end.get() - stop).count());
    }
    fresh->Release();
}

// The manifest open alone, on a fresh reader of the same backup.
bool RunManifestOpen(const Corvane::ScanTests::ProgramFolderDevice& device)
{
    Corvane::BackupManifest manifest;
    const Clock::time_point start = Clock::now();
    const bool opened = manifest.Open(device.get()->info.productVersion, device.BackupDir().u16string() + u"/");
    std::printf("manifest open:     %8.3f s  (%zu entries)\n", SecondsSince(start), manifest.entries.size());
    return opened;
}

// Serialising the library step's records into one buffer, as the driver does at the end.
void RunSerialising(const std::vector<std::unique_ptr<Corvane::VozeradoInfoBase>>& results)
{
    const Clock::time_point start = Clock::now();
    void* buffer = Corvane::WriteVozeradoInfosBuffer(results);
    const double seconds = SecondsSince(start);
    std::printf("serialising:       %8.3f s  (%zu bytes)\n", seconds, Corvane::PersistentBufferContent(buffer).size());
    Corvane::FreePersistentBuffer(buffer);
}

// The library step alone, on the backup the whole scan opened: its time, or a negative one when
// the library was not read.
double RunLibraryStep(Corvane::ScanTests::ProgramFolderDevice& device, int assets)
{
    Corvane::ScanPhotos scanner;
    scanner.pDevice = device.get();
    scanner.pBackup = device.get()->GetBackupManifest();
    if (scanner.pBackup == nullptr) {
        std::fprintf(stderr, "the backup did not open\n");
        return -1;
    }
    const Clock::time_point start = Clock::now();
    const bool read = scanner.ReadPhotoLibrary();
    scanner.pDatabase.reset();
    const double seconds = SecondsSince(start);

    std::size_t withFile = 0;
    std::size_t withThumbnail = 0;
    for (const auto& record : scanner.results) {
        withFile += record->PathFile.empty() ? 0 : 1;
        withThumbnail += static_cast<const Corvane::RI_Photo&>(*record).ThumbPathFile.empty() ? 0 : 1;
    }
    std::printf("library read:      %s, %zu records of %d assets (%zu with full-size file, %zu with thumbnail)\n",
                read ? "yes" : "NO", scanner.results.size(), assets, withFile, withThumbnail);
    std::printf("manifest entries:  %zu\n", scanner.pBackup->entries.size());
    std::printf("library step:      %8.3f s  (%.0f rows/s)\n", seconds,
                static_cast<double>(scanner.results.size()) / seconds);
    RunSerialising(scanner.results);
    return read ? seconds : -1;
}

enum class Layout { DeviceLike, SharedName, DistinctNames };

// What one backup's scan took; the times are negative when the scan failed.
struct Measured {
    double whole = -1;
    double library = -1;
};

// Makes a backup of the layout with `rows` assets or rows and `count` files or copies, then
// measures the floor, the whole scan and its parts (and, with hostile records of the shape, a
// stopped scan).
Measured MakeAndMeasure(Layout layout, bool mbdb, int rows, int count, int hostile, HostileShape shape)
{
    Measured measured;
    std::string pattern = (fs::temp_directory_path() / "scan-benchmark-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return measured;
    }
    // Removes the backup and the device's work folder when it goes.
    Corvane::ScanTests::ProgramFolderDevice device{mbdb ? Corvane::CVersion{9, 3, 0, 0} : Corvane::CVersion{14, 3, 0, 0}};

    // The backup is made in a child process, so that the peak memory measured is the scan's.
    if (layout == Layout::DeviceLike)
        std::printf("making a backup (%s) of %d assets and %d files (%d with costly records)",
                    mbdb ? "Manifest.mbdb" : "Manifest.db", rows, count, hostile);
    else
        std::printf("making a backup (%s) of %d rows %s and %d copies of the first one's files",
                    mbdb ? "Manifest.mbdb" : "Manifest.db", rows,
                    layout == Layout::SharedName ? "sharing one name" : "of distinct names", count);
    std::printf(" in %s ...\n", device.BackupDir().c_str());
    std::fflush(stdout);
    const Clock::time_point makeStart = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        BackupContent content = layout == Layout::DeviceLike
                                    ? DeviceLikeContent(rows, count)
                                    : NameCollisionContent(rows, count, layout == Layout::SharedName);
        if (mbdb)
            WriteBackup<Corvane::ScanTests::MbdbBackup>(device.BackupDir(), pattern, std::move(content), 0, shape);
        else
            WriteBackup<Corvane::ScanTests::ManifestDbBackup>(device.BackupDir(), pattern, std::move(content), hostile,
                                                              shape);
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("made in %.1f s\n", SecondsSince(makeStart));

    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        // The floor goes first, so that the files are in the page cache for the scan as well.
        const double floor = MeasureFloor(device, !mbdb);
        measured.whole = RunWholeScan(device);
        if (measured.whole >= 0 && RunManifestOpen(device)) {
            measured.library = RunLibraryStep(device, rows);
        }
        std::printf("whole scan / floor: %7.2f\n", measured.whole / floor);
        if (measured.library >= 0 && hostile > 0) {
            RunStoppedScan(device, measured.whole / 2);
        }
    }
    std::error_code error;
    fs::remove_all(pattern, error);
    return measured;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--ithmb") == 0 && std::atoi(argv[2]) > 0)
        return RunIthmbStop(std::atoi(argv[2]));
    bool mbdb = false;
    bool knownOptions = true;
    int hostile = 0;
    HostileShape shape = HostileShape::SharedKey;
    Layout layout = Layout::DeviceLike;
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (std::strcmp(argv[arg], "--mbdb") == 0)
            mbdb = true;
        else if (std::strcmp(argv[arg], "--shared-name") == 0)
            layout = Layout::SharedName;
        else if (std::strcmp(argv[arg], "--hostile") == 0 && arg + 1 < argc)
            hostile = std::atoi(argv[++arg]);
        else if (std::strcmp(argv[arg], "--xml") == 0 && arg + 1 < argc) {
            const std::string name = argv[++arg];
            shape = name == "nested" ? HostileShape::XmlNested
                  : name == "keys"   ? HostileShape::XmlKeys
                  : name == "dictionaries" ? HostileShape::XmlDictionaries
                                           : HostileShape::SharedKey;
            knownOptions = knownOptions && shape != HostileShape::SharedKey;
        }
        else
            knownOptions = false;
    }
    const bool deviceLike = layout == Layout::DeviceLike;
    const bool sized = arg + 2 == argc;
    const int rows = sized ? std::atoi(argv[arg]) : (deviceLike ? 100000 : 20000);
    const int count = sized ? std::atoi(argv[arg + 1]) : (deviceLike ? 200000 : 20000);
    if (!knownOptions || (arg != argc && !sized) || rows <= 0 || count <= 0 || (deviceLike && count <= rows) ||
        hostile < 0 || (hostile > 0 && (mbdb || !deviceLike)) || (hostile == 0 && shape != HostileShape::SharedKey)) {
        std::fprintf(stderr, "usage: scan-benchmark [--mbdb | --hostile N [--xml nested|keys|dictionaries]] [ASSETS ENTRIES],"
                             " ENTRIES above ASSETS\n"
                             "       scan-benchmark [--mbdb] --shared-name [ROWS COPIES]\n"
                             "       scan-benchmark --ithmb MB\n");
        return 2;
    }
    if (!BindCoreFoundation()) {
        std::fprintf(stderr, "cannot bind the CoreFoundation stand-in: %s\n", dlerror());
        return 1;
    }
    if (deviceLike) {
        return MakeAndMeasure(layout, mbdb, rows, count, hostile, shape).library >= 0 ? 0 : 1;
    }
    const Measured shared = MakeAndMeasure(Layout::SharedName, mbdb, rows, count, 0, shape);
    std::printf("\n");
    const Measured distinct = MakeAndMeasure(Layout::DistinctNames, mbdb, rows, count, 0, shape);
    if (shared.library < 0 || distinct.library < 0) {
        return 1;
    }
    std::printf("\nlibrary step, shared name / distinct names: %7.2f\n", shared.library / distinct.library);
    std::printf("whole scan, shared name / distinct names:   %7.2f\n", shared.whole / distinct.whole);
    return 0;
}
