// SPDX-License-Identifier: MIT
// A failing machine: too few file descriptors, a file size limit or a full disk hit part
// way through, too little memory, files and folders the user may not read or write, files
// that change, a run killed or ended by a signal, two runs at one target. Each must end in
// the right message, never leave an incomplete coordinate file under the target's name nor
// a temporary file beside it, keep an old target whole, and leave the next run working.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chain_file.h"
#include "child_process.h"
#include "conversion.h"
#include "coordinate_file.h"
#include "os_call_faults.h"
#include "pair_model.h"
#include "temp_folder.h"

namespace conversion {
namespace {

namespace fs = std::filesystem;
using test_support::NamesIn;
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

// An old coordinate file that a failed run must leave as it was.
const char kOldTarget[] = "3\r\n3\r\n1,3\r\n";

TEST_F(FaultInjectionTest, AFileSizeLimitPartWayThroughLeavesTheOldTargetWhole) {
    // About 25 MB of pair lines, far more than the limit lets through.
    const fs::path long1 = folder_.Write("long1.ptn", std::string(1500, 'a'));
    const fs::path long2 = folder_.Write("long2.ptn", std::string(1500, 'a'));
    const fs::path complete = folder_ / "complete.cor";
    ASSERT_EQ(RunConversion(long1, long2, complete, kSymbols).message, kSuccess);
    const std::string full_output = ReadBytes(complete);
    folder_.Write("out.cor", kOldTarget);

    constexpr rlim_t kLimit = 3 * 1024 * 1024 + 12345;  // not on a buffer boundary
    ASSERT_GT(full_output.size(), 2 * kLimit);
    const auto message = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);  // make the kernel report EFBIG instead of killing us
        const rlimit limit{kLimit, kLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
        return RunConversion(long1, long2, target_, kSymbols).message;
    });
    EXPECT_EQ(message, "I/O error 27.");
    EXPECT_EQ(ReadBytes(target_), kOldTarget);
    EXPECT_EQ(NamesIn(folder_.path()),
              (std::vector<std::string>{"complete.cor", "long1.ptn", "long2.ptn", "one.ptn",
                                        "out.cor", "two.ptn"}));

