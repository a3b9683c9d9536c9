// The device's thumbnail-cache file, as the photo scan cuts it into bitmaps. The input's first
// byte picks the table entry (the frame size) the rest is read with.
#include <cstddef>
#include <cstdint>

#include "Corvane/Common/TextConvert.h"
#include "Corvane/Operation/Scan/IthmbExtractor.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const Corvane::Fuzzing::FuzzInputFile folder;
    const auto& entry = Corvane::g_IthmbTable[data[0] % Corvane::g_IthmbTable.size()];
    const auto path = folder.Write(entry.name, data + 1, size - 1);
    Corvane::IthmbExtractor::Results results;
    Corvane::IthmbExtractor extractor(nullptr, Corvane::Utf8ToWide(folder.Dir()), &results, nullptr, [] { return false; });
    extractor.SelectEntry(entry);
    extractor.ExtractFile(Corvane::Utf8ToWide(path.string()));
    return 0;
}
