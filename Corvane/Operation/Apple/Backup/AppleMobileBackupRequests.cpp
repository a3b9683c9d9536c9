// The requests the backup worker sends to the tool.
#include "Corvane/Operation/Apple/Backup/AppleMobileBackup.h"

#include "Corvane/Common/XmlText.h"

namespace Corvane {

namespace {

// Both requests open one outer dictionary with this head. Each builder then appends its request
// kind as the AMSRequestKey string.
constexpr char kRequestHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"
    "<plist version=\"1.0\">"
    "<dict>"
    "<key>AMSRequestKey</key>";

// Opens the AMSMessageSignatureKey array with the two identifier keys both requests carry. Each
// builder adds the names of its own further keys and closes the array itself.
constexpr char kSignatureHead[] =
    "<key>AMSMessageSignatureKey</key>"
    "<array>"
    "<string>AMSDeviceIdentifierKey</string>"
    "<string>AMSTargetIdentifierKey</string>";

// Closes two dictionaries: first the inner one each builder opens last (AMSBackupApplicationsKey
// or AMSRestoreRestoreOptionsKey), then the outer request dictionary.
constexpr char kRequestTail[] = "</dict></dict></plist>";

// The caller's text passes through EscapeXmlText before it is wrapped, so a udid or folder is
// never placed into the XML raw.
std::string StringElement(const std::string& text)
{
    return "<string>" + EscapeXmlText(text) + "</string>";
}

} // namespace

// The device identifier is the fixed string "-1" and the target is the udid. RootDirectory is the
// only entry of the inner dictionary that kRequestTail closes.
std::string AppleMobileBackup::BuildBackupRequest(const ThreadCtx& ctx)
{
    return std::string(kRequestHead) + "<string>AMSBackupRequest</string>" + kSignatureHead +
           "<string>AMSBackupApplicationsKey</string>"
           "</array>"
           "<key>AMSDeviceIdentifierKey</key><string>-1</string>"
           "<key>AMSTargetIdentifierKey</key>" +
           StringElement(ctx.udid) +
           "<key>AMSBackupApplicationsKey</key>"
           "<dict>"
           "<key>RootDirectory</key>" +
           StringElement(ctx.rootDir) + kRequestTail;
}

// Names the same udid as both the target and the source target. The restore options are fixed
// booleans, with RootDirectory added last before the tail.
std::string AppleMobileBackup::BuildRestoreRequest(const ThreadCtx& ctx)
{
    return std::string(kRequestHead) + "<string>AMSRestoreWithApplicationsRequest</string>" + kSignatureHead +
           "<string>AMSSourceTargetIdentifierKey</string>"
           "<string>AMSRestoreRestoreOptionsKey</string>"
           "</array>"
           "<key>AMSDeviceIdentifierKey</key><string>-1</string>"
           "<key>AMSTargetIdentifierKey</key>" +
           StringElement(ctx.udid) + "<key>AMSSourceTargetIdentifierKey</key>" + StringElement(ctx.udid) +
           "<key>AMSRestoreRestoreOptionsKey</key>"
           "<dict>"
           "<key>NotifySpringBoard</key><true/>"
           "<key>RestorePreserveSettings</key><true/>"
           "<key>RestoreDontCopyBackup</key><true/>"
           "<key>RestorePreserveCameraRoll</key><false/>"
           "<key>ShouldPerformSplitRestore</key><false/>"
           "<key>ShouldPreserveSettingsAfterRestore</key><false/>"
           "<key>VerifyDigests</key><false/>"
           "<key>RootDirectory</key>" +
           StringElement(ctx.rootDir) + kRequestTail;
}

} // namespace Corvane
