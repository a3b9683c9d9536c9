/*
 * Checks that PlistStringText gives a string node's text only up to its first zero byte, and an
 * empty text for an integer node and for a null node.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <plist/plist.h>

#include "Corvane/Common/PlistText.h"

using Corvane::PlistStringText;

TEST(PlistTextTest, StringsEndAtTheirFirstZeroAndOtherNodesHaveNoText)
{
    plist_t parsed = nullptr;
    // The explicit length of 92 takes in the whole literal, embedded zero included. Built from the
    // pointer alone, the string would end after "a" and the XML would be cut off.
    const std::string xml("<plist><array><string>a\0b</string><string>whole</string><integer>5</integer></array></plist>",
                          92);
    plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &parsed);
    // Owns the parsed tree, so it is freed however the test leaves, including through the failing
    // ASSERT below.
    const std::unique_ptr<void, decltype(&plist_free)> root(parsed, &plist_free);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(PlistStringText(plist_array_get_item(parsed, 0)), "a");
    EXPECT_EQ(PlistStringText(plist_array_get_item(parsed, 1)), "whole");
    EXPECT_EQ(PlistStringText(plist_array_get_item(parsed, 2)), "");
    EXPECT_EQ(PlistStringText(nullptr), "");
}
