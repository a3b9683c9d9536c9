#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Corvane/Common/TextSort.h"

// Texts that share long beginnings, repeat, and are prefixes of one another, many enough to be
// sorted on several threads: the order is std::sort's.
TEST(TextSortTest, SortsAsAComparisonSortDoes)
{
    std::mt19937 random(11);
    std::vector<std::u16string> texts;
    const std::u16string stems[] = {u"/photodata/thumbnails/v2/dcim/", u"/dcim/", u"/", u"", u"/dcim/100apple/img_"};
    for (int i = 0; i < 200000; ++i) {
        std::u16string text = stems[random() % 5];
        for (auto length = random() % 6; length > 0; --length)
            text += static_cast<char16_t>(u'0' + random() % 4);
        if (random() % 50 == 0)
            text += static_cast<char16_t>(0xD800 + random() % 0x2800);
        texts.push_back(text);
    }
    std::vector<std::u16string> expected = texts;
    std::sort(expected.begin(), expected.end());
    Corvane::SortByText(texts.begin(), texts.end(), [](const std::u16string& text) { return std::u16string_view(text); });
    EXPECT_EQ(texts, expected);
}
