#include "ZOVed/ScanPage/RecoveryNames.h"

#include <QString>

#include <limits>

#include "Corvane/Common/FileNames.h"
#include "ZOVed/Common/DeviceText.h"

namespace ZOVed {

namespace {

// The widest number a name can carry; one below the type's end, so that counting past it ends.
constexpr unsigned kMostNumber = std::numeric_limits<unsigned>::max() - 1;

// `name` as the file systems that do not tell letter case or accent composition apart compare it.
std::u16string Alike(const std::u16string& name)
{
    return DeviceText(name).normalized(QString::NormalizationForm_C).toCaseFolded().toStdU16String();
}

// Numbered forms are cut to fit the longest file name, and the more digits a number has the more
// of a long stem goes, so long names that differ only near the end of their stems meet in their
// numbered forms. Each name is therefore numbered under its form with the widest number: names
// that can meet share that form, and so one count that never gives a number twice.
std::u16string NumbersKey(const std::u16string& name)
{
    return Alike(Corvane::NumberedFileName(name, kMostNumber));
}

} // namespace

NewFileCopy RecoveryNames::Place(const std::u16string& name, const Attempt& attempt)
{
    if (const auto [at, first] = takenNames_.insert(Alike(name)); first) {
        const NewFileCopy result = attempt(name);
        if (result == NewFileCopy::Failed) {
            takenNames_.erase(at);  // the name may well be free: only the copy failed
        }
        if (result != NewFileCopy::NameTaken) {
            return result;
        }
    }
    unsigned& next = nextNumbers_.try_emplace(NumbersKey(name), 2U).first->second;
    for (; next <= kMostNumber; ++next) {
        switch (attempt(Corvane::NumberedFileName(name, next))) {
        case NewFileCopy::Copied:
            ++next;
            return NewFileCopy::Copied;
        case NewFileCopy::Failed:
            return NewFileCopy::Failed;
        case NewFileCopy::NameTaken:
            break;
        }
    }
    return NewFileCopy::NameTaken;
}

} // namespace ZOVed
