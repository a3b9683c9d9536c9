/*
 * Tests both sides of AppleMobileBackup's exchange with the backup tool. HandlePipeMessage parses
 * one property-list message, passes progress or an error to the GUI callbacks, records the outcome
 * in ThreadCtx::result and returns whether to keep reading. BuildBackupRequest and
 * BuildRestoreRequest produce XML requests from a ThreadCtx's udid and rootDir. The callbacks
 * report through g_seen, which each HandlePipeMessageTest sets in its constructor and clears in
 * its destructor. StartAMBackUp is checked only for refusing other modes.
 */
#include "Corvane/Operation/Apple/Backup/AppleMobileBackup.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Corvane::AppleMobileBackup;

namespace {

// What the program's callbacks saw; the callbacks are plain functions, so they record here.
struct Seen {
    // Every percentage handed to ShowProgress, in call order.
    std::vector<std::int32_t> percents;
    std::vector<std::string> messages;
    bool messageAnswerWasNull = true;
    // When empty, the preset continue answer is left untouched.
    std::optional<GuiCallback::GUI_RESULT> answer;  // written into each progress call
};
// Set only while a HandlePipeMessageTest exists. The callbacks dereference it without checking.
Seen* g_seen = nullptr;

void ShowProgress(GuiCallback::SHOW_PROGRESS_TYPE type, std::int32_t percent, GuiCallback::GUI_RESULT* answer)
{
    EXPECT_EQ(type, GuiCallback::SHOW_PROGRESS_BACKUP);
    // The answer arrives preset to continue, so a callback that leaves it alone lets reading go
    // on.
    EXPECT_EQ(*answer, GuiCallback::GUI_RESULT_CONTINUE);
    g_seen->percents.push_back(percent);
    if (g_seen->answer) {
        *answer = *g_seen->answer;
    }
}

void ShowMessage(GuiCallback::SHOW_MSGBOX_TYPE type, const char* text, GuiCallback::GUI_RESULT* answer)
{
    EXPECT_EQ(type, GuiCallback::SHOW_MSGBOX_ERROR);
    g_seen->messages.emplace_back(text);
    // Stays true only while every call so far has received a null answer pointer.
    g_seen->messageAnswerWasNull = g_seen->messageAnswerWasNull && answer == nullptr;
}

// Wraps key and value markup in an XML plist holding one dict. For example,
// Plist("<key>a</key><integer>1</integer>") is a dict with a = 1.
std::string Plist(const std::string& dictBody)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + dictBody + "</dict></plist>";
}

class HandlePipeMessageTest : public ::testing::Test {
protected:
    // Points g_seen at this test's record and installs both callbacks before any message is
    // handled.
    HandlePipeMessageTest()
    {
        g_seen = &seen_;
        callbacks_.pfnShowModelMsgBox = ShowMessage;
        callbacks_.pfnShowProgress = ShowProgress;
    }
    // Clears g_seen so no later callback writes into this test's destroyed record.
    ~HandlePipeMessageTest() override { g_seen = nullptr; }

    bool Handle(const std::string& message) { return backup_.HandlePipeMessage(ctx_, message); }

    Seen seen_;
    // Value-initialized, so any callback that is not set starts null. It must stay declared before
    // backup_, which is constructed from it.
    GUI_CALLBACKS callbacks_{};
    AppleMobileBackup backup_{callbacks_};
    // A fresh context's result is OPERATION_SUCCEEDED, and the tests treat that as the untouched
    // outcome.
    AppleMobileBackup::ThreadCtx ctx_;
};

TEST_F(HandlePipeMessageTest, ProgressIsPassedOnAndReadingGoesOn)
{
    EXPECT_TRUE(Handle(Plist("<key>AMSBackupPercentageKey</key><integer>42</integer>")));
    // Only the low 32 bits of the number count.
    EXPECT_TRUE(Handle(Plist("<key>AMSBackupPercentageKey</key><integer>4294967303</integer>")));
    // Not a number: 0 percent.
    EXPECT_TRUE(Handle(Plist("<key>AMSBackupPercentageKey</key><string>50</string>")));
    // With an error code beside it, the message is progress only.
    EXPECT_TRUE(Handle(Plist("<key>AMSBackupPercentageKey</key><integer>60</integer>"
                             "<key>errorCode</key><string>ignored</string>")));
    // The 7 is the low 32 bits of 4294967303 = 4294967296 + 7. Every message here counts as
    // progress, so no box is shown and the result stays succeeded.
    EXPECT_EQ(seen_.percents, (std::vector<std::int32_t>{42, 7, 0, 60}));
    EXPECT_TRUE(seen_.messages.empty());
    EXPECT_EQ(ctx_.result, EventCallback::OPERATION_SUCCEEDED);
}

