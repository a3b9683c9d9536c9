#pragma once
#include <QString>

#include <cstdint>

namespace ZOVed {

// A byte count as the status line shows it: "1.5 GB", "4.21 MB", "2 KB" or "1023 Bytes", with
// the user's decimal separator.
QString BytesToStr(std::int64_t Size);

} // namespace ZOVed
