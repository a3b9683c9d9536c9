/*
 * Copies a source file to a newly created target in 64 KiB blocks, feeds each block to a SHA-1
 * hash and returns the digest. Every failure throws through Fail, whose status tells whether the
 * device side or the backup side went wrong.
 */
#include "PlatformStandIns/BackupWriter/StoredFileCopier.h"

#include "Corvane/Common/UniqueFd.h"
#include "Corvane/Common/WriteAll.h"
#include "PlatformStandIns/BackupWriter/BackupWriteResult.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace StandIn {

namespace {

[[noreturn]] void Fail(BackupWriteStatus status, const char* what, const std::filesystem::path& path)
{
    // Reads errno, so it has to run straight after the failing system call.
    throw BackupWriteError(status, std::string(what) + " " + path.string() + ": " + std::generic_category().message(errno));
}

} // namespace

Corvane::Sha1Digest StoredFileCopier::Copy(const std::filesystem::path& source, const std::filesystem::path& target) const
{
    Corvane::UniqueFd in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.Get() < 0) {
        Fail(BackupWriteStatus::DeviceUnreadable, "cannot open", source);
    }
    // O_EXCL makes creation fail when the target already exists; 0644 is reduced by the process
    // umask.
    Corvane::UniqueFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (out.Get() < 0) {
        Fail(BackupWriteStatus::BackupUnwritable, "cannot create", target);
    }
    Corvane::Sha1 hash;
    std::array<char, 64 * 1024> block{};
    std::uint64_t copied = 0;
    for (;;) {
        const ssize_t got = ::read(in.Get(), block.data(), block.size());
        // A read interrupted by a signal is retried, not reported.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Fail(BackupWriteStatus::DeviceUnreadable, "cannot read", source);
        }
        if (got == 0) {
            break;
        }
        const auto count = static_cast<std::size_t>(got);
        if (!Corvane::WriteAll(out.Get(), block.data(), count)) {
            Fail(BackupWriteStatus::BackupUnwritable, "cannot write", target);
        }
        // Only bytes already written are hashed, so the digest matches the target. With full 64
        // KiB reads, a 150 KiB file reports 65536, 131072, then 153600; an empty file never calls
        // the counter.
        hash.Update(block.data(), count);
        copied += count;
        if (counter_) {
            counter_(copied);
        }
    }
    // Closed here, so that a failed close (a lost write) is seen.
    if (!out.Reset()) {
        Fail(BackupWriteStatus::BackupUnwritable, "cannot write", target);
    }
    return hash.Finish();
}

} // namespace StandIn