TEST_F(HandlePipeMessageTest, AnyAnswerButContinueCancels)
{
    seen_.answer = GuiCallback::GUI_RESULT_ABORT;
    // Returns false to stop reading and records the cancellation.
    EXPECT_FALSE(Handle(Plist("<key>AMSBackupPercentageKey</key><integer>10</integer>")));
    EXPECT_EQ(ctx_.result, EventCallback::OPERATION_CANCELLED);
}

TEST_F(HandlePipeMessageTest, ProgressWithoutAProgressCallbackEndsTheConversation)
{
    callbacks_.pfnShowProgress = nullptr;
    // Reading stops, but the result stays succeeded rather than failed or cancelled.
    EXPECT_FALSE(Handle(Plist("<key>AMSBackupPercentageKey</key><integer>10</integer>")));
    EXPECT_EQ(ctx_.result, EventCallback::OPERATION_SUCCEEDED);
}

TEST_F(HandlePipeMessageTest, AnErrorCodeGoesToTheMessageBoxAndFails)
{
    struct Case {
        std::string value;
        std::string shown;
    };
    // An error code without words of its own is told as the plain reason, never as an empty box.
    const std::string plainReason = "The backup could not be finished.";
    // Only a string with visible text is shown as is, with its XML entity decoded. Integers,
    // dicts, booleans and empty or blank strings all show plainReason. The lengths 20 and 19 keep
    // the embedded zero, and the text after it, inside the std::string.
    for (const auto& [value, shown] : {Case{"<string>Device &amp; host disagree</string>", "Device & host disagree"},
                                       Case{"<integer>-402653052</integer>", plainReason},
                                       Case{"<dict><key>code</key><integer>-35</integer></dict>", plainReason},
                                       Case{"<string></string>", plainReason},
                                       Case{"<string> \t </string>", plainReason},
                                       Case{"<true/>", plainReason},
                                       // A zero character ends the text shown.
                                       Case{std::string("<string>a\0b</string>", 20), "a"},
                                       Case{std::string("<string>\0b</string>", 19), plainReason}}) {
        // Reset before each case so one case's message and result do not carry into the next.
        seen_.messages.clear();
        ctx_.result = EventCallback::OPERATION_SUCCEEDED;
        EXPECT_FALSE(Handle(Plist("<key>errorCode</key>" + value)));
        EXPECT_EQ(seen_.messages, std::vector<std::string>{shown}) << value;
        EXPECT_EQ(ctx_.result, EventCallback::OPERATION_FAILED);
    }
    // Every error box got a null answer pointer, so nothing the box returns can change the
    // outcome.
    EXPECT_TRUE(seen_.messageAnswerWasNull);

    // With no message box callback, an error still fails the operation, just without showing
    // anything.
    callbacks_.pfnShowModelMsgBox = nullptr;
    ctx_.result = EventCallback::OPERATION_SUCCEEDED;
    EXPECT_FALSE(Handle(Plist("<key>errorCode</key><string>unseen</string>")));
    EXPECT_EQ(ctx_.result, EventCallback::OPERATION_FAILED);
}

TEST_F(HandlePipeMessageTest, EverythingElseEndsTheConversationAsItStands)
{
    // A binary plist holding a valid progress entry. The handler rejects this form just like the
    // malformed texts below.
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "AMSBackupPercentageKey", plist_new_uint(5));
    char* binary = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(dict, &binary, &length);
    const std::string binaryMessage(binary, length);
    std::free(binary);
    plist_free(dict);

    // A result message, an empty dict, an array root, non-plist text and truncated XML each return
    // false without reaching any callback.
    for (const std::string& message : {Plist("<key>AMSBackupResultKey</key><string>Completed</string>"),
                                       Plist(""),
                                       std::string("<?xml version=\"1.0\"?><plist><array><integer>1</integer></array></plist>"),
                                       std::string("not a property list <<<&&&"),
                                       std::string("<plist><dict><key>AMSBackupPercentageKey</key>"),
                                       binaryMessage}) {
        EXPECT_FALSE(Handle(message)) << message;
    }
    EXPECT_TRUE(seen_.percents.empty());
    EXPECT_TRUE(seen_.messages.empty());
    // None of these messages changes the stored result.
    EXPECT_EQ(ctx_.result, EventCallback::OPERATION_SUCCEEDED);
}

