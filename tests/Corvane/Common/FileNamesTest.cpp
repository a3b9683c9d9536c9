#include "Corvane/Common/FileNames.h"

#include "Corvane/Common/TextConvert.h"

#include <gtest/gtest.h>

#include <string>

using namespace Corvane;

namespace {

std::u16string Repeated(std::u16string_view part, std::size_t times)
{
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

} // namespace

TEST(SafeFileName, KeepsOnlyALastComponentThatNamesAFile)
{
    const struct {
        std::u16string name;
        std::u16string safe;
    } cases[] = {
        {u"IMG_0001.JPG", u"IMG_0001.JPG"},
        {u"../../etc/passwd", u"passwd"},
        {u"..\\..\\Windows\\evil.jpg", u"evil.jpg"},
        {u"/DCIM/100APPLE/IMG_0002.JPG", u"IMG_0002.JPG"},
        {u"..", u"_"},
        {u".", u"_"},
        {u"", u"_"},
        {u"DCIM/", u"_"},
        {u" . . ", u"_"},
        {u"C:photo.jpg", u"C_photo.jpg"},
        {u"a<b>c\"d|e?f*g.jpg", u"a_b_c_d_e_f_g.jpg"},
        {u"tab\there\x01.jpg", u"tab_here_.jpg"},
        {std::u16string(u"nul\0in", 6) + u".jpg", u"nul_in.jpg"},
        {u"del\x7F" u"c1\x85\x9F.jpg", u"del_c1__.jpg"},
        {u"trailing. . ", u"trailing"},
        {u"  leading.jpg", u"leading.jpg"},
        {u"Fotograf\u00EDa 1.jpg", u"Fotograf\u00EDa 1.jpg"},
        // Byte-order marks, whichever way round, are never passed on to be read as one.
        {u"\uFFFE\u2E00\u2E00\u2F00x", u"_\u2E00\u2E00\u2F00x"},
        {u"\uFEFFphoto.jpg", u"_photo.jpg"},
        // A character outside the basic plane is kept; half of one is not.
        {u"smile\U0001F600.jpg", u"smile\U0001F600.jpg"},
        {u"half\xD83D.jpg", u"half_.jpg"},
        {u"half\xDE00.jpg", u"half_.jpg"},
        // Names the system keeps for its devices, with any extension and in any letter case.
        {u"CON", u"_CON"},
        {u"con.jpg", u"_con.jpg"},
        {u"Aux.tar.gz", u"_Aux.tar.gz"},
        {u"NUL .txt", u"_NUL .txt"},
        {u"COM1.jpg", u"_COM1.jpg"},
        {u"lpt9", u"_lpt9"},
        {u"COM\u00B9.jpg", u"_COM\u00B9.jpg"},
        {u"CONSOLE.jpg", u"CONSOLE.jpg"},
        {u"COM10.jpg", u"COM10.jpg"},
        {u"my CON.jpg", u"my CON.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeFileName(c.name), c.safe) << WideToUtf8(c.name);
    }
}

TEST(SafeFileName, TakesTheCallersWordForANameWithNothingLeft)
{
    EXPECT_EQ(SafeFileName(u"..", u"Recovered item"), u"Recovered item");
    EXPECT_EQ(SafeFileName(u"a.jpg", u"Recovered item"), u"a.jpg");
}

TEST(SafeFileName, CutsAnOverlongNameAndKeepsItsExtension)
{
    const struct {
        std::u16string name;
        std::u16string safe;
    } cases[] = {
        // 255 bytes stay as they are.
        {Repeated(u"a", 251) + u".jpg", Repeated(u"a", 251) + u".jpg"},
        {Repeated(u"a", 252) + u".jpg", Repeated(u"a", 251) + u".jpg"},
        // Three bytes each: 83 of them and ".jpg" take 253 bytes, 84 would take 256.
        {Repeated(u"\u5199", 120) + u".jpg", Repeated(u"\u5199", 83) + u".jpg"},
        // Four bytes each, two units each: a pair is never cut in half.
        {Repeated(u"\U0001F600", 70) + u".png", Repeated(u"\U0001F600", 62) + u".png"},
        // No extension: the end of the name goes.
        {Repeated(u"b", 300), Repeated(u"b", 255)},
        // An "extension" longer than half the limit is no extension.
        {u"x." + Repeated(u"c", 300), u"x." + Repeated(u"c", 253)},
        // A cut that leaves blanks or dots at the end drops them too, down to nothing.
        {Repeated(u"d", 250) + Repeated(u" ", 10) + u"e", Repeated(u"d", 250)},
        {Repeated(u".", 200) + Repeated(u" ", 150) + u"e", u"_"},
        // A cut that leaves a device name leaves it with '_' in front.
        {u"CON" + Repeated(u" ", 300) + u"e", u"_CON"},
    };
    for (const auto& c : cases) {
        const std::u16string safe = SafeFileName(c.name);
        EXPECT_EQ(safe, c.safe) << WideToUtf8(c.name);
        EXPECT_LE(WideToUtf8(safe).size(), kMostFileNameBytes) << WideToUtf8(c.name);
    }
}

TEST(NumberedFileName, PutsTheNumberBeforeTheExtension)
{
    EXPECT_EQ(NumberedFileName(u"IMG_0001.JPG", 2), u"IMG_0001 (2).JPG");
    EXPECT_EQ(NumberedFileName(u"archive.tar.gz", 3), u"archive.tar (3).gz");
    EXPECT_EQ(NumberedFileName(u"README", 2), u"README (2)");
    EXPECT_EQ(NumberedFileName(u".hidden", 2), u".hidden (2)");
}

TEST(NumberedFileName, StaysWithinTheLimitByCuttingTheStem)
{
    const std::u16string longest = Repeated(u"a", 251) + u".jpg";
    EXPECT_EQ(NumberedFileName(longest, 4294967295U), Repeated(u"a", 238) + u" (4294967295).jpg");
    EXPECT_EQ(NumberedFileName(Repeated(u"\u5199", 85), 2), Repeated(u"\u5199", 83) + u" (2)");
}

TEST(JoinFileName, MarksANameBeforeAnExtensionOfItsOwn)
{
    const FileNameParts parts = SplitExtension(u"IMG_0003.PNG");
    EXPECT_EQ(parts.stem, u"IMG_0003");
    EXPECT_EQ(parts.extension, u".PNG");
    EXPECT_EQ(JoinFileName(parts.stem, u" (thumbnail)", u".JPG"), u"IMG_0003 (thumbnail).JPG");
    EXPECT_EQ(JoinFileName(Repeated(u"a", 300), u" (thumbnail)", u".JPG"),
              Repeated(u"a", 239) + u" (thumbnail).JPG");
}
