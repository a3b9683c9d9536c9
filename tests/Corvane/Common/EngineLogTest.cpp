/*
 * Runs the engine log against a real file in a temporary folder. The tests check that each line
 * carries a timestamp, the label given to Open, the process id and a level, and ends in CR LF.
 * They check that writes made while the log is closed vanish and that a second Open appends. They
 * check that a failed Open prints the path to standard output, and that lines from several threads
 * each stay whole. The fixture closes the log after each test, so a test that stops early never
 * leaves it open for the next one.
 */
#include "Corvane/Common/EngineLog.h"

#include "tests/Support/TestFiles.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Builds a regex for the start of a line: date, time, label, "(pid=N)" with this process's id,
// then "(level): ". The label and the level go in unescaped, so they must hold no regex
// metacharacters.
std::string LinePrefixPattern(const std::string& label, const std::string& level)
{
    return R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )" + label + R"( \(pid=)" + std::to_string(getpid()) + R"(\)\()"
           + level + R"(\): )";
}

class EngineLog : public ::testing::Test {
protected:
    // TearDown also runs after a failed ASSERT, so the log is closed even when a test body returns
    // early.
    void TearDown() override { Corvane::Log::Close(); }

    TempFolder folder;
    // Members are built in declaration order, so folder must stay declared above this line for its
    // Path to exist here.
    std::filesystem::path logPath = folder.Path() / "engine.log";
};

TEST_F(EngineLog, LineFormat)
{
    ASSERT_TRUE(Corvane::Log::Open(logPath.c_str(), "Sorbel Test"));
    Corvane::Log::Info("started %d.%d", 1, 2);
    Corvane::Log::Error("%s failed: %#x", "AMDeviceConnect", 0xe800000bu);
    // The At forms keep only the part of the path after the last '/' or '\\'. They write
    // "name(line), function: " before the message, and a name with no folder in it is kept whole.
    Corvane::Log::InfoAt("/src/Corvane/Device/Apple/AFCFileSystem.cpp", 42, "OpenFile", "code %d", -7);
    Corvane::Log::ErrorAt("C:\\src\\AppleMobileBackup.cpp", 7, "ReadMessage", "pipe closed");
    Corvane::Log::ErrorAt("NoFolder.cpp", 1, "F", "x");
    Corvane::Log::Close();

    const std::regex expected(LinePrefixPattern("Sorbel Test", "info") + R"(started 1\.2\r\n)"
                              + LinePrefixPattern("Sorbel Test", "error") + R"(AMDeviceConnect failed: 0xe800000b\r\n)"
                              + LinePrefixPattern("Sorbel Test", "info") + R"(AFCFileSystem\.cpp\(42\), OpenFile: code -7\r\n)"
                              + LinePrefixPattern("Sorbel Test", "error")
                              + R"(AppleMobileBackup\.cpp\(7\), ReadMessage: pipe closed\r\n)"
                              + LinePrefixPattern("Sorbel Test", "error") + R"(NoFolder\.cpp\(1\), F: x\r\n)");
    const std::string text = ReadFileBytes(logPath);
    // regex_match must cover the whole file, so a missing or extra line fails the test; the file
    // text is printed to show why.
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(EngineLog, AppendsAndDropsWritesWhileClosed)
{
    Corvane::Log::Info("dropped before open");
    ASSERT_TRUE(Corvane::Log::Open(logPath.c_str(), "L"));
    Corvane::Log::Info("first");
    Corvane::Log::Close();
    Corvane::Log::Info("dropped after close");
    ASSERT_TRUE(Corvane::Log::Open(logPath.c_str(), "L"));
    Corvane::Log::Info("second");
    Corvane::Log::Close();

    // Both lines in one file show that reopening appends rather than truncates, and that neither
    // dropped write reached the file.
    const std::regex expected(LinePrefixPattern("L", "info") + "first\r\n" + LinePrefixPattern("L", "info")
                              + "second\r\n");
    const std::string text = ReadFileBytes(logPath);
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(EngineLog, OpenFailureComplainsAndDropsWrites)
{
    const auto missing = folder.Path() / "missing" / "engine.log";
    testing::internal::CaptureStdout();
    // The "missing" folder is never made, so Open must fail and name the path in what it prints.
    EXPECT_FALSE(Corvane::Log::Open(missing.c_str(), "L"));
    const std::string complaint = testing::internal::GetCapturedStdout();
    EXPECT_NE(complaint.find(missing.string()), std::string::npos) << complaint;
    Corvane::Log::Error("nowhere");
    // The Error call after the failed Open must not create the file either.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(EngineLog, LinesFromSeveralThreadsNeverInterleave)
{
    ASSERT_TRUE(Corvane::Log::Open(logPath.c_str(), "L"));
    constexpr int threadCount = 8;
    constexpr int linesPerThread = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t] {
            // Each thread fills its lines with its own letter, 'a' to 'h', at its own length: 200
            // + 50·t, so thread 3 writes 350 'd's. Any interleaving would mix letters or change a
            // run's length.
            const std::string filler(200 + t * 50, static_cast<char>('a' + t));
            for (int i = 0; i < linesPerThread; ++i) {
                Corvane::Log::InfoAt(__FILE__, i, "Worker", "thread %d line %d %s", t, i, filler.c_str());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    Corvane::Log::Close();

    // getline splits at '\n' and leaves the '\r' on each line, which is why the pattern ends in
    // \r.
    const std::regex line(LinePrefixPattern("L", "info") + R"(EngineLogTest\.cpp\(\d+\), Worker: thread (\d) line \d+ ([a-h]+)\r)");
    std::istringstream lines(ReadFileBytes(logPath));
    int count = 0;
    for (std::string text; std::getline(lines, text); ++count) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(text, match, line)) << text.substr(0, 120);
        const int thread = std::stoi(match[1]);
        EXPECT_EQ(match[2].str(), std::string(200 + thread * 50, static_cast<char>('a' + thread)));
    }
    // 8 threads × 300 lines = 2400. Fewer lines would mean lost writes; more would mean a line
    // broken in two.
    EXPECT_EQ(count, threadCount * linesPerThread);
}

} // namespace
