// SPDX-License-Identifier: MIT
// The plot's readers on POSIX systems: the system's own causes, named pipes, the standard
// input, and failures of the system calls forced through the platform library's call table.
// The Windows counterparts are in plot_files_win32_test.cpp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "coordinate_reader.h"
#include "os_call_faults.h"
#include "plot_model.h"
#include "sequence_file.h"
#include "system_files.h"
#include "temp_folder.h"

namespace {

using dotplot::ReadCoordinateFile;
using dotplot::ReadResult;
using dotplot::ReadStatus;
using plot_test::CellSet;
using test_support::OsCall;
using test_support::OsCallFault;

TEST(CoordinateReader, RefusesMissingAndUnreadableFilesWithTheSystemsCause) {
    const test_support::TempFolder folder;
    const auto missing = folder / "missing.cor";
    ReadResult result = ReadCoordinateFile(missing);
    EXPECT_EQ(result.status, ReadStatus::Refused);
    EXPECT_EQ(result.message, missing.string() + ": cannot be opened: No such file or directory.");

    // A folder has no lines, so the message names none.
    result = ReadCoordinateFile(folder.path());
    EXPECT_EQ(result.status, ReadStatus::Refused);
    EXPECT_EQ(result.message, folder.path().string() + ": cannot be read: Is a directory.");

    EXPECT_EQ(platform::ErrorText(ENOSPC), "No space left on device");
    EXPECT_EQ(platform::ErrorText(EIO), "Input/output error");
    EXPECT_EQ(platform::ErrorText(98765), "system error 98765");
}

// Named pipes and the standard input: the reader waits for data without blocking in a
// system call, so it can be cancelled while it waits, and it gives up on a pipe that no
// program opens for writing.
class PipeTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(::mkfifo(pipe_.c_str(), 0600), 0); }
    test_support::TempFolder folder_;
    std::filesystem::path pipe_ = folder_ / "pipe.cor";
};

TEST_F(PipeTest, PipeWithoutWriterReadsAsEmptyAfterTheWait) {
    // Each of the reader's polls returns after 1 ms, the seam's clock moving on by what it
    // asked for: the whole wait, by that clock, in a fraction of its time.
    const test_support::FaultyOsCalls faults(
        {{.call = OsCall::Poll, .first = 1, .times = 0, .limit = 1}});
    const auto start = platform::ActivePosixCalls().now();
    const ReadResult result = ReadCoordinateFile(pipe_);
    const auto waited = platform::ActivePosixCalls().now() - start;
    EXPECT_EQ(result.status, ReadStatus::Refused);
    EXPECT_EQ(result.message,
              pipe_.string() + ", line 1: the file is empty; expected the length of chain 1.");
    EXPECT_GE(waited, platform::kPipeWriterWait);
}

TEST_F(PipeTest, CancelTakesEffectWhileWaiting) {
    // First while no writer has come, then while a writer holds the pipe open in the
    // middle of a line.
    for (const bool with_writer : {false, true}) {
        std::atomic<bool> cancel{false};
        platform::File writer;
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancel = true;
        });
        if (with_writer) {
            std::thread opener([&] {
                writer = platform::File(::open(pipe_.c_str(), O_WRONLY | O_CLOEXEC));
                ASSERT_GE(writer.native(), 0);
                ASSERT_EQ(::write(writer.native(), "3\r\n3\r\n1,", 8), 8);
            });
            const auto start = std::chrono::steady_clock::now();
            const ReadResult result = ReadCoordinateFile(
                pipe_, [&](std::uint64_t, std::uint64_t) { return !cancel.load(); });
            opener.join();
            EXPECT_EQ(result.status, ReadStatus::Cancelled);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        } else {
            const auto start = std::chrono::steady_clock::now();
            const ReadResult result = ReadCoordinateFile(
                pipe_, [&](std::uint64_t, std::uint64_t) { return !cancel.load(); });
            EXPECT_EQ(result.status, ReadStatus::Cancelled);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        }
        canceller.join();
    }
}

TEST_F(PipeTest, SlowWriterIsReadToTheEnd) {
    std::thread writer([&] {
        const platform::File end(::open(pipe_.c_str(), O_WRONLY | O_CLOEXEC));
        for (const char* piece : {"3\r\n3", "\r\n1,2\r", "\n3,3\r\n"}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            ASSERT_GT(::write(end.native(), piece, std::strlen(piece)), 0);
        }
    });
    const ReadResult result = ReadCoordinateFile(pipe_);
    writer.join();
    ASSERT_EQ(result.status, ReadStatus::Loaded) << result.message;
    EXPECT_EQ(plot_test::CellsOf(result.plot.cells), (CellSet{{0, 1}, {2, 2}}));
}

