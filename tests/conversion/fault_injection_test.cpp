// SPDX-License-Identifier: MIT
// A failing machine: too few file descriptors, a file size limit hit part way through,
// files and folders the user may not read or write, files that change or are pipes.
// Each must end in the right message, keep what was written, and leave the next run
// working.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chain_file.h"
#include "child_process.h"
#include "conversion.h"
#include "coordinate_file.h"
#include "os_call_faults.h"
#include "temp_folder.h"

namespace conversion {
namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::RunInChild;

const std::vector<std::string> kSymbols = {"a", "c", "g", "t"};
const char kSuccess[] = "Umwandlung erfolgreich abgeschlossen";

class FaultInjectionTest : public testing::Test {
  protected:
    test_support::TempFolder folder_;
    const fs::path chain1_ = folder_.Write("one.ptn", "acgtacgt\r\n");
    const fs::path chain2_ = folder_.Write("two.ptn", "tgca\r\n");
    const fs::path target_ = folder_ / "out.cor";
};

TEST_F(FaultInjectionTest, TooManyOpenFiles) {
    // Plain copies: past the limit the child touches nothing that may need a descriptor,
    // and the sanitizers' checks of the fixture's members may.
    const fs::path one = chain1_, two = chain2_, target = target_;
    const auto message = RunInChild([&] {
        // The lowest free descriptor becomes the limit, so the next open finds none free.
        const int lowest_free = ::dup(0);
        ::close(lowest_free);
        const rlimit limit{static_cast<rlim_t>(lowest_free), static_cast<rlim_t>(lowest_free)};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return std::string("setrlimit failed");
        return RunConversion(one, two, target, kSymbols).message;
    });
    // Valgrind keeps descriptors of its own above the limit and refuses to lower it.
    if (message == "setrlimit failed")
        GTEST_SKIP() << "the descriptor limit cannot be lowered here";
    EXPECT_EQ(message, "Too many open files.");
    EXPECT_FALSE(fs::exists(target_));
    EXPECT_EQ(RunConversion(chain1_, chain2_, target_, kSymbols).message, kSuccess);
}

TEST_F(FaultInjectionTest, FileSizeLimitPartWayThroughKeepsWhatWasWrittenOut) {
    // About 25 MB of pair lines, far more than the limit lets through.
    const fs::path long1 = folder_.Write("long1.ptn", std::string(1500, 'a'));
    const fs::path long2 = folder_.Write("long2.ptn", std::string(1500, 'a'));
    const fs::path complete = folder_ / "complete.cor";
    ASSERT_EQ(RunConversion(long1, long2, complete, kSymbols).message, kSuccess);
    const std::string full_output = ReadBytes(complete);

    constexpr rlim_t kLimit = 3 * 1024 * 1024 + 12345;  // not on a buffer boundary
    ASSERT_GT(full_output.size(), 2 * kLimit);
    const auto message = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);  // make the kernel report EFBIG instead of killing us
        const rlimit limit{kLimit, kLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
        return RunConversion(long1, long2, target_, kSymbols).message;
    });
    EXPECT_EQ(message, "I/O error 27.");
    const std::string written = ReadBytes(target_);
    EXPECT_EQ(written.size(), kLimit);
    EXPECT_EQ(written, full_output.substr(0, written.size()));

    EXPECT_EQ(RunConversion(long1, long2, target_, kSymbols).message, kSuccess);
    EXPECT_EQ(ReadBytes(target_), full_output);
}

// Permission bits do not stop root, so the checks run as an unprivileged user in a child.
std::optional<std::string> RunWithoutPrivileges(const std::function<std::string()>& body) {
    return RunInChild([&] {
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                return std::string("cannot drop privileges");
        }
        return body();
    });
}

