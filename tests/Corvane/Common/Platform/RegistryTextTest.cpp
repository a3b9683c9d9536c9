/*
 * Tests ReadRegistryText, which looks up a text value by hive, key and value name in a registry
 * export file. The file is the one named by CORVANE_REGISTRY, or registry.reg in the program
 * folder when that variable is unset. The fixture writes export text to a temporary file and
 * points the variable at it before each test.
 */
#include "Corvane/Common/Platform/RegistryText.h"

#include "Corvane/Common/LocalFolders.h"
#include "tests/Support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace Corvane {
namespace {

// The export mixes a byte-order mark, CR LF and bare LF line ends, escaped quotes and backslashes,
// a dword value, multi-byte text, an empty string, and the same key under two hives.
constexpr char kExport[] =
    "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Apple Inc.\\Apple Mobile Device Support]\r\n"
    "\"InstallDir\"=\"C:\\\\Program Files\\\\Common Files\\\\Apple\\\\Mobile Device Support\\\\\"\r\n"
    "\"Quoted \\\"Name\\\"\"=\"say \\\"hi\\\"\"\r\n"
    "\"Flags\"=dword:00000001\r\n"
    "\"Unicode\"=\"Z\xC3\xBCrich \xF0\x9F\x93\xB7\"\r\n"
    "\"Empty\"=\"\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Apple Inc.\\Apple Mobile Device Support]\r\n"
    "\"InstallDir\"=\"user copy\"\r\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
    "\"InstallDir\"=\"other\"\n";

class RegistryFile : public ::testing::Test {
protected:
    // setenv with overwrite 1 replaces any value left by an earlier test, and SetUp runs before
    // each test body.
    void SetUp() override { setenv("CORVANE_REGISTRY", path_.c_str(), 1); }
    // Written in binary mode so the bytes, line ends included, reach the file exactly as given.
    void Write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }

    TempFolder folder_;
    std::filesystem::path path_ = folder_.Path() / "registry.reg";
};

std::optional<std::u16string> ReadDeviceSupport(const std::u16string& key, const std::u16string& value)
{
    return ReadRegistryText(RegistryHive::LocalMachine, key, value);
}

const std::u16string kDeviceSupportKey = u"Software\\Apple Inc.\\Apple Mobile Device Support";

TEST_F(RegistryFile, ReadsTextValuesWithEscapesUnderTheRightHive)
{
    Write(kExport);
    // Doubled backslashes and escaped quotes are resolved, and the text comes back converted to
    // UTF-16.
    EXPECT_EQ(ReadDeviceSupport(kDeviceSupportKey, u"InstallDir"),
              u"C:\\Program Files\\Common Files\\Apple\\Mobile Device Support\\");
    EXPECT_EQ(ReadDeviceSupport(kDeviceSupportKey, u"Quoted \"Name\""), u"say \"hi\"");
    EXPECT_EQ(ReadDeviceSupport(kDeviceSupportKey, u"Unicode"), u"Z\u00FCrich \U0001F4F7");
    EXPECT_EQ(ReadDeviceSupport(kDeviceSupportKey, u"Empty"), u"");
    // The same key under the user hive yields its own value, so lookups never cross hives.
    EXPECT_EQ(ReadRegistryText(RegistryHive::CurrentUser, kDeviceSupportKey, u"InstallDir"), u"user copy");
}

TEST_F(RegistryFile, KeysAndValueNamesIgnoreCase)
{
    Write(kExport);
    EXPECT_EQ(ReadDeviceSupport(u"SOFTWARE\\apple inc.\\Apple Mobile Device SUPPORT", u"installdir"),
              ReadDeviceSupport(kDeviceSupportKey, u"InstallDir"));
}

TEST_F(RegistryFile, MissingKeysValuesAndOtherValueKindsFail)
{
    Write(kExport);
    // A value that is absent, a dword rather than a string, a parent key and a subkey all fail, so
    // a key must match exactly, not by prefix.
    EXPECT_FALSE(ReadDeviceSupport(kDeviceSupportKey, u"Version"));
    EXPECT_FALSE(ReadDeviceSupport(kDeviceSupportKey, u"Flags"));
    EXPECT_FALSE(ReadDeviceSupport(u"Software\\Apple Inc.", u"InstallDir"));
    EXPECT_FALSE(ReadDeviceSupport(u"Software\\Apple Inc.\\Apple Mobile Device Support\\Sub", u"InstallDir"));
}

TEST_F(RegistryFile, ValuesBeyond259UnitsFailLikeTheReadBuffer)
{
    const std::string fits(259, 'a');
    Write("[HKEY_LOCAL_MACHINE\\K]\n\"Fits\"=\"" + fits + "\"\n\"Long\"=\"" + fits + "b\"\n"
          // 258 units plus one character outside the basic plane, which takes two
          "\"Pair\"=\"" + std::string(258, 'a') + "\xF0\x9F\x93\xB7\"\n");
    // The limit counts UTF-16 units: 259 units fit, 260 fail, and 258 units plus a character that
    // takes two units makes 260 and fails too.
    EXPECT_EQ(ReadDeviceSupport(u"K", u"Fits"), std::u16string(259, u'a'));
    EXPECT_FALSE(ReadDeviceSupport(u"K", u"Long"));
    EXPECT_FALSE(ReadDeviceSupport(u"K", u"Pair"));
}

TEST_F(RegistryFile, MissingFileFails)
{
    // SetUp pointed the variable at a file that was never written.
    EXPECT_FALSE(ReadDeviceSupport(kDeviceSupportKey, u"InstallDir"));
}

TEST(RegistryDefaultFile, WithoutTheVariableTheProgramFoldersExportIsRead)
{
    // This test program has a folder of its own, so its registry.reg is seen by no other test.
    const std::string path = ToSystemPath(GetExeDir() + u"registry.reg");
    std::ofstream(path) << "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"from the program folder\"\n";
    // The variable is removed only after the file is written, so the lookup can only fall back to
    // the program folder.
    unsetenv("CORVANE_REGISTRY");
    EXPECT_EQ(ReadRegistryText(RegistryHive::LocalMachine, u"K", u"V"), u"from the program folder");
    // EXPECT_EQ does not return early, so the file is removed even when the check fails.
    std::remove(path.c_str());
}

} // namespace
} // namespace Corvane
