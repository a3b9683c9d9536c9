// How the backup worker takes the tool's messages.
#include "Corvane/Operation/Apple/Backup/AppleMobileBackup.h"

#include "Corvane/Api/GuiCallbackSlot.h"
#include "Corvane/Common/PlistOwner.h"
#include "Corvane/Common/PlistText.h"
#include "Corvane/Common/TextHelpers.h"

#include <plist/plist.h>

#include <string>

namespace Corvane {

namespace {

// Only XML property lists are taken: anything else (binary lists included) gives nothing.
PlistOwner ParseXmlDictionary(const std::string& message)
{
    plist_t root = nullptr;
    plist_from_xml(message.data(), static_cast<std::uint32_t>(message.size()), &root);
    PlistOwner owner(root);
    if (!root || plist_get_node_type(root) != PLIST_DICT || plist_dict_get_size(root) == 0) {
        return nullptr;
    }
    return owner;
}

// The low 32 bits of an integer value; 0 for a value of another type.
std::int32_t PercentValue(plist_t node)
{
    if (plist_get_node_type(node) != PLIST_UINT) {
        return 0;
    }
    std::uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

} // namespace

bool AppleMobileBackup::HandlePipeMessage(ThreadCtx& ctx, const std::string& message) const
{
    // The length is bounded by the pipe, far below what the parser's 32-bit length can hold.
    if (message.size() > NamedPipe::kMaxMessageLength) {
        return false;
    }
    const PlistOwner root = ParseXmlDictionary(message);
    if (!root) {
        return false;
    }
    if (const plist_t percent = plist_dict_get_item(root.get(), "AMSBackupPercentageKey")) {
        const auto showProgress = LoadSlot(callbacks_.pfnShowProgress);
        if (showProgress == nullptr) {
            return false;
        }
        GuiCallback::GUI_RESULT answer = GuiCallback::GUI_RESULT_CONTINUE;
        showProgress(GuiCallback::SHOW_PROGRESS_BACKUP, PercentValue(percent), &answer);
        if (answer != GuiCallback::GUI_RESULT_CONTINUE) {
            ctx.result = EventCallback::OPERATION_CANCELLED;
            return false;
        }
        return true;
    }
    if (const plist_t error = plist_dict_get_item(root.get(), "errorCode")) {
        // Text that holds a zero character is shown up to it. An error without words of its own
        // (a number, a dictionary, blank text) would be an empty box: the plain reason stands in.
        const std::string text(PlistStringText(error));
        ShowMessage(callbacks_, GuiCallback::SHOW_MSGBOX_ERROR, TrimA(text).empty() ? kBackupUnfinishedReason : text.c_str());
        ctx.result = EventCallback::OPERATION_FAILED;
        return false;
    }
    // Any other dictionary is the tool's closing message.
    return false;
}

} // namespace Corvane
