#include "ZOVed/Common/DeviceText.h"

#include <QStringView>

namespace ZOVed {

QString DeviceText(std::u16string_view text)
{
    // QString::fromStdU16String and QString::fromUtf16 would read a byte-order mark.
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

} // namespace ZOVed
