/*
 * Tests NamedPipe, a message channel over a Unix SOCK_SEQPACKET socket, together with
 * PrivatePipeFolder, which picks the folder that holds the socket files. A server calls Create, a
 * client calls Connect, and WaitForClient accepts only a connection from the expected process id;
 * after that both ends use ReadMessage and WriteMessage. As RawClient and Length show, each
 * message on the wire is one packet with a 4-byte little-endian length followed by one packet with
 * the body. The fixture points XDG_RUNTIME_DIR at a temporary folder for each test.
 */
#include "Corvane/Common/Platform/NamedPipe.h"
#include "Corvane/Common/Platform/PipeFolder.h"
#include "tests/Support/ScopedEnv.h"
#include "tests/Support/TestFiles.h"
#include "tests/Support/ThreadWaits.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <thread>

using Corvane::NamedPipe;
using Corvane::UniqueFd;

namespace {

using ReadStatus = NamedPipe::ReadStatus;

// A pipe folder of the test's own, so tests never meet each other's pipes.
class NamedPipeTest : public ::testing::Test {
protected:
    // A connection to the pipe that sends socket messages as they are given, framing or not.
    UniqueFd RawClient(const std::string& name)
    {
        const auto path = Corvane::PipeSocketPath(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(path);
        UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying at most size - 1 bytes into the zeroed address always leaves sun_path
        // terminated.
        std::strncpy(address.sun_path, path->c_str(), sizeof(address.sun_path) - 1);
        EXPECT_EQ(::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        return fd;
    }

    static void SendPacket(const UniqueFd& fd, const std::string& bytes)
    {
        // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE, which would end the
        // test program.
        ASSERT_EQ(::send(fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }

    static std::string Length(std::uint32_t length)
    {
        // Low byte first, for example 2 becomes the bytes 2, 0, 0, 0.
        return {static_cast<char>(length), static_cast<char>(length >> 8), static_cast<char>(length >> 16),
                static_cast<char>(length >> 24)};
    }

    // The server end, connected to this process.
    void Accept(NamedPipe& server)
    {
        // -1 means there is no exit descriptor to watch, and noStop_ is never set, so only a
        // connection from this process ends the wait.
        ASSERT_EQ(server.WaitForClient(::getpid(), -1, noStop_), NamedPipe::ConnectStatus::Connected);
    }

    void ConnectPair(NamedPipe& server, NamedPipe& client, const std::string& name = "MobileBackUp")
    {
        // The client connects before Accept, so its connection is already queued when the server
        // waits.
        ASSERT_TRUE(server.Create(name));
        ASSERT_TRUE(client.Connect(name));
        Accept(server);
    }

    // Sets the flag from another thread once this thread waits.
    static std::jthread StopOnceWaiting(std::atomic<bool>& stop)
    {
        return WhenThisThreadWaits([&stop] { stop = true; });
    }

    TempFolder runtime_;
    // Declared after runtime_ so the folder exists before the variable names it.
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", runtime_.Path().string()};
    std::atomic<bool> noStop_{false};
};

TEST_F(NamedPipeTest, MessagesTravelBothWaysWithTheirBoundaries)
{
    NamedPipe server;
    NamedPipe client;
    // A name with the "\\\\.\\pipe\\" prefix is accepted here just as a bare name is.
    ConnectPair(server, client, "\\\\.\\pipe\\MobileBackUp");

    const std::string largest(NamedPipe::kMaxMessageLength, 'x');
    ASSERT_TRUE(client.WriteMessage("first"));
    ASSERT_TRUE(client.WriteMessage(largest));
    // The empty write checks how an empty text is sent; the read below shows what arrives.
    ASSERT_TRUE(server.WriteMessage(""));

    auto read = server.ReadMessage();
    EXPECT_EQ(read.status, ReadStatus::Message);
    EXPECT_EQ(read.text, "first");
    read = server.ReadMessage();
    EXPECT_EQ(read.status, ReadStatus::Message);
    EXPECT_EQ(read.text, largest);
    // An empty text goes out as one blank, never as an empty body.
    read = client.ReadMessage();
    EXPECT_EQ(read.status, ReadStatus::Message);
    EXPECT_EQ(read.text, " ");
}

TEST_F(NamedPipeTest, OddMessagesReadAsEmptyAndTheNextOneStillArrivesWhole)
{
    NamedPipe server;
    ASSERT_TRUE(server.Create("MobileBackUp"));
    const UniqueFd raw = RawClient("MobileBackUp");
    Accept(server);

    SendPacket(raw, Length(NamedPipe::kMaxMessageLength + 1));
    SendPacket(raw, std::string(NamedPipe::kMaxMessageLength + 1, 'y'));
    SendPacket(raw, Length(0));
    SendPacket(raw, "abc");  // a length of the wrong size
    SendPacket(raw, Length(0xFFFFFFFFu));
    SendPacket(raw, "z");
    SendPacket(raw, Length(5));
    SendPacket(raw, "ab");  // shorter than announced
    SendPacket(raw, Length(2));
    SendPacket(raw, "ok");

    // The five odd messages are: an oversized length with its body, a zero length, a 3-byte
    // length, the largest length with "z", and a length of 5 with 2 bytes. Each takes exactly its
    // own packets, so the reader is still in step for the real "ok".
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(server.ReadMessage().status, ReadStatus::Empty) << "odd message " << i;
    }
    const auto read = server.ReadMessage();
    EXPECT_EQ(read.status, ReadStatus::Message);
    EXPECT_EQ(read.text, "ok");
}

TEST_F(NamedPipeTest, AClosedEndReadsAsClosedAndWritesFail)
{
    NamedPipe server;
    auto client = std::make_unique<NamedPipe>();
    ConnectPair(server, *client);
    // Destroying the client closes its end of the connection.
    client.reset();

    EXPECT_EQ(server.ReadMessage().status, ReadStatus::Closed);
    EXPECT_FALSE(server.WriteMessage("anyone there?"));
}

TEST_F(NamedPipeTest, AWaitingReadEndsWhenTheStopFlagIsSet)
{
    NamedPipe server;
    NamedPipe client;
    ConnectPair(server, client);

    std::atomic<bool> stop{false};
    const auto stopper = StopOnceWaiting(stop);
    // stopper is a jthread, which joins when it is destroyed, so it must stay alive until the read
    // has returned.
    EXPECT_EQ(server.ReadMessage(&stop).status, ReadStatus::Stopped);
}

TEST_F(NamedPipeTest, AConnectionFromAnotherProcessIsRefused)
{
    NamedPipe server;
    NamedPipe impostor;
    ASSERT_TRUE(server.Create("MobileBackUp"));
    ASSERT_TRUE(impostor.Connect("MobileBackUp"));

    // The server waits for another process; this process's connection is dropped unanswered.
    std::atomic<bool> stop{false};
    const auto stopper = StopOnceWaiting(stop);
    // No process with that id connects, so only the stop flag ends the wait. The connection from
    // this process is dropped, and the impostor then reads Closed.
    EXPECT_EQ(server.WaitForClient(::getpid() + 1, -1, stop), NamedPipe::ConnectStatus::Stopped);
    EXPECT_EQ(impostor.ReadMessage().status, ReadStatus::Closed);
}

TEST_F(NamedPipeTest, TheWaitForAClientEndsWhenTheClientIsGone)
{
    NamedPipe server;
    ASSERT_TRUE(server.Create("MobileBackUp"));
    std::array<int, 2> ends{};
    ASSERT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0);
    const UniqueFd exitRead(ends[0]);
    ::close(ends[1]);  // readable from now on, as a process descriptor once its process ended

    // Nothing connects and the descriptor is readable, so the wait returns ClientGone instead of
    // blocking.
    EXPECT_EQ(server.WaitForClient(::getpid(), exitRead.Get(), noStop_), NamedPipe::ConnectStatus::ClientGone);
}

TEST_F(NamedPipeTest, APipeMadeAgainReplacesTheStaleOneWhichLeavesItAlone)
{
    NamedPipe stale;
    NamedPipe fresh;
    ASSERT_TRUE(stale.Create("MobileBackUp"));
    // The second Create takes over the name. Closing the first pipe afterwards must not remove the
    // newer socket, which the client then connects through.
    ASSERT_TRUE(fresh.Create("MobileBackUp"));
    stale.Close();

    NamedPipe client;
    ASSERT_TRUE(client.Connect("MobileBackUp"));
    Accept(fresh);
    ASSERT_TRUE(client.WriteMessage("hello"));
    EXPECT_EQ(fresh.ReadMessage().text, "hello");
}

TEST_F(NamedPipeTest, UnusablePipeNamesAreRefused)
{
    // Refused: an empty name, "..", the prefix with nothing after it, a slash, ".." after the
    // prefix, and a blank.
    for (const char* name : {"", "..", "\\\\.\\pipe\\", "a/b", "\\\\.\\pipe\\..\\x", "with space"}) {
        NamedPipe pipe;
        EXPECT_FALSE(pipe.Create(name)) << name;
        EXPECT_FALSE(pipe.Connect(name)) << name;
    }
}

TEST_F(NamedPipeTest, NothingIsCreatedOverAFileThatIsNotASocket)
{
    std::ofstream(runtime_.Path() / "MobileBackUp") << "not a socket";
    NamedPipe pipe;
    // A regular file already at the socket path makes Create fail, and the file's contents stay as
    // they were.
    EXPECT_FALSE(pipe.Create("MobileBackUp"));
    EXPECT_EQ(ReadFileBytes(runtime_.Path() / "MobileBackUp"), "not a socket");
}

// Where the pipe folder comes from, and what makes it untrustworthy.
class PipeFolderTest : public ::testing::Test {
protected:
    TempFolder temp_;
};

TEST_F(PipeFolderTest, TheRuntimeFolderIsUsedOnlyWhenPrivate)
{
    const auto folder = temp_.Path() / "runtime";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ScopedEnv runtime("XDG_RUNTIME_DIR", folder.string());
    // A folder with mode 0700 is used as given; the same folder at 0755 is refused, and Create
    // fails with it.
    EXPECT_EQ(Corvane::PrivatePipeFolder(), folder);

    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_FALSE(Corvane::PrivatePipeFolder());
    NamedPipe pipe;
    EXPECT_FALSE(pipe.Create("MobileBackUp"));

    const auto link = temp_.Path() / "link";
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(folder.c_str(), link.c_str()), 0);
    ScopedEnv linked("XDG_RUNTIME_DIR", link.string());
    // A link to the now-private folder is still refused, because the variable names a link and not
    // a folder.
    EXPECT_FALSE(Corvane::PrivatePipeFolder());
}

TEST_F(PipeFolderTest, WithoutARuntimeFolderAPrivateOneIsMadeInTheTemporaryFolder)
{
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmp("TMPDIR", temp_.Path().string());
    // With no runtime folder, the name is "corvane-" plus the effective user id, under TMPDIR.
    const auto expected = temp_.Path() / ("corvane-" + std::to_string(::geteuid()));

    EXPECT_EQ(Corvane::PrivatePipeFolder(), expected);
    struct stat info {};
    ASSERT_EQ(::lstat(expected.c_str(), &info), 0);
    // The folder is made with mode 0700 exactly.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // One that someone made open to others is not taken.
    ASSERT_EQ(::chmod(expected.c_str(), 0777), 0);
    EXPECT_FALSE(Corvane::PrivatePipeFolder());
}

} // namespace
