#pragma once
// A message-mode pipe between the engine and a tool it starts, on a Unix-domain socket of type
// SOCK_SEQPACKET (which keeps message boundaries) in the user's private pipe folder. A message
// travels as two socket messages: its length (unsigned 32-bit, little-endian), then its body.
#include "Corvane/Common/UniqueFd.h"

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Corvane {

class NamedPipe {
public:
    // Bodies above this length are not taken in.
    static constexpr std::uint32_t kMaxMessageLength = 5000;

    enum class ReadStatus {
        Message,  // `text` holds the body
        Empty,    // a length of 0, a length above the limit, or a malformed message
        Closed,   // the other end closed the pipe, or it failed
        Stopped,  // the stop flag was set while waiting
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Closed;
        std::string text;
    };

    enum class ConnectStatus {
        Connected,
        ClientGone,  // the client process ended without connecting
        Stopped,
        Failed,
    };

    NamedPipe() = default;
    ~NamedPipe() { Close(); }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    // Server end: makes the pipe (named "\\.\pipe\NAME" or "NAME") and listens for one client.
    // A stale socket of that name is replaced. False when the name or the private folder is
    // unusable or the socket cannot be made.
    bool Create(const std::string& name);

    // Server end: waits until the process `clientPid` connects, refusing connections from any
    // other process or user. Gives up when `clientExit` (a descriptor that becomes readable when
    // the client process ends) fires, or when `stop` is set. Stops listening once connected.
    ConnectStatus WaitForClient(pid_t clientPid, int clientExit, const std::atomic<bool>& stop);

    // Client end: connects to the pipe a server made. False when it cannot.
    bool Connect(const std::string& name);

    // Reads one message. Waits without limit, or until `stop` is set when it is given.
    ReadResult ReadMessage(const std::atomic<bool>* stop = nullptr);

    // Writes one message; an empty text goes out as " ", since the other end reads an empty
    // body as a failed read. True when both parts were sent.
    bool WriteMessage(const std::string& text);

    // Closes the connection and the listener; the server's socket file is removed unless another
    // pipe of the same name has taken its place since.
    void Close();

private:
    enum class WaitStatus { Ready, Other, Stopped, Failed };
    static WaitStatus WaitReadable(int fd, int other, const std::atomic<bool>* stop);
    // Receives one socket message into `buffer`; its whole length (which may exceed the
    // buffer: the rest is dropped), 0 at the end of the stream, or -1.
    ssize_t ReceivePacket(void* buffer, std::size_t size) const;
    bool AcceptFrom(pid_t clientPid);

    UniqueFd listener_;
    UniqueFd connection_;
    std::filesystem::path socketPath_;
    ino_t socketInode_ = 0;
};

} // namespace Corvane