// The requests, read back by a property-list parser as the tool reads them.
const std::string kRequestHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"
    "<plist version=\"1.0\"><dict>";

// Builds requests from ctx_ and parses them back with libplist, so the checks see the values a
// reader gets and not just the text.
class RequestTest : public ::testing::Test {
protected:
    // Frees a parsed plist root with plist_free when an Owned goes out of scope.
    struct PlistFree {
        void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
    };
    using Owned = std::unique_ptr<void, PlistFree>;

    static Owned Parse(const std::string& xml)
    {
        plist_t root = nullptr;
        // root starts null and stays null if parsing fails, which gives an empty Owned that
        // ASSERT_TRUE(root) rejects.
        plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &root);
        return Owned(root);
    }

    // Returns a string node's text. When the node is absent or not a string, it flags a failure
    // and returns an empty string. The copy libplist allocates is released with free, which does
    // nothing on null.
    static std::string Text(plist_t node)
    {
        EXPECT_TRUE(node != nullptr && plist_get_node_type(node) == PLIST_STRING);
        char* value = nullptr;
        if (node != nullptr) {
            plist_get_string_val(node, &value);
        }
        std::string text = value != nullptr ? value : "";
        std::free(value);
        return text;
    }

    AppleMobileBackup::ThreadCtx ctx_;
};

TEST_F(RequestTest, TheBackupRequestIsTheFixedTextWithTheDeviceAndFolder)
{
    ctx_.udid = "0123abcd";
    ctx_.rootDir = "/home/u/Backup/";
    // Here the device identifier is fixed at "-1", the target is udid, and RootDirectory sits
    // under AMSBackupApplicationsKey. The signature lists the three keys in the order they follow.
    EXPECT_EQ(AppleMobileBackup::BuildBackupRequest(ctx_),
              kRequestHead +
              "<key>AMSRequestKey</key><string>AMSBackupRequest</string>"
              "<key>AMSMessageSignatureKey</key><array>"
              "<string>AMSDeviceIdentifierKey</string><string>AMSTargetIdentifierKey</string>"
              "<string>AMSBackupApplicationsKey</string></array>"
              "<key>AMSDeviceIdentifierKey</key><string>-1</string>"
              "<key>AMSTargetIdentifierKey</key><string>0123abcd</string>"
              "<key>AMSBackupApplicationsKey</key><dict><key>RootDirectory</key><string>/home/u/Backup/</string></dict>"
              "</dict></plist>");
}

