/*
 * Tests the install lookup against a simulated install folder, whose constructor sets
 * CORVANE_REGISTRY. ReadAppleInstallInfo needs the three folders, the iTunes version and a music
 * folder, and only on success puts the Apple folders in front of PATH. FindITunesMusicDir reports
 * whether a music folder exists. Each test writes the registry file, and any folders it needs,
 * before calling the lookup.
 */
#include "Corvane/Device/Apple/iTunesIntf/AppleInstallInfo.h"

#include "Corvane/Common/TextConvert.h"
#include "AppleInstallFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Corvane {
namespace {

class InstallInfo : public ::testing::Test {
protected:
    // A fresh temporary install folder for each test, so registry files never carry over from one
    // test to the next.
    AppleInstallFolder install_;
};

struct MusicCase {
    const char* documents;
    const char* existingFolder; // relative to the root, or null
    bool found;
};

class InstallInfoMusic : public InstallInfo, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(InstallInfoMusic, FindsTheMusicFolderThroughEitherCandidate)
{
    install_.WriteRegistry(GetParam().documents);
    if (GetParam().existingFolder)
        install_.MakeFolder(GetParam().existingFolder);
    EXPECT_EQ(FindITunesMusicDir(), GetParam().found);
}

void PrintTo(const MusicCase& c, std::ostream* out)
{
    *out << c.documents << " with " << (c.existingFolder ? c.existingFolder : "nothing");
}

// With documents at "u/Documents", the two candidates are "u/Music/iTunes", made by replacing
// "Documents" with "Music", and "u/Documents/My Music/iTunes".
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
    install_.WriteRegistry("u/Documents");
    install_.MakeFolder("u/Music/iTunes");
    // Longer than any fixed buffer: the old PATH must come through whole.
    const std::string oldPath = "/usr/bin:" + std::string(5000, 'p') + ":/bin";
    setenv("PATH", oldPath.c_str(), 1);

    ASSERT_TRUE(ReadAppleInstallInfo());
    EXPECT_EQ(WideToUtf8(AppleInstallInfo::mobileDeviceSupportDir), install_.MobileDeviceSupportDir());
    EXPECT_EQ(WideToUtf8(AppleInstallInfo::appSupportDir), install_.AppSupportDir());
    EXPECT_EQ(WideToUtf8(AppleInstallInfo::iTunesDir), install_.ITunesDir());
    // The order is application support, mobile device support, iTunes, then the old PATH, all
    // joined by semicolons.
    EXPECT_EQ(std::string(std::getenv("PATH")), install_.AppSupportDir() + ";" + install_.MobileDeviceSupportDir() +
                                                    ";" + install_.ITunesDir() + ";" + oldPath);
}

TEST_F(InstallInfo, MissingVersionFailsAndLeavesPathAlone)
{
    install_.WriteRegistry("u/Documents", false);
    install_.MakeFolder("u/Music/iTunes");
    setenv("PATH", "/usr/bin", 1);
    EXPECT_FALSE(ReadAppleInstallInfo());
    EXPECT_STREQ(std::getenv("PATH"), "/usr/bin");
}

TEST_F(InstallInfo, MissingMusicFolderFails)
{
    install_.WriteRegistry("u/Documents");
    // The version is present here, so the failure comes only from the absent music folder.
    EXPECT_FALSE(ReadAppleInstallInfo());
}

} // namespace
} // namespace Corvane
