#pragma once
// Text from a device or from the engine's records (device properties, the names items had on
// the device, local paths) as the program shows and uses it. Its UTF-16 code units are taken as
// they are: a leading U+FEFF or U+FFFE is part of the text, not a byte-order mark, as the
// engine's file-name rule (Corvane/Common/FileNames) reads them too, so a caption shows the same
// name that a recovered copy is named after. Every such text becomes a QString here.
#include <QString>

#include <string_view>

namespace ZOVed {

QString DeviceText(std::u16string_view text);

} // namespace ZOVed
