#pragma once
// The local file object, whatever the platform: a file reached through the system's file
// descriptor calls. Made closed; Create or Open opens it; Close or the destructor closes it.
#include "Corvane/Common/LocalFileObjBase.h"
#include "Corvane/Common/UniqueFd.h"

namespace Corvane {

class WindowsFileObj : public LocalFileObjBase {
public:
    using LocalFileObjBase::LocalFileObjBase;

    bool Exists() const override;
    bool Delete() override;
    bool Create() override;
    bool Open() override;
    bool Flush() override;
    int Close() override;
    bool IsOpen() const override;
    std::int64_t GetSize() const override;
    bool SetSize(std::uint64_t size) override;
    std::uint64_t Tell() const override;
    bool Seek(std::int64_t distance, SeekMethod method) override;
    bool ReadAt(void* buffer, std::uint32_t& count, std::uint64_t offset) override;
    bool Read(void* buffer, std::uint32_t& count) override;
    bool WriteAt(const void* buffer, std::uint32_t count, std::uint64_t offset) override;
    bool Write(const void* buffer, std::uint32_t count) override;

private:
    bool OpenWith(int flags);

    UniqueFd handle; // invalid while closed
};

} // namespace Corvane
