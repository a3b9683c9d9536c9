#pragma once
// File names made from names that come from a device or a backup, which are untrusted: the engine
// names its local copies with them and the program names recovered items with them. The rule
// works on the UTF-16 code units as they come and reads no byte-order mark, so the name it checked
// is the name that reaches the file system; a caller that turns the result into other text must
// not read one either.
#include <cstddef>
#include <string>
#include <string_view>

namespace Corvane {

// The most bytes a file name may take in UTF-8, as the file systems count them (255 UTF-16 units
// on Windows never take fewer bytes, so this one limit serves both).
inline constexpr std::size_t kMostFileNameBytes = 255;

// `name` made into one file name directly inside a folder:
// - only its last component counts ('/' and '\' both separate);
// - control characters (C0, DEL, C1), unpaired surrogates, the byte-order marks U+FEFF and
//   U+FFFE and < > : " | ? * become '_';
// - blanks at both ends and dots at its end go, so "." and ".." cannot come back;
// - a name the system keeps for a device (CON, PRN, AUX, NUL, COM0-9, LPT0-9, with or without
//   an extension, in any letter case) gets '_' in front;
// - a name longer than kMostFileNameBytes loses the end of its stem and keeps its extension.
// `fallback`, itself a safe name, when nothing is left.
std::u16string SafeFileName(const std::u16string& name, std::u16string_view fallback = u"_");

// A name split before its extension: "IMG_0001.JPG" gives "IMG_0001" and ".JPG". A name without
// a dot, whose only dot leads it (".hidden"), or whose extension would take more than half of
// kMostFileNameBytes has no extension.
struct FileNameParts {
    std::u16string stem;
    std::u16string extension;  // with its dot, or empty
};
FileNameParts SplitExtension(const std::u16string& name);

// stem + mark + extension, the stem cut at a character boundary so that the whole takes at most
// kMostFileNameBytes. A mark and an extension of a split safe name always leave room for a stem.
std::u16string JoinFileName(std::u16string_view stem, std::u16string_view mark, std::u16string_view extension);

// "IMG_0001.JPG" and 2 give "IMG_0001 (2).JPG"; a name without an extension gets the number at
// its end. Cut as JoinFileName cuts, so a safe name stays safe.
std::u16string NumberedFileName(const std::u16string& name, unsigned number);

} // namespace Corvane
