#pragma once
// A PNG that is small on disk and huge once decoded, for tests of what a decoder may cost.
#include <cstdint>
#include <string>

// A side x side picture of 16-bit RGBA, every pixel zero: about 130 bytes per row on disk and
// side * side * 8 bytes of pixels once decoded (16000 pixels a side: 2 MB and 1.9 GiB).
std::string HugeFramePng(std::uint32_t side);
