// The backup tool's side of the pipe, as the backup worker reads it: the input is the socket
// messages the tool sends (each a little-endian 16-bit length, then that many bytes), framing
// included, so lengths that disagree with their bodies, bodies past the limit and property lists
// of any content all arrive as a hostile tool would send them. Nothing may crash or hang.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "Corvane/Api/GuiCallbacks.h"
#include "Corvane/Common/UniqueFd.h"
#include "Corvane/Operation/Apple/Backup/AppleMobileBackup.h"
#include "Corvane/Common/Platform/PipeFolder.h"

namespace {

void ShowMessage(GuiCallback::SHOW_MSGBOX_TYPE, const char* text, GuiCallback::GUI_RESULT*)
{
    // Reading the whole text is what the program does with it.
    volatile std::size_t length = std::strlen(text);
    (void)length;
}

void ShowProgress(GuiCallback::SHOW_PROGRESS_TYPE, std::int32_t, GuiCallback::GUI_RESULT*) {}

[[noreturn]] void Fail(const char* what)
{
    std::perror(what);
    std::abort();
}

// A client end connected to the pipe by hand, so that any socket message can be sent.
Corvane::UniqueFd ConnectRaw(const std::string& pipeName)
{
    const auto path = Corvane::PipeSocketPath(pipeName);
    if (!path)
        Fail("no pipe path");
    Corvane::UniqueFd client(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path->c_str(), sizeof(address.sun_path) - 1);
    if (!client.IsValid() || ::connect(client.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        Fail("connect");
    return client;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static GUI_CALLBACKS callbacks{};
    callbacks.pfnShowModelMsgBox = ShowMessage;
    callbacks.pfnShowProgress = ShowProgress;
    static const Corvane::AppleMobileBackup backup(callbacks);
    static const std::string pipeName = "pipe-message-fuzzer-" + std::to_string(::getpid());

    Corvane::AppleMobileBackup::ThreadCtx ctx;
    if (!ctx.pipe.Create(pipeName))
        Fail("create pipe");
    Corvane::UniqueFd client = ConnectRaw(pipeName);
    std::atomic<bool> stop{false};
    if (ctx.pipe.WaitForClient(::getpid(), -1, stop) != Corvane::NamedPipe::ConnectStatus::Connected)
        Fail("accept");
    // The tool's side sends on a thread of its own, since a reader that stops early, or a socket
    // whose buffer is full, would otherwise hold it up; closing the reading end releases it.
    std::jthread tool([&client, data, size] {
        for (std::size_t at = 0; at + 2 <= size;) {
            const std::size_t length = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
            at += 2;
            if (::send(client.Get(), data + at, length, MSG_NOSIGNAL) < 0)
                break;
            at += length;
        }
        ::shutdown(client.Get(), SHUT_WR);
    });
    // As the worker does: messages until the conversation ends or the tool goes.
    for (;;) {
        const auto read = ctx.pipe.ReadMessage();
        if (read.status == Corvane::NamedPipe::ReadStatus::Message && !backup.HandlePipeMessage(ctx, read.text))
            break;
        if (read.status != Corvane::NamedPipe::ReadStatus::Message && read.status != Corvane::NamedPipe::ReadStatus::Empty)
            break;
    }
    ctx.pipe.Close();
    return 0;
}
