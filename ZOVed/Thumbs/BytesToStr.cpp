/*
 * Picks the largest binary unit the count holds at least one of, and prints it with fewer decimals
 * the smaller the unit.
 */
#include "ZOVed/Thumbs/BytesToStr.h"

#include <QLocale>

namespace ZOVed {

namespace {

QString Decimal(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

} // namespace

QString BytesToStr(std::int64_t Size)
{
    constexpr std::int64_t kKilo = 1024;
    constexpr std::int64_t kMega = kKilo * 1024;
    constexpr std::int64_t kGiga = kMega * 1024;
    const auto size = static_cast<double>(Size);
    // Integer division picks the unit, so 1600 bytes is shown as "2 KB" once rounded, and a
    // negative count falls through to Bytes.
    if (Size / kGiga > 0) {
        return Decimal(size / kGiga, 1) + QStringLiteral(" GB");
    }
    if (Size / kMega > 0) {
        return Decimal(size / kMega, 2) + QStringLiteral(" MB");
    }
    if (Size / kKilo > 0) {
        return Decimal(size / kKilo, 0) + QStringLiteral(" KB");
    }
    return QString::number(Size) + QStringLiteral(" Bytes");
}

} // namespace ZOVed