    EXPECT_EQ(RunConversion(long1, long2, target_, kSymbols).message, kSuccess);
    EXPECT_TRUE(ReadBytes(target_) == full_output);  // far too long to print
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

TEST_F(PermissionTest, WriteOnlyTargetIsRefusedAndLeftAsItWas) {
    const fs::path target = folder_.Write("write-only.cor", "old\r\n");
    fs::permissions(target,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    EXPECT_EQ(RunWithoutPrivileges(
                  [&] { return RunConversion(chain1_, chain2_, target, kSymbols).message; }),
              "File access denied.");
    EXPECT_EQ(ReadBytes(target), "old\r\n");
}

// A folder the user may not add files to, holding a target the user may write: the
// target cannot be replaced, so it is written in place.
TEST_F(PermissionTest, AWritableTargetInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    fs::create_directory(folder_ / "closed");
    const fs::path target =
        folder_.Write("closed/out.cor", "old contents, longer than the new\r\n");
    fs::permissions(target, fs::perms::all);
    fs::permissions(folder_ / "closed", fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(RunWithoutPrivileges(
                  [&] { return RunConversion(chain1_, chain2_, target, kSymbols).message; }),
              kSuccess);
    EXPECT_EQ(ReadBytes(target),
              "8\r\n4\r\n1,4\r\n5,4\r\n2,3\r\n6,3\r\n3,2\r\n7,2\r\n4,1\r\n8,1\r\n");
    EXPECT_EQ(NamesIn(folder_ / "closed"), std::vector<std::string>{"out.cor"});
}

// A sticky folder such as /tmp lets nobody but a file's owner replace it: another user's
// file that this user may write is written in place.
TEST_F(PermissionTest, AnotherUsersWritableTargetInAStickyFolderIsWrittenInPlace) {
    fs::create_directory(folder_ / "shared");
    const fs::path target =
        folder_.Write("shared/out.cor", "old contents, longer than the new\r\n");
    fs::permissions(target, fs::perms::all);
    fs::permissions(folder_ / "shared", fs::perms::all | fs::perms::sticky_bit);
    if (::geteuid() != 0) GTEST_SKIP() << "the target must belong to another user: run as root";
    EXPECT_EQ(RunWithoutPrivileges(
                  [&] { return RunConversion(chain1_, chain2_, target, kSymbols).message; }),
              kSuccess);
    EXPECT_EQ(ReadBytes(target),
              "8\r\n4\r\n1,4\r\n5,4\r\n2,3\r\n6,3\r\n3,2\r\n7,2\r\n4,1\r\n8,1\r\n");
    EXPECT_EQ(NamesIn(folder_ / "shared"), std::vector<std::string>{"out.cor"});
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
// go on, short counts that lose nothing. No run may leave a descriptor open, and a failed
// one leaves the target as it was: absent, or an old file whole.
struct CallFaultCase {
    CallFaultCase(const char* case_name, std::vector<test_support::OsCallFault> call_faults,
                  const char* expected_message, bool has_old_target = true)
        : name(case_name),
          faults(std::move(call_faults)),
          message(expected_message),
          old_target(has_old_target) {}

    const char* name;
    std::vector<test_support::OsCallFault> faults;
    const char* message;
    bool old_target;  // an old coordinate file is there before the run
};

void PrintTo(const CallFaultCase& c, std::ostream* out) { *out << c.name; }

class CallFaultTest : public FaultInjectionTest,
                      public testing::WithParamInterface<CallFaultCase> {};

// The coordinate file of the fixture's chains.
const std::string kFullOutput =
    "8\r\n4\r\n1,4\r\n5,4\r\n2,3\r\n6,3\r\n3,2\r\n7,2\r\n4,1\r\n8,1\r\n";

TEST_P(CallFaultTest, EndsInItsMessageAndLeavesNoDescriptorOpen) {
    const CallFaultCase& c = GetParam();
    if (c.old_target) folder_.Write("out.cor", kOldTarget);
    const std::vector<std::string> names_before = NamesIn(folder_.path());
    const int descriptors_before = test_support::CountOpenDescriptors();
    ConversionOutcome outcome;
    {
        const test_support::FaultyOsCalls faults(c.faults);
        outcome = RunConversion(chain1_, chain2_, target_, kSymbols);
    }
    EXPECT_EQ(test_support::CountOpenDescriptors(), descriptors_before);
    EXPECT_EQ(outcome.message, c.message);
    const bool succeeded = c.message == std::string(kSuccess);
    EXPECT_EQ(outcome.kind, succeeded ? OutcomeKind::Success : OutcomeKind::FileFailure);
    if (succeeded) {
        EXPECT_EQ(ReadBytes(target_), kFullOutput);
    } else if (c.old_target) {
        EXPECT_EQ(ReadBytes(target_), kOldTarget);
    } else {
        EXPECT_FALSE(fs::exists(target_));
    }
    // Neither a temporary file nor anything else is left beside the target.
    std::vector<std::string> names_after = names_before;
    if (succeeded && !c.old_target) {
        names_after.push_back("out.cor");
        std::sort(names_after.begin(), names_after.end());
    }
    EXPECT_EQ(NamesIn(folder_.path()), names_after);
    // Nothing of the failure stays behind for the next run.
    EXPECT_EQ(RunConversion(chain1_, chain2_, target_, kSymbols).message, kSuccess);
    EXPECT_EQ(ReadBytes(target_), kFullOutput);
}

using test_support::OsCall;
using test_support::OsCallFault;

// The opens of a run with an old target, in order: chain 1, chain 2, the target itself
// (to see that the user may read and write it), the temporary file beside it. Without an
// old target the temporary file is the third.
constexpr int kOpenChain1 = 1, kOpenChain2 = 2, kOpenTarget = 3, kOpenAside = 4;
constexpr int kOpenAsideOfANewTarget = 3;
// The closes: chain 1, chain 2, the target, the temporary file.
constexpr int kCloseAside = 4;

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
                      {Failing(OsCall::Open, kOpenTarget, EMFILE)},
                      "Too many open files."},
        CallFaultCase{"SystemOutOfDescriptors",
                      {Failing(OsCall::Open, kOpenAside, ENFILE)},
                      "Too many open files."},
        CallFaultCase{"NewTargetOutOfDescriptors",
                      {Failing(OsCall::Open, kOpenAsideOfANewTarget, EMFILE)},
                      "Too many open files.",
                      false},
        CallFaultCase{"TargetAccessDenied",
                      {Failing(OsCall::Open, kOpenTarget, EACCES)},
                      "File access denied."},
        CallFaultCase{"TargetNotPermitted",
                      {Failing(OsCall::Open, kOpenTarget, EPERM)},
                      "File access denied."},
        // The folder takes no new file, but the old target may be written: in place.
        CallFaultCase{
            "FolderRefusesTheFileAside", {Failing(OsCall::Open, kOpenAside, EACCES)}, kSuccess},
        CallFaultCase{"FolderRefusesANewTarget",
                      {Failing(OsCall::Open, kOpenAsideOfANewTarget, EACCES)},
                      "File access denied.",
                      false},
        CallFaultCase{
            "ChainIsADirectory", {Failing(OsCall::Read, 1, EISDIR)}, "File access denied."},
        CallFaultCase{"TargetOnReadOnlyFileSystem",
                      {Failing(OsCall::Open, kOpenTarget, EROFS)},
                      "File access denied."},
        CallFaultCase{"NewTargetOnReadOnlyFileSystem",
                      {Failing(OsCall::Open, kOpenAsideOfANewTarget, EROFS)},
                      "File access denied.",
                      false},
        CallFaultCase{"ReadFailsWithEio", {Failing(OsCall::Read, 2, EIO)}, "I/O error 5."},
        CallFaultCase{"UnknownErrorNumber", {Failing(OsCall::Read, 1, 9999)}, "I/O error 9999."},
        CallFaultCase{"ErrorNumber100", {Failing(OsCall::Write, 1, 100)}, "I/O error 100."},
        CallFaultCase{"ErrorNumber101", {Failing(OsCall::Write, 1, 101)}, "I/O error 101."},
        CallFaultCase{"ErrorNumber106", {Failing(OsCall::Write, 1, 106)}, "I/O error 106."},
        CallFaultCase{"DiskFull", {Failing(OsCall::Write, 1, ENOSPC)}, "I/O error 28."},
        CallFaultCase{
            "DiskFullForANewTarget", {Failing(OsCall::Write, 1, ENOSPC)}, "I/O error 28.", false},
        CallFaultCase{"QuotaExceeded", {Failing(OsCall::Write, 1, EDQUOT)}, "I/O error 122."},
        CallFaultCase{"SyncFails", {Failing(OsCall::Fsync, 1, EIO)}, "I/O error 5."},
        CallFaultCase{
            "CloseOfTheFileAsideFails", {Failing(OsCall::Close, kCloseAside, EIO)}, "I/O error 5."},
        CallFaultCase{
            "PuttingItInPlaceFails", {Failing(OsCall::Rename, 1, EBUSY)}, "I/O error 16."},
        CallFaultCase{
            "StatOfTheOpenChainFails", {Failing(OsCall::Fstat, 1, EOVERFLOW)}, "I/O error 75."},
        CallFaultCase{
            "InterruptedOpenIsRetried", {Failing(OsCall::Open, kOpenChain1, EINTR)}, kSuccess},
        CallFaultCase{"InterruptedOpenOfTheTargetIsRetried",
                      {Failing(OsCall::Open, kOpenTarget, EINTR)},
                      kSuccess},
        CallFaultCase{
            "InterruptedOpenAsideIsRetried", {Failing(OsCall::Open, kOpenAside, EINTR)}, kSuccess},
        CallFaultCase{"InterruptedReadIsRetried", {Failing(OsCall::Read, 1, EINTR)}, kSuccess},
        CallFaultCase{"InterruptedWriteIsRetried", {Failing(OsCall::Write, 1, EINTR)}, kSuccess},
        CallFaultCase{"InterruptedCloseCountsAsClosed",
                      {Failing(OsCall::Close, kCloseAside, EINTR)},
                      kSuccess},
        CallFaultCase{"ShortReadsLoseNothing", {Short(OsCall::Read, 1)}, kSuccess},
        CallFaultCase{"ShortWritesLoseNothing", {Short(OsCall::Write, 3)}, kSuccess},
        CallFaultCase{"ShortWritesThenAFailure",
                      {Failing(OsCall::Write, 3, EIO), Short(OsCall::Write, 5)},
                      "I/O error 5."}),
    [](const testing::TestParamInfo<CallFaultCase>& case_info) { return case_info.param.name; });

// A run made to fail at each of the calls it makes, one at a time, never leaves a
// descriptor open, never reports an incomplete file as a success, and leaves the old
// target whole and nothing beside it.
TEST_F(FaultInjectionTest, AFailureAtAnyCallLeavesTheOldTargetWholeAndNoDescriptorOpen) {
    folder_.Write("out.cor", kOldTarget);
    const std::vector<std::string> names = NamesIn(folder_.path());
    int calls_of_a_run[static_cast<std::size_t>(OsCall::kCount)] = {};
    {
        const test_support::FaultyOsCalls counting;
        ASSERT_EQ(RunConversion(chain1_, chain2_, target_, kSymbols).message, kSuccess);
        for (std::size_t call = 0; call < std::size(calls_of_a_run); ++call)
            calls_of_a_run[call] = counting.calls(static_cast<OsCall>(call));
    }
    EXPECT_GT(calls_of_a_run[static_cast<std::size_t>(OsCall::Open)], 0);
    EXPECT_GT(calls_of_a_run[static_cast<std::size_t>(OsCall::Rename)], 0);
    for (std::size_t call = 0; call < std::size(calls_of_a_run); ++call) {
        for (int number = 1; number <= calls_of_a_run[call]; ++number) {
            folder_.Write("out.cor", kOldTarget);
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
                EXPECT_EQ(ReadBytes(target_), kOldTarget) << "call " << call << " #" << number;
            }
            EXPECT_EQ(NamesIn(folder_.path()), names) << "call " << call << " #" << number;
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

// Running out of memory at any point of a run: the run's memory is taken before the target
// is touched, and whatever fails after that leaves the old target whole, so at every limit
// the target is either the old file or the complete new one.
TEST_F(FaultInjectionTest, OutOfMemoryAtAnyPointLeavesTheOldTargetWhole) {
    if (kSanitized || RunsUnderValgrind())
        GTEST_SKIP() << "the sanitizers and valgrind reserve far more address space than any "
                        "limit that would make this run short";
    // 8 MiB of residues, whose positions take 32 MiB more when regrouped; no pairs, so the
    // new coordinate file is short.
    constexpr std::size_t kResidues = std::size_t{8} << 20;
    const fs::path long_chain = folder_.Write("long.ptn", std::string(kResidues, 'a'));
    const fs::path no_pairs = folder_.Write("c.ptn", "c\n");
    const std::string new_output = std::to_string(kResidues) + "\r\n1\r\n";
    int failures = 0;
    for (int extra_mib = 4; extra_mib <= 80; extra_mib += 4) {
        folder_.Write("out.cor", kOldTarget);
        const fs::path target = target_;
        const auto message = RunInChild([&] {
            long mapped_pages = 0;
            std::ifstream("/proc/self/statm") >> mapped_pages;
            const auto limit_bytes =
                static_cast<rlim_t>(mapped_pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                (static_cast<rlim_t>(extra_mib) << 20);
            const rlimit limit{limit_bytes, limit_bytes};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) return std::string("setrlimit failed");
            return RunConversion(long_chain, no_pairs, target, kSymbols).message;
        });
        ASSERT_TRUE(message.has_value()) << extra_mib << " MiB";
        if (*message == kSuccess) {
            EXPECT_EQ(ReadBytes(target_), new_output) << extra_mib << " MiB";
        } else {
            ++failures;
            EXPECT_EQ(*message, "Out of memory.") << extra_mib << " MiB";
            EXPECT_EQ(ReadBytes(target_), kOldTarget) << extra_mib << " MiB";
        }
        EXPECT_EQ(NamesIn(folder_.path()),
                  (std::vector<std::string>{"c.ptn", "long.ptn", "one.ptn", "out.cor", "two.ptn"}))
            << extra_mib << " MiB";
    }
    // The limits must reach from too little to enough.
    EXPECT_GT(failures, 0);
    EXPECT_LT(failures, 20);
}

// A signal that ends the process mid-run: SIGINT and SIGTERM remove the file written aside
// as they end it, SIGKILL cannot be caught and leaves it, hidden beside the target; the
// target's name holds the old file in every case. An ignored signal changes nothing.
struct SignalCase {
    const char* name;
    int signal;
    bool ignored;
    bool leaves_file_aside;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class SignalTest : public FaultInjectionTest, public testing::WithParamInterface<SignalCase> {};

// The wait status of a child that runs `body` and then exits with 0.
int WaitStatusOfChild(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return status;
}

TEST_P(SignalTest, EndsTheRunAndLeavesTheOldTargetUnderItsName) {
    const SignalCase& c = GetParam();
    // About 25 MB of pair lines: the run writes its buffer out many times.
    const fs::path long1 = folder_.Write("long1.ptn", std::string(1500, 'a'));
    const fs::path long2 = folder_.Write("long2.ptn", std::string(1500, 'a'));
    folder_.Write("out.cor", kOldTarget);
    const std::vector<std::string> names = NamesIn(folder_.path());
    const fs::path target = target_;
    const int status = WaitStatusOfChild([&] {
        if (c.ignored) std::signal(c.signal, SIG_IGN);
        const test_support::FaultyOsCalls faults(
            {{.call = OsCall::Write,
              .first = 3,
              .times = 1,
              .limit = std::numeric_limits<std::size_t>::max(),  // the write itself goes on
              .signal = c.signal}});
        const bool succeeded =
            RunConversion(long1, long2, target, kSymbols).kind == OutcomeKind::Success;
        ::_exit(succeeded ? 0 : 1);
    });
    const std::vector<std::string> names_after = NamesIn(folder_.path());
    if (c.ignored) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(ReadBytes(target_).substr(0, 10), "1500\r\n1500");
        EXPECT_EQ(names_after, names);
        return;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_EQ(ReadBytes(target_), kOldTarget);
    if (!c.leaves_file_aside) {
        EXPECT_EQ(names_after, names);
        return;
    }
    ASSERT_EQ(names_after.size(), names.size() + 1);
    EXPECT_TRUE(names_after[0].starts_with(".out.cor-") && names_after[0].ends_with(".part"))
        << names_after[0];
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         testing::Values(SignalCase{"Interrupt", SIGINT, false, false},
                                         SignalCase{"Terminate", SIGTERM, false, false},
                                         SignalCase{"Kill", SIGKILL, false, true},
                                         SignalCase{"IgnoredInterrupt", SIGINT, true, false}),
                         [](const testing::TestParamInfo<SignalCase>& case_info) {
                             return case_info.param.name;
                         });

// Two runs at one target at the same time: each writes its own file aside, and the target
// ends up as the one or the other, whole, never a mixture of both.
TEST_F(FaultInjectionTest, TwoRunsAtOneTargetLeaveOneWholeFile) {
    const fs::path a1 = folder_.Write("a1.ptn", std::string(1200, 'a'));
    const fs::path a2 = folder_.Write("a2.ptn", std::string(1000, 'a'));
    const fs::path c1 = folder_.Write("c1.ptn", std::string(1000, 'c'));
    const fs::path c2 = folder_.Write("c2.ptn", std::string(1200, 'c'));
    const std::string output_a =
        test_support::ModelCoordinateFile(std::string(1200, 'a'), std::string(1000, 'a'), kSymbols);
    const std::string output_c =
        test_support::ModelCoordinateFile(std::string(1000, 'c'), std::string(1200, 'c'), kSymbols);
    folder_.Write("out.cor", kOldTarget);
    const std::vector<std::string> names = NamesIn(folder_.path());
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const fs::path target = target_;
    const auto start_run = [&](const fs::path& one, const fs::path& two) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(start[1]);
            char go = 0;
            if (::read(start[0], &go, 1) != 0) ::_exit(2);  // both start when the pipe closes
            // Small writes make each run take long enough to overlap with the other.
            const test_support::FaultyOsCalls faults(
                {{.call = OsCall::Write, .times = 0, .limit = 16 * 1024}});
            ::_exit(RunConversion(one, two, target, kSymbols).kind == OutcomeKind::Success ? 0 : 1);
        }
        return child;
    };
    const pid_t run_a = start_run(a1, a2);
    const pid_t run_c = start_run(c1, c2);
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t run : {run_a, run_c}) {
        int status = 0;
        ASSERT_EQ(::waitpid(run, &status, 0), run);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string result = ReadBytes(target_);
    EXPECT_TRUE(result == output_a || result == output_c)
        << result.size() << " bytes, starting " << result.substr(0, 12);
    EXPECT_EQ(NamesIn(folder_.path()), names);
}

// A real full disk, where the test may mount a small one: the system's error, the old
// target whole and no file left beside it, and the room given back for the next run.
TEST_F(FaultInjectionTest, ARealFullDiskLeavesTheOldTargetWhole) {
    const fs::path disk = folder_ / "disk";
    fs::create_directory(disk);
    if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root and a system that lets it";
    const fs::path long_chain = folder_.Write("long.ptn", std::string(1000, 'a'));  // 10 MB
    const fs::path target = disk / "full.cor";
    { std::ofstream(target, std::ios::binary) << kOldTarget; }
    const ConversionOutcome full = RunConversion(long_chain, long_chain, target, kSymbols);
    const std::string kept = ReadBytes(target);
    const std::vector<std::string> names = NamesIn(disk);
    const ConversionOutcome small = RunConversion(long_chain, chain2_, target, kSymbols);
    const std::string written = ReadBytes(target);
    ::umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(full.message, "I/O error 28.");
    EXPECT_EQ(kept, kOldTarget);
    EXPECT_EQ(names, std::vector<std::string>{"full.cor"});
    EXPECT_EQ(small.message, kSuccess);
    EXPECT_EQ(written, test_support::ModelCoordinateFile(std::string(1000, 'a'), "tgca", kSymbols));
}

// A replaced target stays what it was to the user but for its contents: its mode (and, for
// root, its owner and group), and the links that lead to it.
TEST_F(FaultInjectionTest, AReplacedTargetKeepsItsModeOwnerAndLinks) {
    fs::create_directory(folder_ / "results");
    const fs::path real = folder_.Write("results/real.cor", kOldTarget);
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    const bool as_root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (as_root) {
        ASSERT_EQ(::chown(real.c_str(), kNobody, kNobody), 0);
    }
    fs::create_symlink("results/real.cor", folder_ / "link.cor");
    ASSERT_EQ(RunConversion(chain1_, chain2_, folder_ / "link.cor", kSymbols).message, kSuccess);
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.cor"));
    EXPECT_EQ(ReadBytes(real), kFullOutput);
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
    if (as_root) {
        EXPECT_EQ(info.st_uid, kNobody);
        EXPECT_EQ(info.st_gid, kNobody);
    }
    EXPECT_EQ(NamesIn(folder_ / "results"), std::vector<std::string>{"real.cor"});
}

}  // namespace
}  // namespace conversion
