/*
 * Checks reading the Apple install information from a registry export that CORVANE_REGISTRY names:
 * the three install folders, the iTunes version, and the music folder found from the user's
 * documents folder. Each test writes its export and folders into a fresh temporary folder. A
 * successful read puts the install folders in front of PATH, and a failed one leaves PATH as it
 * was.
 */
#include "Corvane/Device/Apple/iTunesIntf/AppleInstallInfo.h"

#include "Corvane/Common/TextConvert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Corvane {
namespace {

namespace fs = std::filesystem;

// A registry export and the user's folders in a temporary folder of the test's own.
class InstallInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/corvane-install-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // Points the code under test at this test's own export, overwriting any earlier value.
        setenv("CORVANE_REGISTRY", (root_ / "registry.reg").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes the export with the three install folders, the documents folder and, unless
    // left out, the iTunes version.
    void WriteRegistry(const std::string& documents, bool withVersion = true) const
    {
        std::ofstream out(root_ / "registry.reg");
        out << "Windows Registry Editor Version 5.00\r\n\r\n"
            << "[HKEY_LOCAL_MACHINE\\Software\\Apple Inc.\\Apple Mobile Device Support]\r\n"
            << "\"InstallDir\"=\"" << Escaped(root_ / "Mobile Device Support/") << "\"\r\n"
            << "[HKEY_LOCAL_MACHINE\\Software\\Apple Inc.\\Apple Application Support]\r\n"
            << "\"InstallDir\"=\"" << Escaped(root_ / "Apple Application Support/") << "\"\r\n"
            << "[HKEY_LOCAL_MACHINE\\Software\\Apple Computer, Inc.\\iTunes]\r\n"
            << "\"InstallDir\"=\"" << Escaped(root_ / "iTunes/") << "\"\r\n";
        if (withVersion)
            out << "\"Version\"=\"12.9.5.7\"\r\n";
        out << "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\r\n"
            << "\"Personal\"=\"" << Escaped(root_ / documents) << "\"\r\n";
    }
    void MakeFolder(const std::string& relative) const { fs::create_directories(root_ / relative); }

    // Puts a backslash before each backslash and double quote, as string values in a registry
    // export need; a path with neither passes through unchanged.
    static std::string Escaped(const fs::path& path)
    {
        std::string text;
        for (char c : path.string()) {
            if (c == '\\' || c == '"')
                text += '\\';
            text += c;
        }
        return text;
    }

    fs::path root_;
};

struct MusicCase {
    const char* documents;
    const char* existingFolder; // relative to the root, or null
    bool found;
};

class InstallInfoMusic : public InstallInfo, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(InstallInfoMusic, FindsTheMusicFolderThroughEitherCandidate)
{
    WriteRegistry(GetParam().documents);
    if (GetParam().existingFolder)
        MakeFolder(GetParam().existingFolder);
    EXPECT_EQ(FindITunesMusicDir(), GetParam().found);
}

void PrintTo(const MusicCase& c, std::ostream* out)
{
    *out << c.documents << " with " << (c.existingFolder ? c.existingFolder : "nothing");
}

// The cases show two candidates: the documents path with "Documents" replaced so that it ends in
// Music/iTunes, and the documents path followed by My Music and iTunes.
INSTANTIATE_TEST_SUITE_P(Folders, InstallInfoMusic, ::testing::Values(
    MusicCase{"u/Documents", "u/Music/iTunes", true},
    // the "\My Music\iTunes" appended with backslashes still names the folder
    MusicCase{"u/Documents", "u/Documents/My Music/iTunes", true},
    MusicCase{"u/Documents", "u/Music", false},
    MusicCase{"u/Documents", nullptr, false},
    // without "Documents" only the second candidate is tried
    MusicCase{"Files", "Files/My Music/iTunes", true},
    MusicCase{"Files", "Music/iTunes", false},
    // the replacement is case-sensitive
    MusicCase{"u/documents", "u/Music/iTunes", false}));

TEST_F(InstallInfo, ReadsTheFoldersAndPutsThemInFrontOfPath)
{
    WriteRegistry("u/Documents");
    MakeFolder("u/Music/iTunes");
    // Longer than any fixed buffer: the old PATH must come through whole.
    const std::string oldPath = "/usr/bin:" + std::string(5000, 'p') + ":/bin";
    setenv("PATH", oldPath.c_str(), 1);

    ASSERT_TRUE(ReadAppleInstallInfo());
    EXPECT_EQ(WideToUtf8(AppleInstallInfo::mobileDeviceSupportDir), (root_ / "Mobile Device Support/").string());
    EXPECT_EQ(WideToUtf8(AppleInstallInfo::appSupportDir), (root_ / "Apple Application Support/").string());
    EXPECT_EQ(WideToUtf8(AppleInstallInfo::iTunesDir), (root_ / "iTunes/").string());
    // The three folders come first, joined with ';' in the order application support, mobile
    // device support, iTunes, and the old PATH follows whole after one more ';'.
    EXPECT_EQ(std::string(std::getenv("PATH")),
              (root_ / "Apple Application Support/").string() + ";" +
                  (root_ / "Mobile Device Support/").string() + ";" + (root_ / "iTunes/").string() +
                  ";" + oldPath);
}

TEST_F(InstallInfo, MissingVersionFailsAndLeavesPathAlone)
{
    WriteRegistry("u/Documents", false);
    MakeFolder("u/Music/iTunes");
    setenv("PATH", "/usr/bin", 1);
    EXPECT_FALSE(ReadAppleInstallInfo());
    // A missing version fails before PATH is touched.
    EXPECT_STREQ(std::getenv("PATH"), "/usr/bin");
}

TEST_F(InstallInfo, MissingMusicFolderFails)
{
    WriteRegistry("u/Documents");
    // No music folder exists under either candidate, so the read fails although the version is
    // present.
    EXPECT_FALSE(ReadAppleInstallInfo());
}

} // namespace
} // namespace Corvane
