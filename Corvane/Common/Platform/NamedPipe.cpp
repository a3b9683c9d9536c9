/*
 * Carries framed messages between two processes over a Unix-domain SOCK_SEQPACKET socket. The
 * server calls Create, which binds and listens at the path from PipeSocketPath and records the
 * socket's inode. It then calls WaitForClient, which accepts only the expected process of the same
 * user and drops the listener. The client calls Connect instead. Either end then sends a four-byte
 * length packet followed by a body packet; ReadMessage reads both through WaitReadable and
 * ReceivePacket. Close unlinks the server's file only while it is still the same inode.
 */
#include "Corvane/Common/Platform/NamedPipe.h"

#include "Corvane/Common/Platform/PipeFolder.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace Corvane {

namespace {

// How often a wait looks at its stop flag.
constexpr int kStopPollMillis = 50;

// The address of a pipe's socket; nothing when there is no usable path.
std::optional<sockaddr_un> SocketAddress(const std::optional<std::filesystem::path>& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy below includes the terminating NUL, so a path must leave room for it.
    if (!path || path->native().size() >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path->c_str(), path->native().size() + 1);
    return address;
}

UniqueFd MakeSocket()
{
    // SOCK_SEQPACKET keeps each send as one message, which lets ReadMessage take the length and
    // the body as separate packets.
    return UniqueFd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
}

bool SendAll(int fd, const void* data, std::size_t size)
{
    for (;;) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE.
        // A short count is returned as a failure, not resent.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent >= 0) {
            return static_cast<std::size_t>(sent) == size;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

std::array<unsigned char, 4> EncodeLength(std::uint32_t length)
{
    // Little-endian: 5000 (0x1388) encodes as 0x88, 0x13, 0, 0, and DecodeLength reverses it.
    return {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
            static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
}

std::uint32_t DecodeLength(const std::array<unsigned char, 4>& bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace

bool NamedPipe::Create(const std::string& name)
{
    // Closing first makes a reused object give up its earlier connection and socket file.
    Close();
    const auto path = PipeSocketPath(name);
    const auto address = SocketAddress(path);
    if (!address) {
        return false;
    }
    // Only a socket may be replaced: anything else in the private folder was put there on purpose.
    struct stat existing {};
    // An existing socket is unlinked so that bind does not fail on the taken path.
    if (::lstat(path->c_str(), &existing) == 0 && (!S_ISSOCK(existing.st_mode) || ::unlink(path->c_str()) != 0)) {
        return false;
    }
    UniqueFd listener = MakeSocket();
    if (!listener.IsValid() ||
        ::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        return false;
    }
    struct stat created {};
    // The backlog is one because a single client is expected. The inode is kept for Close, and a
    // failure here unlinks the file just bound.
    if (::listen(listener.Get(), 1) != 0 || ::lstat(path->c_str(), &created) != 0) {
        ::unlink(path->c_str());
        return false;
    }
    listener_ = std::move(listener);
    socketPath_ = *path;
    socketInode_ = created.st_ino;
    return true;
}

NamedPipe::ConnectStatus NamedPipe::WaitForClient(pid_t clientPid, int clientExit, const std::atomic<bool>& stop)
{
    if (!listener_.IsValid()) {
        return ConnectStatus::Failed;
    }
    for (;;) {
        switch (WaitReadable(listener_.Get(), clientExit, &stop)) {
        case WaitStatus::Ready:
            // A connection from the wrong process or user is closed inside AcceptFrom, and the
            // wait goes on.
            if (AcceptFrom(clientPid)) {
                listener_.Reset();
                return ConnectStatus::Connected;
            }
            break;
        case WaitStatus::Other:
            return ConnectStatus::ClientGone;
        case WaitStatus::Stopped:
            return ConnectStatus::Stopped;
        case WaitStatus::Failed:
            return ConnectStatus::Failed;
        }
    }
}

bool NamedPipe::AcceptFrom(pid_t clientPid)
{
    UniqueFd connection(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection.IsValid()) {
        return false;
    }
    // SO_PEERCRED gives the peer's process and user ids as they were when it connected.
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(connection.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid != clientPid ||
        peer.uid != ::geteuid()) {
        return false;
    }
    connection_ = std::move(connection);
    return true;
}

bool NamedPipe::Connect(const std::string& name)
{
    Close();
    const auto address = SocketAddress(PipeSocketPath(name));
    if (!address) {
        return false;
    }
    UniqueFd connection = MakeSocket();
    if (!connection.IsValid() ||
        ::connect(connection.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        return false;
    }
    connection_ = std::move(connection);
    return true;
}

NamedPipe::ReadResult NamedPipe::ReadMessage(const std::atomic<bool>* stop)
{
    // Returns nothing when a packet arrived, with its full length in `received`; otherwise it
    // returns the status the read ends with. With no connection, WaitReadable fails, and the read
    // ends as Closed.
    const auto receive = [&](void* buffer, std::size_t size, ssize_t& received) -> std::optional<ReadStatus> {
        switch (WaitReadable(connection_.Get(), -1, stop)) {
        case WaitStatus::Ready:
            break;
        case WaitStatus::Stopped:
            return ReadStatus::Stopped;
        default:
            return ReadStatus::Closed;
        }
        received = ReceivePacket(buffer, size);
        if (received <= 0) {
            return ReadStatus::Closed;
        }
        return std::nullopt;
    };

    std::array<unsigned char, 4> lengthBytes{};
    ssize_t received = 0;
    if (const auto ended = receive(lengthBytes.data(), lengthBytes.size(), received)) {
        return {*ended, {}};
    }
    // The length packet must be exactly four bytes. MSG_TRUNC reports a longer packet at its full
    // size, so that fails here too.
    if (received != static_cast<ssize_t>(lengthBytes.size())) {
        return {ReadStatus::Empty, {}};
    }
    const std::uint32_t length = DecodeLength(lengthBytes);
    if (length == 0) {
        return {ReadStatus::Empty, {}};
    }
    if (length > kMaxMessageLength) {
        // The body is dropped unread, so the next read starts at the next message.
        char ignored = 0;
        // A one-byte buffer is enough, because receiving a sequenced packet discards whatever does
        // not fit.
        const auto ended = receive(&ignored, sizeof(ignored), received);
        return {ended.value_or(ReadStatus::Empty), {}};
    }
    std::string body(length, '\0');
    if (const auto ended = receive(body.data(), body.size(), received)) {
        return {*ended, {}};
    }
    // A body packet shorter or longer than the announced length reads as Empty.
    if (received != static_cast<ssize_t>(length)) {
        return {ReadStatus::Empty, {}};
    }
    return {ReadStatus::Message, std::move(body)};
}

bool NamedPipe::WriteMessage(const std::string& text)
{
    const std::string& body = text.empty() ? std::string(" ") : text;
    if (!connection_.IsValid() || body.size() > UINT32_MAX) {
        return false;
    }
    const auto length = EncodeLength(static_cast<std::uint32_t>(body.size()));
    return SendAll(connection_.Get(), length.data(), length.size()) &&
           SendAll(connection_.Get(), body.data(), body.size());
}

void NamedPipe::Close()
{
    // Only a server end ever sets socketPath_, so closing a client removes no file.
    connection_.Reset();
    listener_.Reset();
    if (!socketPath_.empty()) {
        struct stat current {};
        if (::lstat(socketPath_.c_str(), &current) == 0 && current.st_ino == socketInode_) {
            ::unlink(socketPath_.c_str());
        }
        socketPath_.clear();
    }
}

NamedPipe::WaitStatus NamedPipe::WaitReadable(int fd, int other, const std::atomic<bool>* stop)
{
    if (fd < 0) {
        return WaitStatus::Failed;
    }
    std::array<pollfd, 2> fds{pollfd{fd, POLLIN, 0}, pollfd{other, POLLIN, 0}};
    const nfds_t count = other >= 0 ? 2 : 1;
    for (;;) {
        if (stop != nullptr && stop->load()) {
            return WaitStatus::Stopped;
        }
        // With a stop flag, poll wakes every kStopPollMillis to look at it; without one, it blocks
        // until an event. A timeout or EINTR loops back.
        const int ready = ::poll(fds.data(), count, stop != nullptr ? kStopPollMillis : -1);
        if (ready < 0 && errno != EINTR) {
            return WaitStatus::Failed;
        }
        if (ready > 0) {
            // A hang-up is reported as readable too: the receive then sees the end of the stream.
            if (fds[0].revents != 0) {
                return WaitStatus::Ready;
            }
            // The first descriptor wins when both fire at once.
            if (fds[1].revents != 0) {
                return WaitStatus::Other;
            }
        }
    }
}

ssize_t NamedPipe::ReceivePacket(void* buffer, std::size_t size) const
{
    for (;;) {
        // MSG_TRUNC makes recv return the packet's real length even when the buffer is smaller.
        // Only EINTR is retried.
        const ssize_t received = ::recv(connection_.Get(), buffer, size, MSG_TRUNC);
        if (received >= 0 || errno != EINTR) {
            return received;
        }
    }
}

} // namespace Corvane
