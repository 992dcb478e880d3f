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
#include <string>
#include <vector>

#include "child_process.h"
#include "conversion.h"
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

TEST_F(FaultInjectionTest, ANamedPipeWhoseWriterClosesEarly) {
    const fs::path pipe = folder_ / "pipe.ptn";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The writer sends part of a line and closes without a line break.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int fd = ::open(pipe.c_str(), O_WRONLY);
        const bool ok = fd >= 0 && ::write(fd, "ac", 2) == 2;
        ::_exit(ok && ::close(fd) == 0 ? 0 : 1);
    }
    const ConversionOutcome outcome = RunConversion(pipe, chain2_, target_, kSymbols);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_EQ(outcome.message, kSuccess);
    EXPECT_EQ(ReadBytes(target_), "2\r\n4\r\n1,4\r\n2,3\r\n");
}

}  // namespace
}  // namespace conversion