class PermissionTest : public FaultInjectionTest {
  protected:
    void SetUp() override {
        // The unprivileged user must reach into the test folder at all.
        fs::permissions(folder_.path(), fs::perms::all);
        fs::permissions(chain1_,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(chain2_,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const auto probe = RunWithoutPrivileges([] { return std::string("ok"); });
        if (probe != "ok")
            GTEST_SKIP() << "cannot run as an unprivileged user here: "
                         << probe.value_or("child failed");
    }
};

TEST_F(PermissionTest, UnreadableChainFile) {
    fs::permissions(chain2_, fs::perms::none);
    fs::permissions(target_.parent_path(), fs::perms::all);
    EXPECT_EQ(RunWithoutPrivileges(
                  [&] { return RunConversion(chain1_, chain2_, target_, kSymbols).message; }),
              "File access denied.");
    EXPECT_FALSE(fs::exists(target_));
}

TEST_F(PermissionTest, ChainInAFolderThatCannotBeEntered) {
    fs::create_directory(folder_ / "closed");
    const fs::path hidden = folder_.Write("closed/hidden.ptn", "acgt\n");
    fs::permissions(folder_ / "closed", fs::perms::none);
    EXPECT_EQ(RunWithoutPrivileges(
                  [&] { return RunConversion(hidden, chain2_, target_, kSymbols).message; }),
              "File access denied.");
}

TEST_F(PermissionTest, TargetInAFolderThatCannotBeWritten) {
    fs::create_directory(folder_ / "read-only");
    fs::permissions(folder_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::group_read | fs::perms::group_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
    const fs::path target = folder_ / "read-only" / "out.cor";
    EXPECT_EQ(RunWithoutPrivileges(
                  [&] { return RunConversion(chain1_, chain2_, target, kSymbols).message; }),
              "File access denied.");
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(PermissionTest, ReadOnlyTargetIsLeftAsItWas) {
    const fs::path target = folder_.Write("kept.cor", "old contents\r\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(RunWithoutPrivileges(
                  [&] { return RunConversion(chain1_, chain2_, target, kSymbols).message; }),
              "File access denied.");
    EXPECT_EQ(ReadBytes(target), "old contents\r\n");
}

TEST_F(PermissionTest, WriteOnlyTargetIsRefusedWhenReopened) {
    const fs::path target = folder_.Write("write-only.cor", "old\r\n");
    fs::permissions(target,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    EXPECT_EQ(RunWithoutPrivileges(
                  [&] { return RunConversion(chain1_, chain2_, target, kSymbols).message; }),
              "File access denied.");
}

TEST_F(FaultInjectionTest, AChainFileReplacedBetweenRunsIsReadAnew) {
    ASSERT_EQ(RunConversion(chain1_, chain2_, target_, kSymbols).message, kSuccess);
    const std::string first = ReadBytes(target_);
    // Replaced as editors do: a new file renamed over the old name.
    fs::rename(folder_.Write("new.ptn", "gg\n"), chain1_);
    ASSERT_EQ(RunConversion(chain1_, chain2_, target_, kSymbols).message, kSuccess);
    EXPECT_EQ(ReadBytes(target_), "2\r\n4\r\n1,2\r\n2,2\r\n");
    EXPECT_NE(first, ReadBytes(target_));
}

// Every failure a system call can end in, made to happen through the file seam: the
// mapped error numbers with their texts, numbers passed through, interrupted calls that
// go on, short counts that lose nothing. No run may leave a descriptor open.
struct CallFaultCase {
    CallFaultCase(const char* case_name, std::vector<test_support::OsCallFault> call_faults,
                  const char* expected_message,
                  std::optional<std::string> expected_target = std::nullopt)
        : name(case_name),
          faults(std::move(call_faults)),
          message(expected_message),
          target_bytes(std::move(expected_target)) {}

    const char* name;
    std::vector<test_support::OsCallFault> faults;
    const char* message;
    std::optional<std::string> target_bytes;  // nothing: not checked
};

void PrintTo(const CallFaultCase& c, std::ostream* out) { *out << c.name; }

class CallFaultTest : public FaultInjectionTest,
                      public testing::WithParamInterface<CallFaultCase> {};

// The coordinate file of the fixture's chains.
const std::string kFullOutput =
    "8\r\n4\r\n1,4\r\n5,4\r\n2,3\r\n6,3\r\n3,2\r\n7,2\r\n4,1\r\n8,1\r\n";

TEST_P(CallFaultTest, EndsInItsMessageAndLeavesNoDescriptorOpen) {
    const CallFaultCase& c = GetParam();
    const int descriptors_before = test_support::CountOpenDescriptors();
    ConversionOutcome outcome;
    {
        const test_support::FaultyOsCalls faults(c.faults);
        outcome = RunConversion(chain1_, chain2_, target_, kSymbols);
    }
    EXPECT_EQ(test_support::CountOpenDescriptors(), descriptors_before);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.kind,
              c.message == std::string(kSuccess) ? OutcomeKind::Success : OutcomeKind::FileFailure);
    if (c.target_bytes) {
        EXPECT_EQ(ReadBytes(target_), *c.target_bytes);
    }
    // Nothing of the failure stays behind for the next run.
    EXPECT_EQ(RunConversion(chain1_, chain2_, target_, kSymbols).message, kSuccess);
    EXPECT_EQ(ReadBytes(target_), kFullOutput);
}

using test_support::OsCall;
using test_support::OsCallFault;

// The opens of a run, in order: chain 1, chain 2, creating the target, reopening it.
constexpr int kOpenChain1 = 1, kOpenChain2 = 2, kCreateTarget = 3, kReopenTarget = 4;
// The closes: chain 1, chain 2, the created target before it is reopened, the target.
constexpr int kCloseTarget = 4;

OsCallFault Failing(OsCall call, int number, int error) {
    return {.call = call, .first = number, .times = 1, .error = error};
}
OsCallFault Short(OsCall call, std::size_t limit) {
    return {.call = call, .first = 1, .times = 0, .error = 0, .limit = limit};
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CallFaultTest,
    testing::Values(
        CallFaultCase{
            "ChainNotFound", {Failing(OsCall::Open, kOpenChain1, ENOENT)}, "File not found."},
        CallFaultCase{"ChainPathNotADirectory",
                      {Failing(OsCall::Open, kOpenChain1, ENOTDIR)},
                      "Invalid filename."},
        CallFaultCase{"ChainNameTooLong",
                      {Failing(OsCall::Open, kOpenChain2, ENAMETOOLONG)},
                      "Invalid filename."},
        CallFaultCase{"ProcessOutOfDescriptors",
                      {Failing(OsCall::Open, kCreateTarget, EMFILE)},
                      "Too many open files."},
        CallFaultCase{"SystemOutOfDescriptors",
                      {Failing(OsCall::Open, kReopenTarget, ENFILE)},
                      "Too many open files.",
                      ""},
        CallFaultCase{"TargetAccessDenied",
                      {Failing(OsCall::Open, kCreateTarget, EACCES)},
                      "File access denied."},
        CallFaultCase{"ReopenNotPermitted",
                      {Failing(OsCall::Open, kReopenTarget, EPERM)},
                      "File access denied.",
                      ""},
        CallFaultCase{
            "ChainIsADirectory", {Failing(OsCall::Read, 1, EISDIR)}, "File access denied."},
        CallFaultCase{"TargetOnReadOnlyFileSystem",
                      {Failing(OsCall::Open, kCreateTarget, EROFS)},
                      "File access denied."},
        CallFaultCase{"ReadFailsWithEio", {Failing(OsCall::Read, 2, EIO)}, "I/O error 5."},
        CallFaultCase{"TargetPipeWithoutReader",
                      {Failing(OsCall::Open, kCreateTarget, ENXIO)},
                      "I/O error 6."},
        CallFaultCase{"UnknownErrorNumber", {Failing(OsCall::Read, 1, 9999)}, "I/O error 9999."},
        CallFaultCase{"ErrorNumber100", {Failing(OsCall::Write, 1, 100)}, "I/O error 100.", ""},
        CallFaultCase{"ErrorNumber101", {Failing(OsCall::Write, 1, 101)}, "I/O error 101.", ""},
        CallFaultCase{"ErrorNumber106", {Failing(OsCall::Write, 1, 106)}, "I/O error 106.", ""},
        CallFaultCase{
            "LastWriteAtCloseFails", {Failing(OsCall::Write, 1, ENOSPC)}, "I/O error 28.", ""},
        CallFaultCase{"CloseOfTheTargetFails",
                      {Failing(OsCall::Close, kCloseTarget, EIO)},
                      "I/O error 5.",
                      kFullOutput},
        CallFaultCase{
            "StatOfTheOpenChainFails", {Failing(OsCall::Fstat, 1, EOVERFLOW)}, "I/O error 75."},
        CallFaultCase{"InterruptedOpenIsRetried",
                      {Failing(OsCall::Open, kOpenChain1, EINTR)},
                      kSuccess,
                      kFullOutput},
        CallFaultCase{"InterruptedReopenIsRetried",
                      {Failing(OsCall::Open, kReopenTarget, EINTR)},
                      kSuccess,
                      kFullOutput},
        CallFaultCase{
            "InterruptedReadIsRetried", {Failing(OsCall::Read, 1, EINTR)}, kSuccess, kFullOutput},
        CallFaultCase{
            "InterruptedWriteIsRetried", {Failing(OsCall::Write, 1, EINTR)}, kSuccess, kFullOutput},
        CallFaultCase{"InterruptedCloseCountsAsClosed",
                      {Failing(OsCall::Close, kCloseTarget, EINTR)},
                      kSuccess,
                      kFullOutput},
        CallFaultCase{"ShortReadsLoseNothing", {Short(OsCall::Read, 1)}, kSuccess, kFullOutput},
        CallFaultCase{"ShortWritesLoseNothing", {Short(OsCall::Write, 3)}, kSuccess, kFullOutput},
        CallFaultCase{"ShortWritesThenAFailureKeepWhatGotOut",
                      {Failing(OsCall::Write, 3, EIO), Short(OsCall::Write, 5)},
                      "I/O error 5.",
                      "8\r\n4\r\n1,4\r"}),
    [](const testing::TestParamInfo<CallFaultCase>& case_info) { return case_info.param.name; });

// A run made to fail at each of the calls it makes, one at a time, never leaves a
// descriptor open and never reports an incomplete file as a success.
TEST_F(FaultInjectionTest, AFailureAtAnyCallLeavesNoDescriptorOpen) {
    int calls_of_a_run[static_cast<std::size_t>(OsCall::kCount)] = {};
    {
        const test_support::FaultyOsCalls counting;
        ASSERT_EQ(RunConversion(chain1_, chain2_, target_, kSymbols).message, kSuccess);
        for (std::size_t call = 0; call < std::size(calls_of_a_run); ++call)
            calls_of_a_run[call] = counting.calls(static_cast<OsCall>(call));
    }
    EXPECT_GT(calls_of_a_run[static_cast<std::size_t>(OsCall::Open)], 0);
    for (std::size_t call = 0; call < std::size(calls_of_a_run); ++call) {
        for (int number = 1; number <= calls_of_a_run[call]; ++number) {
            const int descriptors_before = test_support::CountOpenDescriptors();
            ConversionOutcome outcome;
            {
                const test_support::FaultyOsCalls faults(
                    {Failing(static_cast<OsCall>(call), number, EIO)});
                outcome = RunConversion(chain1_, chain2_, target_, kSymbols);
            }
            EXPECT_EQ(test_support::CountOpenDescriptors(), descriptors_before)
                << "call " << call << " #" << number;
            // Some failures lose nothing: closing a chain file that was read to its end,
            // or finding no size to reserve. A run that succeeds must be whole, though.
            if (outcome.kind == OutcomeKind::Success) {
                EXPECT_EQ(ReadBytes(target_), kFullOutput) << "call " << call << " #" << number;
            } else {
                EXPECT_EQ(outcome.message, "I/O error 5.") << "call " << call << " #" << number;
            }
        }
    }
}

// The system would cut such a name at the NUL and use the shorter one.
TEST_F(FaultInjectionTest, ANameWithANulInsideIsRefusedWithoutTouchingAnyFile) {
    using namespace std::string_literals;
    const fs::path with_nul[] = {chain1_.native() + "\0.x"s, chain2_.native() + "\0.x"s,
                                 target_.native() + "\0.x"s};
    for (int named = 0; named < 3; ++named) {
        const fs::path name1 = named == 0 ? with_nul[0] : chain1_;
        const fs::path name2 = named == 1 ? with_nul[1] : chain2_;
        const fs::path name3 = named == 2 ? with_nul[2] : target_;
        const test_support::FaultyOsCalls counting;
        const ConversionOutcome outcome = RunConversion(name1, name2, name3, kSymbols);
        EXPECT_EQ(outcome.kind, OutcomeKind::FileFailure) << named;
        EXPECT_EQ(outcome.message, "Invalid filename.") << named;
        EXPECT_EQ(counting.all_calls(), 0) << named;
        EXPECT_FALSE(fs::exists(target_)) << named;
    }
    EXPECT_EQ(ReadChain(with_nul[0]).status.Message(), "Invalid filename.");
    CoordinateFile file;
    EXPECT_EQ(file.CreateCoordinateFile(with_nul[2]).Message(), "Invalid filename.");
    EXPECT_FALSE(fs::exists(target_));
}

bool RunsUnderValgrind() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload != nullptr && std::string_view(preload).find("vgpreload") != std::string::npos;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// /dev/zero is one endless line: it fills any memory given to it.
TEST_F(FaultInjectionTest, AChainThatDoesNotFitIntoMemoryEndsInOutOfMemory) {
    if (kSanitized || RunsUnderValgrind())
        GTEST_SKIP() << "the sanitizers and valgrind reserve far more address space than any "
                        "limit that would make this run short";
    const fs::path one = chain1_, two = chain2_, target = target_;
    const auto message = RunInChild([&] {
        // Room for what the process already maps, and 64 MiB more.
        long mapped_pages = 0;
        std::ifstream("/proc/self/statm") >> mapped_pages;
        const auto limit_bytes =
            static_cast<rlim_t>(mapped_pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
            (rlim_t{64} << 20);
        const rlimit limit{limit_bytes, limit_bytes};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return std::string("setrlimit failed");
        const int descriptors_before = test_support::CountOpenDescriptors();
        const ConversionOutcome outcome = RunConversion("/dev/zero", two, target, kSymbols);
        if (test_support::CountOpenDescriptors() != descriptors_before)
            return std::string("a descriptor was left open");
        if (outcome.kind != OutcomeKind::FileFailure) return std::string("not a file failure");
        // Memory is back for the next run.
        const ConversionOutcome next = RunConversion(one, two, target, kSymbols);
        return outcome.message + " then " + next.message;
    });
    EXPECT_EQ(message, std::string("Out of memory. then ") + kSuccess);
    EXPECT_TRUE(ReadBytes(target_) == kFullOutput);  // anything else may be far too long to print
}

}  // namespace
}  // namespace conversion
