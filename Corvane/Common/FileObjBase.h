#pragma once
// The engine's file object: a file named by a UTF-16 path, opened, read and written through
// the operations below. Every bool result is true exactly when the system call succeeded; no
// operation reports how many bytes were written. An object belongs to the thread that made it.
#include <cstdint>
#include <string>

namespace Corvane {

enum class SeekMethod : std::uint32_t {
    FromBegin = 0,
    FromCurrent = 1,
    FromEnd = 2,
};

class FileObjBase {
public:
    explicit FileObjBase(std::u16string filePath) : path(std::move(filePath)) {}
    virtual ~FileObjBase() = default;

    FileObjBase(const FileObjBase&) = delete;
    FileObjBase& operator=(const FileObjBase&) = delete;

    // True when an entry of that path exists and is not a folder.
    virtual bool Exists() const = 0;
    // Deletes the file of the path.
    virtual bool Delete() = 0;
    // Opens a new empty file for reading and writing (an existing one is truncated).
    virtual bool Create() = 0;
    // Opens an existing file for reading and writing; false when it is missing.
    virtual bool Open() = 0;
    virtual bool Flush() = 0;
    // Non-zero when an open file was closed without error; the object is closed afterwards.
    virtual int Close() = 0;
    virtual bool IsOpen() const = 0;
    // Size in bytes; -1 on failure (also when closed).
    virtual std::int64_t GetSize() const = 0;
    // Sets the size; the position afterwards is the new end.
    virtual bool SetSize(std::uint64_t size) = 0;
    // Current position; 0 on failure.
    virtual std::uint64_t Tell() const = 0;
    virtual bool Seek(std::int64_t distance, SeekMethod method) = 0;
    // Reads up to `count` bytes at `offset`; `count` returns the number read (fewer at the end
    // of the file). The position afterwards lies after the bytes read.
    virtual bool ReadAt(void* buffer, std::uint32_t& count, std::uint64_t offset) = 0;
    // The same at the current position.
    virtual bool Read(void* buffer, std::uint32_t& count) = 0;
    // Writes `count` bytes at `offset`; the position afterwards lies after them.
    virtual bool WriteAt(const void* buffer, std::uint32_t count, std::uint64_t offset) = 0;
    // The same at the current position.
    virtual bool Write(const void* buffer, std::uint32_t count) = 0;

protected:
    std::u16string path;
};

} // namespace Corvane
