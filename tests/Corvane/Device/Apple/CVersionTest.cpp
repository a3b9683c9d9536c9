/*
 * Checks how CVersion::Parse reads dotted version text into four numbers. At least two numeric
 * parts are needed, parts past the fourth are ignored, text after a part's digits ends parsing,
 * and an oversized number is clamped to 2147483647. A failed parse leaves the version unchanged,
 * and a successful one sets only as many fields as it read.
 */
#include "Corvane/Device/Apple/CVersion.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Corvane {
namespace {

struct ParseCase {
    std::u16string text;
    bool parsed;
    CVersion expected;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << '"' << std::string(c.text.begin(), c.text.end()) << '"';
}

class CVersionParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CVersionParse, GivesTheExpectedFieldsOrLeavesTheVersionAlone)
{
    const ParseCase& c = GetParam();
    CVersion version;
    EXPECT_EQ(CVersion::Parse(version, c.text), c.parsed);
    // A default CVersion equals {} here, so each failing case shows that the version was left
    // untouched.
    EXPECT_EQ(version, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, CVersionParse, ::testing::Values(
    ParseCase{u"11.2.6", true, {11, 2, 6, 0}},
    ParseCase{u"10.3", true, {10, 3, 0, 0}},
    ParseCase{u"9", false, {}},
    ParseCase{u"", false, {}},
    ParseCase{u"10..1", false, {}},
    ParseCase{u".1.2", false, {}},
    ParseCase{u"10.3b", true, {10, 3, 0, 0}},
    ParseCase{u"10.", false, {}}, // only one part counts
    ParseCase{u"1.2.3.4.5", true, {1, 2, 3, 4}},
    ParseCase{u"99999999999.1", true, {2147483647, 1, 0, 0}},
    ParseCase{u"1a.2", false, {}},
    ParseCase{u"10.b", false, {}}));

TEST(CVersion, FailedParseKeepsEarlierValuesAndShortParseKeepsLaterFields)
{
    CVersion version{5, 6, 7, 8};
    EXPECT_FALSE(CVersion::Parse(version, u"10..1"));
    EXPECT_EQ(version, (CVersion{5, 6, 7, 8}));
    EXPECT_TRUE(CVersion::Parse(version, u"12.1"));
    EXPECT_EQ(version, (CVersion{12, 1, 7, 8}));
}

} // namespace
} // namespace Corvane
