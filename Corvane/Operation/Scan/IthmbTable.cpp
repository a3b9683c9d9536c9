#include "Corvane/Operation/Scan/IthmbTable.h"

namespace Corvane {

// Every width gives rows of 16-bit pixels whose length is a multiple of 4 bytes, so a frame's
// bytes are a bitmap's rows as they stand.
const std::array<IthmbTableEntry, 6> g_IthmbTable{{
    {"3319.ithmb", "f0116083c2a8782f2943258c466acfb2b446844b", 160, 157},
    {"3503.ithmb", "3d66263996e0be89b3f04c7b906b9ee9d3442717", 136, 180},
    {"4031.ithmb", "b720d84892451b1b845ffe5076a4cb34e923aa5d", 120, 120},
    {"3315.ithmb", "5f825ed600c5d78703e135e8e5eec298aeba35a5", 126, 157},
    {"3314.ithmb", "201152ef691d8e0aab77ecc0c4f155d7d3c027a5", 128, 125},
    {"3311.ithmb", "e7fbfddf5edf6ab10e69355ac8a753606cddf97e", 80, 78},
}};

} // namespace Corvane
