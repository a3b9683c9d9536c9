#pragma once
// The engine's text log. Each message is one line:
//   "YYYY/MM/DD hh:mm:ss <label> (pid=<pid>)(<level>): <message>\r\n"
// where the level is "info" or "error". A positioned message begins with
// "<file name>(<line>), <function>: ". Lines from several threads never interleave: each is
// written whole under one lock, the innermost lock of the engine (taken only inside a write).
// Writes while the log is closed, or after it could not be opened, are dropped.

#if defined(__GNUC__)
#define CORVANE_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define CORVANE_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

namespace Corvane::Log {

// Opens `fileName` (relative to the current folder unless absolute) for appending, creating it
// when missing, and remembers the process label. A log already open is closed first. On
// failure prints a complaint on the standard output and returns false; the engine runs on and
// its writes are dropped.
bool Open(const char* fileName, const char* processLabel);
void Close();

// printf-style messages at the levels "info" and "error".
void Info(const char* fmt, ...) CORVANE_PRINTF_FORMAT(1, 2);
void Error(const char* fmt, ...) CORVANE_PRINTF_FORMAT(1, 2);

// The same with a source position; `file` may carry folders, only its name is written.
void InfoAt(const char* file, int line, const char* function, const char* fmt, ...) CORVANE_PRINTF_FORMAT(4, 5);
void ErrorAt(const char* file, int line, const char* function, const char* fmt, ...) CORVANE_PRINTF_FORMAT(4, 5);

} // namespace Corvane::Log
