/*
 * Keeps one shared log file and its process label in a static state guarded by a mutex. Open and
 * Close replace that file under the lock. The four message functions format their printf arguments
 * and pass them, with an empty or filled source position, to WriteLine. WriteLine adds the time,
 * label, process id and level, then writes and flushes the whole line under the lock. Text given
 * before Open, after Close or after a failed Open is formatted and then dropped.
 */
#include "Corvane/Common/EngineLog.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>

#include <unistd.h>

namespace Corvane::Log {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct LogState {
    std::mutex lock;
    std::unique_ptr<std::FILE, FileCloser> file;
    std::string label;
};

LogState& State()
{
    // Built on first use, so logging works whatever order static objects are constructed in.
    static LogState state;
    return state;
}

std::string FormatV(const char* fmt, std::va_list args)
{
    std::va_list measure;
    // vsnprintf uses up a va_list, so the measuring pass works on a copy and `args` stays intact
    // for the real write.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    // A negative length (a formatting error) or an empty result gives an empty string.
    if (length <= 0) {
        return std::string();
    }
    // One byte more holds vsnprintf's terminator; the resize then drops it, so "ab" has length 2
    // in a 3-byte buffer.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string Format(const char* fmt, ...) CORVANE_PRINTF_FORMAT(1, 2);
std::string Format(const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    std::string text = FormatV(fmt, args);
    va_end(args);
    return text;
}

std::string LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // strftime returns 0 when the text does not fit; the 19 characters of this format fit easily
    // in 32.
    const std::size_t length = std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return std::string(text, length);
}

const char* FileNameOnly(const char* file)
{
    // A forward slash is looked for first; a backslash counts only when the name has no forward
    // slash.
    if (const char* slash = std::strrchr(file, '/')) {
        return slash + 1;
    }
    if (const char* backslash = std::strrchr(file, '\\')) {
        return backslash + 1;
    }
    return file;
}

std::string Position(const char* file, int line, const char* function)
{
    return Format("%s(%d), %s: ", FileNameOnly(file), line, function);
}

// The message is formatted before the lock is taken, so the lock covers little more than
// the write itself.
void WriteLine(const char* level, const std::string& position, const char* fmt, std::va_list args)
{
    const std::string message = position + FormatV(fmt, args);
    const std::string time = LocalTimeNow();
    auto& state = State();
    std::lock_guard guard(state.lock);
    if (!state.file) {
        return;
    }
    const std::string line = Format("%s %s (pid=%d)(%s): ", time.c_str(), state.label.c_str(),
                                     static_cast<int>(getpid()), level)
                             + message + "\r\n";
    // Flushed after every line, so lines written before a crash are already in the file.
    std::fwrite(line.data(), 1, line.size(), state.file.get());
    std::fflush(state.file.get());
}

} // namespace

bool Open(const char* fileName, const char* processLabel)
{
    auto& state = State();
    std::lock_guard guard(state.lock);
    // "e": the tools the engine starts must not inherit the log.
    state.file.reset(std::fopen(fileName, "abe"));
    if (!state.file) {
        std::printf("cannot open log file %s: %s\n", fileName, std::strerror(errno));
        return false;
    }
    // The label changes only when the open succeeds.
    state.label = processLabel;
    return true;
}

void Close()
{
    auto& state = State();
    std::lock_guard guard(state.lock);
    state.file.reset();
}

void Info(const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    WriteLine("info", std::string(), fmt, args);
    va_end(args);
}

void Error(const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    WriteLine("error", std::string(), fmt, args);
    va_end(args);
}

void InfoAt(const char* file, int line, const char* function, const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    WriteLine("info", Position(file, line, function), fmt, args);
    va_end(args);
}

void ErrorAt(const char* file, int line, const char* function, const char* fmt, ...)
{
    std::va_list args;
    va_start(args, fmt);
    WriteLine("error", Position(file, line, function), fmt, args);
    va_end(args);
}

} // namespace Corvane::Log
