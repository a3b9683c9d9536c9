/*
 * Tests the path text helpers on both the UTF-16 and the narrow UTF-8 forms, using one shared
 * table of ASCII cases so the two forms must agree. The narrow form gets extra cases for malformed
 * byte sequences. Further tests cover splitting a path into name, folder and extension, and the
 * device path forms that trim blanks and end folders in '/'.
 */
#include "Corvane/Common/PathHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using namespace Corvane;

// Widens one byte into one unit, which is right only for the ASCII text used here.
std::u16string Wide(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

struct NormalizeCase {
    std::string path;
    std::string expected;
};

// Backslashes become slashes, repeated separators merge, and blank or '.' components drop. A '..'
// cancels the name before it but never the first component of a path that does not start with '/';
// for example "a/b/../../c" keeps "a/../c", while "C:\\a\\b\\..\\..\\c" gives "C:/c". A trailing
// '.' or '..' is kept, and a NUL ends the path.
const NormalizeCase asciiNormalizeCases[] = {
    {"C:\\Users\\me\\app.exe", "C:/Users/me/app.exe"},
    {"a/./b", "a/b"},
    {"a/b/../c", "a/c"},
    {"C:\\a\\b\\..\\..\\c", "C:/c"},
    {"/a/b/c/../../../d", "/d"},
    {"/../b", "/../b"},
    {"a/../b", "a/../b"},
    {"a/b/../../c", "a/../c"},
    {"a//b", "a/b"},
    {"//server/share/x", "/server/share/x"},
    {"a\\b\\", "a/b/"},
    {"a/b/.", "a/b/."},
    {"a/b/..", "a/b/.."},
    {"a/.../b", "a/.../b"},
    {"a/.x/b", "a/.x/b"},
    {"a/..b/c", "a/..b/c"},
    {"  /a", "/a"},
    {"a/ /b", "a/b"},
    {"a/ . /b", "a/b"},
    {"a/b/ .. /c", "a/c"},
    {"/ .. /c", "/../c"},
    {"a /b", "a /b"},
    {"/", "/"},
    {"", ""},
    {"./a", "a"},
    {"../a", "../a"},
    {"C:/..", "C:/.."},
    {"a/b\0/c"s, "a/b"},
};

TEST(PathHelpers, NormalizePathW)
{
    for (const auto& c : asciiNormalizeCases) {
        EXPECT_EQ(NormalizePathW(Wide(c.path)), Wide(c.expected)) << c.path;
    }
    EXPECT_EQ(NormalizePathW(u"\u00E9\\\U0001F600/./x"), u"\u00E9/\U0001F600/x");
}

TEST(PathHelpers, NormalizePathA)
{
    for (const auto& c : asciiNormalizeCases) {
        EXPECT_EQ(NormalizePathA(c.path), c.expected) << c.path;
    }
    const NormalizeCase byteCases[] = {
        {"\x80", "\xC2\x80"},                    // a stray byte is its own character
        {"\xE2" "AB", "\xE2\x81\x82"},           // the two letters are taken as continuation bytes
        {"a\xC0\xAF" "b", "a/b"},                // an overlong '/' is a separator
        {"a\xC0\x80" "b", "a"},                  // an overlong NUL ends the path
        {"a/\xF1", "a/\xF1\x80\x80\x80"},        // missing continuation bytes count as 0
        {"x/\xC3\xA9t\xC3\xA9/../y", "x/y"},
    };
    for (const auto& c : byteCases) {
        EXPECT_EQ(NormalizePathA(c.path), c.expected) << c.path;
    }
    // Every stray byte doubles: the output must hold twice the input.
    const std::string strays(5000, '\xFF');
    std::string doubled;
    for (std::size_t i = 0; i < strays.size(); ++i) {
        doubled += "\xC3\xBF";
    }
    // 5000 input bytes must come out as 10000, so the output must have room for twice the input.
    EXPECT_EQ(NormalizePathA(strays), doubled);
}

TEST(PathHelpers, FileNameAndFolderPart)
{
    struct Case {
        std::string path;
        std::string name;
        std::string dir;
    } const cases[] = {
        {"a/b/", "", "a/b/"},
        {"name", "name", ""},
        {"file", "file", ""},
        {"C:/x/y.txt", "y.txt", "C:/x/"},
        {"C:\\x\\y.txt", "y.txt", "C:\\x\\"},
        {"/DCIM\\100APPLE/IMG_0001.JPG", "IMG_0001.JPG", "/DCIM\\100APPLE/"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFileNameA(c.path), c.name) << c.path;
        EXPECT_EQ(GetFileNameW(Wide(c.path)), Wide(c.name)) << c.path;
        // The file name is whatever follows the last separator of either kind. The folder part
        // keeps everything up to and including that separator, in the form it was given, and is
        // empty when there is no separator.
        EXPECT_EQ(GetDirPartW(Wide(c.path)), Wide(c.dir)) << c.path;
    }
    // The narrow form reads whole characters: continuation bytes never stop the walk, and an
    // overlong '/' is a separator.
    EXPECT_EQ(GetFileNameA("d\xC3\xA9/f\xC3\xAF"), "f\xC3\xAF");
    EXPECT_EQ(GetFileNameA("dir\xC0\xAFname"), "name");
    EXPECT_EQ(GetFileNameW(u"d\u00E9/\U0001F600.jpg"), u"\U0001F600.jpg");
}

TEST(PathHelpers, GetFileExtA)
{
    struct Case {
        std::string path;
        std::string ext;
    } const cases[] = {
        {"IMG_0001.JPG", "JPG"},
        {"a/b.tar.gz", "gz"},
        {"old.dir/file", "dir/file"},
        {"file.", ""},
        {"file", ""},
    };
    // The extension is everything after the last dot anywhere in the path, so "old.dir/file" gives
    // "dir/file" and a trailing dot gives "".
    for (const auto& c : cases) {
        EXPECT_EQ(GetFileExtA(c.path), c.ext) << c.path;
    }
}

TEST(PathHelpers, AfcPaths)
{
    // Blanks and line breaks around the path are trimmed and doubled slashes merge. The directory
    // forms add a trailing '/', turn an empty path into "/", and the wide form also turns
    // backslashes into slashes and drops '.'.
    EXPECT_EQ(NormalizeAFCPath("  /DCIM//100APPLE/ \r\n"), "/DCIM/100APPLE/");
    EXPECT_EQ(MakeAFCDirPath(" /DCIM/100APPLE "), "/DCIM/100APPLE/");
    EXPECT_EQ(MakeAFCDirPath("/DCIM/"), "/DCIM/");
    EXPECT_EQ(MakeAFCDirPath(""), "/");
    EXPECT_EQ(MakeAFCDirPathW(u"\tC:\\work\\tmp"), u"C:/work/tmp/");
    EXPECT_EQ(MakeAFCDirPathW(u"/tmp/x/./"), u"/tmp/x/");
}

} // namespace
