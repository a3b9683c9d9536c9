// The "file" record of a Manifest.db row, as the engine reads it in place, against the road
// through the CoreFoundation stand-in (the record turned into XML and read back): both must give
// the same fields, and neither may crash, hang or take memory out of proportion to the record.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Corvane/Device/Apple/iTunesIntf/AppleDllApis.h"
#include "Corvane/Operation/Apple/Backup/ArchiveXml.h"
#include "Corvane/Operation/Apple/Backup/EntryArchive.h"
#include "Corvane/Operation/Apple/Backup/EntryRecord.h"

namespace {

bool BindCoreFoundation()
{
    Corvane::g_hCoreFoundation = dlopen(COREFOUNDATION_STANDIN_PATH, RTLD_NOW);
    return Corvane::g_hCoreFoundation != nullptr && Corvane::BindCoreFoundationApis();
}

void PrintFields(const char* road, const Corvane::ManifestEntry& e)
{
    std::fprintf(stderr, "%s: size %llu birth %u modified %u group %u user %u inode %u changed %u mode %u class %u\n", road,
                 static_cast<unsigned long long>(e.size), e.birth, e.lastModified, e.groupId, e.userId, e.inodeNumber,
                 e.lastStatusChange, e.mode, e.protectionClass);
}

bool SameFields(const Corvane::ManifestEntry& a, const Corvane::ManifestEntry& b)
{
    return a.size == b.size && a.birth == b.birth && a.lastModified == b.lastModified && a.groupId == b.groupId &&
           a.userId == b.userId && a.inodeNumber == b.inodeNumber && a.lastStatusChange == b.lastStatusChange &&
           a.mode == b.mode && a.protectionClass == b.protectionClass;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool bound = BindCoreFoundation();
    if (!bound) {
        std::fprintf(stderr, "cannot bind the CoreFoundation stand-in: %s\n", dlerror());
        std::abort();
    }
    const std::string_view record(reinterpret_cast<const char*>(data), size);
    Corvane::ManifestEntry inPlace;
    Corvane::ReadEntryRecord(inPlace, record);
    Corvane::ManifestEntry throughXml;
    const std::string xml = Corvane::BinaryPlistToXml(record);
    Corvane::ReadEntryArchive(throughXml, xml.data(), xml.size());
    if (!SameFields(inPlace, throughXml)) {
        std::fprintf(stderr, "the record read in place differs from the record read through XML\n");
        PrintFields("in place", inPlace);
        PrintFields("through XML", throughXml);
        std::abort();
    }
    return 0;
}