TEST(CoordinateReader, DashReadsTheStandardInput) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const platform::File read_end(ends[0]);
    platform::File write_end(ends[1]);
    const platform::File saved(::dup(STDIN_FILENO));
    ASSERT_EQ(::dup2(read_end.native(), STDIN_FILENO), STDIN_FILENO);
    std::thread writer([&] {
        const std::string bytes = "2\r\n2\r\n2,1\r\n";
        ASSERT_EQ(::write(write_end.native(), bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
        write_end.Reset();
    });
    ReadResult result = ReadCoordinateFile("-");
    writer.join();
    ASSERT_EQ(::dup2(saved.native(), STDIN_FILENO), STDIN_FILENO);
    ASSERT_EQ(result.status, ReadStatus::Loaded) << result.message;
    EXPECT_EQ(plot_test::CellsOf(result.plot.cells), (CellSet{{1, 0}}));

    // Messages call it by what it is.
    ASSERT_EQ(::pipe(ends), 0);
    const platform::File bad_read_end(ends[0]);
    {
        const platform::File bad_write_end(ends[1]);
        ASSERT_EQ(::write(bad_write_end.native(), "x", 1), 1);
    }
    ASSERT_EQ(::dup2(bad_read_end.native(), STDIN_FILENO), STDIN_FILENO);
    result = ReadCoordinateFile("-");
    ASSERT_EQ(::dup2(saved.native(), STDIN_FILENO), STDIN_FILENO);
    EXPECT_EQ(result.message,
              "standard input, line 1: expected the length of chain 1, found \"x\".");
}

// Failures of the system's calls while reading: each names the system's cause, an
// interruption or a short read loses nothing, and no descriptor stays open.
struct ReadFaultCase {
    const char* name;
    std::vector<OsCallFault> faults;
    const char* cause;  // after "NAME: "; empty: the file loads
};

void PrintTo(const ReadFaultCase& c, std::ostream* out) { *out << c.name; }

class ReadFaultTest : public testing::TestWithParam<ReadFaultCase> {};

TEST_P(ReadFaultTest, NamesTheCauseOrLosesNothing) {
    const ReadFaultCase& c = GetParam();
    const test_support::TempFolder folder;
    // Every cell of a small plot: its tiles are bitmaps, in slabs from the system.
    std::string bytes = "40\r\n30\r\n";
    CellSet cells;
    for (std::uint32_t x = 0; x < 40; ++x) {
        for (std::uint32_t y = 0; y < 30; ++y) {
            bytes += std::to_string(x + 1) + "," + std::to_string(y + 1) + "\r\n";
            cells.insert({x, y});
        }
    }
    const std::filesystem::path file = folder.Write("plot.cor", bytes);
    const int descriptors_before = test_support::CountOpenDescriptors();
    ReadResult result;
    {
        const test_support::FaultyOsCalls faults(c.faults);
        result = ReadCoordinateFile(file);
    }
    EXPECT_EQ(test_support::CountOpenDescriptors(), descriptors_before);
    if (std::string(c.cause).empty()) {
        ASSERT_EQ(result.status, ReadStatus::Loaded) << result.message;
        EXPECT_EQ(plot_test::CellsOf(result.plot.cells), cells);
    } else {
        EXPECT_EQ(result.status, ReadStatus::Refused);
        EXPECT_EQ(result.message, file.string() + ": " + c.cause);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadFaultTest,
    testing::Values(ReadFaultCase{"OpenFindsNoDescriptorLeft",
                                  {{.call = OsCall::Open, .error = EMFILE}},
                                  "cannot be opened: Too many open files."},
                    ReadFaultCase{"StatusOfTheOpenFileFails",
                                  {{.call = OsCall::Fstat, .error = EOVERFLOW}},
                                  "cannot be opened: Value too large for defined data type."},
                    ReadFaultCase{"FirstReadFails",
                                  {{.call = OsCall::Read, .error = EIO}},
                                  "cannot be read: Input/output error."},
                    ReadFaultCase{"ReadAtTheEndFails",
                                  {{.call = OsCall::Read, .first = 2, .error = EIO}},
                                  "cannot be read: Input/output error."},
                    ReadFaultCase{"InterruptedOpenAndReadsAreRetried",
                                  {{.call = OsCall::Open, .error = EINTR},
                                   {.call = OsCall::Read, .times = 3, .error = EINTR}},
                                  ""},
                    ReadFaultCase{"NoMemoryForTheCells",
                                  {{.call = OsCall::Map, .times = 0, .error = ENOMEM}},
                                  "too large for the memory left: Cannot allocate memory."},
                    ReadFaultCase{"ShortReadsSplitLinesAnywhere",
                                  {{.call = OsCall::Read, .times = 0, .limit = 7}},
                                  ""}),
    [](const testing::TestParamInfo<ReadFaultCase>& case_info) { return case_info.param.name; });

TEST(SequenceFileFaults, AFailedReadNamesItsCause) {
    const test_support::TempFolder folder;
    const std::filesystem::path file = folder.Write("chain.fasta", ">one\nACDE\n");
    const test_support::FaultyOsCalls faults({{.call = OsCall::Read, .error = EIO}});
    EXPECT_EQ(dotplot::ReadSequenceRecords(file).message,
              file.string() + ": cannot be read: Input/output error.");
}

}  // namespace
