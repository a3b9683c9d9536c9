#include "Corvane/Common/ChildProcess.h"
#include "Corvane/Common/KillProcessesByName.h"
#include "Corvane/Common/RunHiddenAndWait.h"
#include "Corvane/Common/UniqueFd.h"
#include "tests/Support/ScopedEnv.h"
#include "tests/Support/TestFiles.h"
#include "tests/Support/TestPatience.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

using Corvane::ChildProcess;
using namespace std::chrono_literals;

namespace {

bool DiedOf(int signal, std::optional<int> status)
{
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
}

bool EndedBySigkill(ChildProcess& process)
{
    return DiedOf(SIGKILL, process.Wait());
}

// Whether the process was still untouched: a SIGKILL sent earlier has already doomed it, so it
// dies of the SIGTERM sent now only when nothing ended it before.
bool DiesOfATermSignalNow(pid_t pid, const std::function<std::optional<int>()>& reap)
{
    ::kill(pid, SIGTERM);
    return DiedOf(SIGTERM, reap());
}

bool DiesOfATermSignalNow(ChildProcess& process)
{
    return DiesOfATermSignalNow(process.Pid(), [&process] { return process.Wait(); });
}

TEST(ChildProcessTest, ArgumentsWithBlanksAndQuotationMarksArriveWhole)
{
    TempFolder temp;
    const auto out = temp.Path() / "out file.txt";
    const std::string argument = "a \"quoted\" 'word' and $HOME";
    ChildProcess process;
    ASSERT_TRUE(process.StartHidden({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", argument, out.string()}));
    const auto status = process.Wait();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_EQ(ReadFileBytes(out), argument);
}

TEST(ChildProcessTest, TheChildGetsNoInputAndNoDescriptorOfTheEngine)
{
    TempFolder temp;
    const auto out = temp.Path() / "out";
    // Opened without close-on-exec, as any library in the engine might do.
    const int open = ::open(temp.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(open, 0);
    const Corvane::UniqueFd held(open);
    ChildProcess process;
    ASSERT_TRUE(process.StartHidden({"/bin/sh", "-c",
                                     "{ test -e /proc/$$/fd/$1 && echo leaked; cat; echo end; } > \"$2\"", "sh",
                                     std::to_string(open), out.string()}));
    process.Wait();
    EXPECT_EQ(ReadFileBytes(out), "end\n");
}

TEST(ChildProcessTest, AHiddenToolWritesNothingToTheEnginesOutput)
{
    TempFolder temp;
    const auto captured = temp.Path() / "captured";
    const int capture = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(capture, 0);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedErr = ::dup(STDERR_FILENO);
    ::dup2(capture, STDOUT_FILENO);
    ::dup2(capture, STDERR_FILENO);
    ::close(capture);
    ChildProcess process;
    const bool started = process.StartHidden({"/bin/sh", "-c", "echo out; echo err >&2"});
    process.Wait();
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);
    ASSERT_TRUE(started);
    EXPECT_EQ(ReadFileBytes(captured), "");
}

TEST(ChildProcessTest, AProgramThatCannotStartGivesFalse)
{
    TempFolder temp;
    ChildProcess process;
    EXPECT_FALSE(process.StartHidden({(temp.Path() / "missing").string()}));
    EXPECT_FALSE(process.StartHidden({}));
    EXPECT_FALSE(process.IsStarted());
}

TEST(ChildProcessTest, ARunningProcessIsWaitedForWithATimeOutAndEndedOnRequest)
{
    ChildProcess process;
    ASSERT_TRUE(process.StartHidden({"/bin/sleep", "30"}));
    // Must time out: short, as it only bounds how long the test looks for an end that must not come.
    EXPECT_FALSE(process.WaitFor(100ms));
    process.Kill();
    EXPECT_TRUE(process.WaitFor(0ms));
    EXPECT_TRUE(EndedBySigkill(process));
}

TEST(ChildProcessTest, AProcessStillRunningWhenItsObjectGoesIsEnded)
{
    pid_t pid = 0;
    {
        ChildProcess process;
        ASSERT_TRUE(process.StartHidden({"/bin/sleep", "30"}));
        pid = process.Pid();
    }
    // Ended and reaped: the id no longer names a child of ours.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(ChildProcessTest, AMemoryLimitBoundsTheProgramsDataAndNoneLeavesItAsTheEnginesIs)
{
    TempFolder temp;
    const auto limited = temp.Path() / "limited";
    const auto unlimited = temp.Path() / "unlimited";
    ChildProcess process;
    ASSERT_TRUE(process.StartHidden({"/bin/sh", "-c", "ulimit -d > \"$1\"", "sh", limited.string()}, 64u << 20));
    process.Wait();
    ASSERT_TRUE(process.StartHidden({"/bin/sh", "-c", "ulimit -d > \"$1\"", "sh", unlimited.string()}));
    process.Wait();
    rlimit engine{};
    ASSERT_EQ(getrlimit(RLIMIT_DATA, &engine), 0);
    EXPECT_EQ(ReadFileBytes(limited), "65536\n");
    EXPECT_EQ(ReadFileBytes(unlimited),
              engine.rlim_cur == RLIM_INFINITY ? "unlimited\n" : std::to_string(engine.rlim_cur / 1024) + "\n");
}

TEST(RunHiddenAndWaitTest, ReturnsOnceTheToolHasEnded)
{
    TempFolder temp;
    const auto out = temp.Path() / "done";
    const std::atomic<bool> noStop{false};
    // A time limit that no run reaches, however busy the machine.
    const std::chrono::hours noLimit{24};
    EXPECT_TRUE(Corvane::RunHiddenAndWait({u"/bin/sh", u"-c", u"sleep 0.2; echo done > \"$1\"", u"sh", WidePath(out)},
                                          noLimit, noStop));
    EXPECT_EQ(ReadFileBytes(out), "done\n");
    // A tool that is not there returns at once.
    EXPECT_FALSE(Corvane::RunHiddenAndWait({WidePath(temp.Path() / "missing")}, noLimit, noStop));
}

// Set in the copy of this program that ends processes of its own name.
constexpr char kInsideOwnCopy[] = "CORVANE_TEST_INSIDE_OWN_COPY";

// Copies of the sleep program under names of the test's choosing.
class KillProcessesByNameTest : public ::testing::Test {
protected:
    std::filesystem::path SleepCopy(const std::string& name)
    {
        const auto path = temp_.Path() / name;
        std::filesystem::copy_file("/bin/sleep", path);
        return path;
    }

    ChildProcess StartSleeping(const std::string& name)
    {
        ChildProcess process;
        EXPECT_TRUE(process.StartHidden({SleepCopy(name).string(), "30"}));
        return process;
    }

    TempFolder temp_;
};

TEST_F(KillProcessesByNameTest, EndsProcessesOfThatNameInAnyCaseAndNoOther)
{
    ChildProcess same = StartSleeping("KillMe.Exe");
    ChildProcess longer = StartSleeping("KillMe.exe.old");
    ChildProcess shorter = StartSleeping("KillMe");

    Corvane::KillProcessesByName(u"killme.EXE");

    EXPECT_TRUE(same.WaitFor(kPatience));
    EXPECT_TRUE(EndedBySigkill(same));
    EXPECT_TRUE(DiesOfATermSignalNow(longer));
    EXPECT_TRUE(DiesOfATermSignalNow(shorter));
}

TEST_F(KillProcessesByNameTest, NeverEndsTheCallingProcess)
{
    if (std::getenv(kInsideOwnCopy) != nullptr) {
        const auto self = std::filesystem::read_symlink("/proc/self/exe").filename();
        Corvane::KillProcessesByName(Corvane::Utf8ToWide(self.string()));
        return;
    }
    // The call runs in a copy of this program under a name of its own: ending this program's own
    // name would also end other runs of these tests on the machine.
    const auto copy = temp_.Path() / ("KillsItsOwnName-" + std::to_string(::getpid()));
    std::filesystem::copy_file("/proc/self/exe", copy);
    const ScopedEnv inside(kInsideOwnCopy, "1");
    ChildProcess process;
    ASSERT_TRUE(process.StartHidden({copy.string(), "--gtest_filter=KillProcessesByNameTest.NeverEndsTheCallingProcess"}));
    const auto status = process.Wait();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
}

TEST_F(KillProcessesByNameTest, LeavesProcessesOfOtherUsersAlone)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "starting a process as another user needs root";
    }
    std::filesystem::permissions(temp_.Path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
    const auto program = SleepCopy("OtherUser.exe");
    // The child's end of the pipe closes with its exec; it writes a byte when it cannot exec.
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const Corvane::UniqueFd execSeen(fds[0]);
    Corvane::UniqueFd execSignal(fds[1]);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            ::execl(program.c_str(), program.c_str(), "30", nullptr);
        }
        [[maybe_unused]] const auto written = ::write(execSignal.Get(), "x", 1);
        ::_exit(127);
    }
    execSignal.Reset();
    const auto reap = [pid]() -> std::optional<int> {
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid ? std::optional(status) : std::nullopt;
    };
    char failed = 0;
    if (::read(execSeen.Get(), &failed, 1) != 0) {
        reap();
        FAIL() << "the other user's copy did not start";
    }

    Corvane::KillProcessesByName(u"OtherUser.exe");
    EXPECT_TRUE(DiesOfATermSignalNow(pid, reap)) << "the other user's process was ended";
}

} // namespace