TEST_F(RequestTest, TheRestoreRequestNamesTheDeviceTwiceAndItsOptions)
{
    ctx_.udid = "0123abcd";
    ctx_.rootDir = "/r/";
    // udid is both the target and the source. The options dict holds seven flags followed by
    // RootDirectory, and the signature names the four keys that follow it.
    EXPECT_EQ(AppleMobileBackup::BuildRestoreRequest(ctx_),
              kRequestHead +
              "<key>AMSRequestKey</key><string>AMSRestoreWithApplicationsRequest</string>"
              "<key>AMSMessageSignatureKey</key><array>"
              "<string>AMSDeviceIdentifierKey</string><string>AMSTargetIdentifierKey</string>"
              "<string>AMSSourceTargetIdentifierKey</string><string>AMSRestoreRestoreOptionsKey</string></array>"
              "<key>AMSDeviceIdentifierKey</key><string>-1</string>"
              "<key>AMSTargetIdentifierKey</key><string>0123abcd</string>"
              "<key>AMSSourceTargetIdentifierKey</key><string>0123abcd</string>"
              "<key>AMSRestoreRestoreOptionsKey</key><dict>"
              "<key>NotifySpringBoard</key><true/><key>RestorePreserveSettings</key><true/>"
              "<key>RestoreDontCopyBackup</key><true/><key>RestorePreserveCameraRoll</key><false/>"
              "<key>ShouldPerformSplitRestore</key><false/><key>ShouldPreserveSettingsAfterRestore</key><false/>"
              "<key>VerifyDigests</key><false/><key>RootDirectory</key><string>/r/</string></dict>"
              "</dict></plist>");
    // Parsing the same text confirms that it is well-formed and that each value reads back, not
    // only that the strings match.
    const Owned root = Parse(AppleMobileBackup::BuildRestoreRequest(ctx_));
    ASSERT_TRUE(root);
    EXPECT_EQ(Text(plist_dict_get_item(root.get(), "AMSRequestKey")), "AMSRestoreWithApplicationsRequest");
    EXPECT_EQ(Text(plist_dict_get_item(root.get(), "AMSTargetIdentifierKey")), "0123abcd");
    EXPECT_EQ(Text(plist_dict_get_item(root.get(), "AMSSourceTargetIdentifierKey")), "0123abcd");
    const plist_t signature = plist_dict_get_item(root.get(), "AMSMessageSignatureKey");
    ASSERT_EQ(plist_array_get_size(signature), 4u);
    EXPECT_EQ(Text(plist_array_get_item(signature, 3)), "AMSRestoreRestoreOptionsKey");
    const plist_t options = plist_dict_get_item(root.get(), "AMSRestoreRestoreOptionsKey");
    EXPECT_EQ(Text(plist_dict_get_item(options, "RootDirectory")), "/r/");
    // Each flag must read back as the boolean given in the expected text above.
    for (const auto& [key, expected] : {std::pair{"NotifySpringBoard", true}, {"RestorePreserveSettings", true},
                                        {"RestoreDontCopyBackup", true}, {"RestorePreserveCameraRoll", false},
                                        {"ShouldPerformSplitRestore", false},
                                        {"ShouldPreserveSettingsAfterRestore", false}, {"VerifyDigests", false}}) {
        std::uint8_t value = 2;
        plist_get_bool_val(plist_dict_get_item(options, key), &value);
        EXPECT_EQ(value != 0, expected) << key;
    }
}

TEST_F(RequestTest, MarkupInTheDeviceOrFolderArrivesAsTextNotAsMarkup)
{
    // Both values contain plist markup and XML special characters, so only correctly escaped
    // output parses back to the same text.
    ctx_.udid = "id</string><key>x</key><string>";
    ctx_.rootDir = "/home/u/Tom & Jerry's <\"Backup\">/";
    for (const auto& request : {AppleMobileBackup::BuildBackupRequest(ctx_), AppleMobileBackup::BuildRestoreRequest(ctx_)}) {
        const Owned root = Parse(request);
        ASSERT_TRUE(root) << request;
        EXPECT_EQ(Text(plist_dict_get_item(root.get(), "AMSTargetIdentifierKey")), ctx_.udid);
        // A top-level "x" would exist only if the udid's markup had closed the string element and
        // opened a new key.
        EXPECT_EQ(plist_dict_get_item(root.get(), "x"), nullptr);
        // The backup request keeps RootDirectory under AMSBackupApplicationsKey and the restore
        // request keeps it under AMSRestoreRestoreOptionsKey, so whichever one exists is used.
        const plist_t options = plist_dict_get_item(root.get(), "AMSBackupApplicationsKey")
                                    ? plist_dict_get_item(root.get(), "AMSBackupApplicationsKey")
                                    : plist_dict_get_item(root.get(), "AMSRestoreRestoreOptionsKey");
        EXPECT_EQ(Text(plist_dict_get_item(options, "RootDirectory")), ctx_.rootDir);
    }
}

// Modes 2 and -1 are refused, so StartAMBackUp returns false for both.
TEST(AppleMobileBackupTest, OnlyTheBackupAndRestoreModesStart)
{
    GUI_CALLBACKS callbacks{};
    AppleMobileBackup backup(callbacks);
    EXPECT_FALSE(backup.StartAMBackUp("0123abcd", "/tmp/", 2));
    EXPECT_FALSE(backup.StartAMBackUp("0123abcd", "/tmp/", -1));
}

} // namespace
