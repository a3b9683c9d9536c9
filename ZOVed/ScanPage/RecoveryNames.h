#pragma once
// The names the items of one recovery land under. An item lands under its own name or, when that
// is taken, under the first free one of its numbered forms ("IMG_0001 (2).JPG", then (3), ...).
// The numbers of a name go on from where the last item of that name stopped, so each item tries
// only its own next names, and many items of one name (every stored thumbnail of a photo
// library's thumbnail folder is "5003.JPG") cost what as many items of distinct names cost. Only
// the file system knows what is taken, by the user's own files or by files made meanwhile: a name
// it says is taken is passed over, never replaced.
//
// Names that differ only in letter case count as one name here, as they do on Windows, on macOS
// and on many memory cards and USB sticks, and so do names that differ only in how their accents
// are composed, as on macOS: items of such names are numbered as one name, so a recovered folder
// can be copied whole to any of these.
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "ZOVed/ScanPage/CopyTargetFolder.h"

namespace ZOVed {

class RecoveryNames {
public:
    // Makes a new file of the name given, as CopyTargetFolder::CopyIn does.
    using Attempt = std::function<NewFileCopy(const std::u16string& name)>;

    // Offers `name`, then its next numbered forms, to `attempt` until one is Copied or Failed;
    // NameTaken only when every number is taken.
    NewFileCopy Place(const std::u16string& name, const Attempt& attempt);

private:
    // Names some item found taken or took, compared as above: the next item of such a name goes
    // straight to the numbers.
    std::unordered_set<std::u16string> takenNames_;
    // The next number to try for a name; long names whose numbered forms can meet share one.
    std::unordered_map<std::u16string, unsigned> nextNumbers_;
};

} // namespace ZOVed
