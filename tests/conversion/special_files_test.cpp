// SPDX-License-Identifier: MIT
// Files that are not regular files: named pipes with or without a program at the other
// end, and devices, as chains and as the target; and a case-insensitive folder, where two
// spellings are one file. Every run that could block happens in a child process with an
// alarm set, so that a run that blocks fails the test in seconds instead of hanging it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "conversion.h"
#include "os_call_faults.h"
#include "pair_model.h"
#include "system_calls_posix.h"
#include "temp_folder.h"

namespace conversion {
namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;

const std::vector<std::string> kSymbols = {"a", "c", "g", "t"};
const char kSuccess[] = "Umwandlung erfolgreich abgeschlossen";
const char kTargetIsSource[] = "Die Zieldatei darf keine der Quelldateien sein";

// Far longer than any run here takes, even under valgrind.
constexpr unsigned kAlarmSeconds = 10;

std::optional<std::string> RunBounded(const std::function<std::string()>& body) {
    return test_support::RunInChild([&] {
        ::alarm(kAlarmSeconds);
        return body();
    });
}

// Starts a helper process that runs `body` under an alarm and exits with what it returns.
pid_t StartHelper(const std::function<int()>& body) {
    const pid_t helper = ::fork();
    if (helper == 0) {
        ::alarm(kAlarmSeconds);
        ::_exit(body());
    }
    return helper;
}

bool HelperSucceeded(pid_t helper) {
    int status = 0;
    return helper > 0 && ::waitpid(helper, &status, 0) == helper && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

class SpecialFileTest : public testing::Test {
  protected:
    test_support::TempFolder folder_;
    const std::string residues2_ = "tgca";
    const fs::path chain2_ = folder_.Write("two.ptn", residues2_ + "\r\n");
    const fs::path target_ = folder_ / "out.cor";
    const fs::path pipe_ = folder_ / "pipe";

    void SetUp() override { ASSERT_EQ(::mkfifo(pipe_.c_str(), 0600), 0); }
};

// A loop block device over a small image in the test folder, detached again at the end.
class LoopDevice {
  public:
    explicit LoopDevice(const fs::path& image) {
        if (::geteuid() != 0) {
            why_not_ = "only root can attach a loop device";
            return;
        }
        const std::string command = "losetup -f --show '" + image.string() + "' 2>/dev/null";
        FILE* output = ::popen(command.c_str(), "r");
        if (output == nullptr) {
            why_not_ = "cannot run losetup";
            return;
        }
        char line[256] = {};
        const bool got_line = std::fgets(line, sizeof line, output) != nullptr;
        if (::pclose(output) != 0 || !got_line) {
            why_not_ = "no loop device can be attached here";
            return;
        }
        std::string name = line;
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        device_ = name;
    }
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;
    ~LoopDevice() {
        if (!device_.empty()) [[maybe_unused]]
            const int ignored = std::system(("losetup -d '" + device_.string() + "'").c_str());
    }

    [[nodiscard]] const fs::path& device() const { return device_; }
    [[nodiscard]] const std::string& why_not() const { return why_not_; }

  private:
    fs::path device_;
    std::string why_not_;
};

enum class FileKind { NamedPipe, CharacterDevice, LinkToCharacterDevice, BlockDevice };

struct SameFileCase {
    const char* name;
    FileKind kind;
    bool as_first_chain;  // else as the second
};

void PrintTo(const SameFileCase& c, std::ostream* out) { *out << c.name; }

class SameFileTest : public SpecialFileTest, public testing::WithParamInterface<SameFileCase> {};

// Any kind of file named as a chain and as the target is one file, and refused before
// anything is opened: a pipe would otherwise block, a device be overwritten.
TEST_P(SameFileTest, RefusesEveryKindOfFileAsBothChainAndTarget) {
    const SameFileCase& c = GetParam();
    fs::path chain;
    fs::path target;
    std::optional<LoopDevice> loop;
    std::string image_bytes;
    switch (c.kind) {
        case FileKind::NamedPipe:
            chain = target = pipe_;
            break;
        case FileKind::CharacterDevice:
            chain = target = "/dev/null";
            break;
        case FileKind::LinkToCharacterDevice:
            chain = "/dev/null";
            target = folder_ / "null.cor";
            fs::create_symlink("/dev/null", target);
            break;
        case FileKind::BlockDevice: {
            for (int i = 0; i < 64 * 1024; ++i) image_bytes += "acgt\n"[i % 5];
            loop.emplace(folder_.Write("disk.img", image_bytes));
            if (loop->device().empty()) GTEST_SKIP() << loop->why_not();
            chain = target = loop->device();
            break;
        }
    }
    const fs::path name1 = c.as_first_chain ? chain : chain2_;
    const fs::path name2 = c.as_first_chain ? chain2_ : chain;
    EXPECT_EQ(RunBounded([&] { return RunConversion(name1, name2, target, kSymbols).message; }),
              kTargetIsSource);
    if (c.kind == FileKind::BlockDevice) {
        EXPECT_EQ(ReadBytes(chain), image_bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SameFileTest,
    testing::Values(SameFileCase{"NamedPipe", FileKind::NamedPipe, true},
                    SameFileCase{"CharacterDevice", FileKind::CharacterDevice, false},
                    SameFileCase{"LinkToCharacterDevice", FileKind::LinkToCharacterDevice, true},
                    SameFileCase{"BlockDevice", FileKind::BlockDevice, true}),
    [](const testing::TestParamInfo<SameFileCase>& case_info) { return case_info.param.name; });

// A case-insensitive folder, as FUSE's vfat makes one: a file is found under any case of
// its name, each spelling with an identity of its own, but the folder lists it under one
// spelling only. Faked on the test's own file system through the folder listing of the
// file seam: both spellings are real files here, so each has an identity, and the listing
// leaves out the one a case-insensitive folder would not show.
class CaseInsensitiveListing {
  public:
    explicit CaseInsensitiveListing(std::vector<std::string> unlisted, bool unreadable = false)
        : saved_(platform::ActivePosixCalls()) {
        Unlisted() = std::move(unlisted);
        platform::ActivePosixCalls().read_folder = &ReadFolder;
        if (unreadable) platform::ActivePosixCalls().open_folder = &RefuseFolder;
    }
    CaseInsensitiveListing(const CaseInsensitiveListing&) = delete;
    CaseInsensitiveListing& operator=(const CaseInsensitiveListing&) = delete;
    ~CaseInsensitiveListing() {
        platform::ActivePosixCalls() = saved_;
        Unlisted().clear();
    }

  private:
    static std::vector<std::string>& Unlisted() {
        static std::vector<std::string> names;
        return names;
    }
    static dirent* ReadFolder(DIR* folder) {
        for (;;) {
            dirent* const entry = ::readdir(folder);
            if (entry == nullptr ||
                std::find(Unlisted().begin(), Unlisted().end(), entry->d_name) == Unlisted().end())
                return entry;
        }
    }
    static DIR* RefuseFolder(const char*) {
        errno = EACCES;
        return nullptr;
    }

    platform::PosixCalls saved_;
};

struct CaseVariantCase {
    const char* name;
    const char* target;                 // in the test folder, beside the chain "a.ptn"
    bool target_exists;                 // as a file of its own
    std::vector<std::string> unlisted;  // names the folder does not list
    bool unreadable_folder;
    bool refused;
};

void PrintTo(const CaseVariantCase& c, std::ostream* out) { *out << c.name; }

class CaseVariantTest : public testing::TestWithParam<CaseVariantCase> {};

TEST_P(CaseVariantTest, IsOneFileWithTheSourceWhereTheFolderListsOnlyOneOfTheTwo) {
    const CaseVariantCase& c = GetParam();
    test_support::TempFolder folder;
    fs::create_directory(folder / "sub");
    const fs::path chain = folder.Write("a.ptn", "acgt\n");
    const fs::path other = folder.Write("b.ptn", "tgca\n");
    const fs::path target = folder / c.target;
    if (c.target_exists) folder.Write(c.target, "the other file\n");
    ConversionOutcome outcome;
    {
        const CaseInsensitiveListing listing(c.unlisted, c.unreadable_folder);
        outcome = RunConversion(chain, other, target, kSymbols);
    }
    EXPECT_EQ(ReadBytes(chain), "acgt\n");
    if (c.refused) {
        EXPECT_EQ(outcome.kind, OutcomeKind::TargetIsSource);
        EXPECT_EQ(outcome.message, kTargetIsSource);
        EXPECT_EQ(ReadBytes(target), "the other file\n");
    } else {
        EXPECT_EQ(outcome.message, kSuccess);
        EXPECT_EQ(ReadBytes(target), test_support::ModelCoordinateFile("acgt", "tgca", kSymbols));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, CaseVariantTest,
    testing::Values(
        // A case-insensitive folder: the target is the chain under another spelling.
        CaseVariantCase{"TargetSpellingUnlisted", "A.PTN", true, {"A.PTN"}, false, true},
        CaseVariantCase{"SourceSpellingUnlisted", "A.PTN", true, {"a.ptn"}, false, true},
        CaseVariantCase{"RelativeSpelling", "./A.ptn", true, {"A.ptn"}, false, true},
        // A folder that cannot be listed cannot show that the two are two files.
        CaseVariantCase{"FolderCannotBeListed", "A.PTN", true, {}, true, true},
        // A case-sensitive folder lists both: two files.
        CaseVariantCase{"BothListed", "A.PTN", true, {}, false, false},
        // A name that no file has yet is a new file.
        CaseVariantCase{"NewTarget", "A.PTN", false, {}, false, false},
        // More than case differs, or another folder: never taken for the chain.
        CaseVariantCase{"NamesDifferBeyondCase", "A.PTX", true, {"A.PTX"}, false, false},
        CaseVariantCase{"AnotherFolder", "sub/A.PTN", true, {"A.PTN"}, false, false}),
    [](const testing::TestParamInfo<CaseVariantCase>& case_info) { return case_info.param.name; });

struct PipeChainCase {
    const char* name;
    bool has_writer;
    int writer_delay_ms;  // after the run has started
    int run_delay_ms;     // so that the writer is there first
    std::string sent;
    std::string chain;
};

void PrintTo(const PipeChainCase& c, std::ostream* out) { *out << c.name; }

class PipeChainTest : public SpecialFileTest, public testing::WithParamInterface<PipeChainCase> {};

TEST_P(PipeChainTest, ReadsWhatTheWriterSendsAndNeverWaitsForever) {
    const PipeChainCase& c = GetParam();
    const pid_t writer = !c.has_writer ? 0 : StartHelper([&] {
        ::usleep(static_cast<useconds_t>(c.writer_delay_ms) * 1000);
        const int fd = ::open(pipe_.c_str(), O_WRONLY);
        const bool sent = fd >= 0 && ::write(fd, c.sent.data(), c.sent.size()) ==
                                         static_cast<ssize_t>(c.sent.size());
        return sent && ::close(fd) == 0 ? 0 : 1;
    });
    const auto message = RunBounded([&] {
        ::usleep(static_cast<useconds_t>(c.run_delay_ms) * 1000);
        // Without a writer the run waits a few seconds for one; the test waits less.
        std::vector<test_support::OsCallFault> shorter_wait;
        if (!c.has_writer)
            shorter_wait.push_back(
                {.call = test_support::OsCall::Poll, .first = 1, .times = 0, .limit = 100});
        const test_support::FaultyOsCalls calls(shorter_wait);
        return RunConversion(pipe_, chain2_, target_, kSymbols).message;
    });
    if (c.has_writer) {
        EXPECT_TRUE(HelperSucceeded(writer));
    }
    EXPECT_EQ(message, kSuccess);
    EXPECT_EQ(ReadBytes(target_), test_support::ModelCoordinateFile(c.chain, residues2_, kSymbols));
}

INSTANTIATE_TEST_SUITE_P(
    Writers, PipeChainTest,
    testing::Values(PipeChainCase{"NoWriterGivesTheEmptyChain", false, 0, 0, "", ""},
                    PipeChainCase{"WriterThereAlready", true, 0, 200, "ac\r\ngg\r\n", "ac"},
                    PipeChainCase{"WriterAMomentLate", true, 300, 0, "acg\n", "acg"},
                    PipeChainCase{"WriterSendsNoLineBreak", true, 0, 200, "ac", "ac"},
                    PipeChainCase{"WriterClosesWithoutSending", true, 50, 0, "", ""}),
    [](const testing::TestParamInfo<PipeChainCase>& case_info) { return case_info.param.name; });

TEST_F(SpecialFileTest, ATargetPipeWithoutAReaderFailsAtOnce) {
    const fs::path chain1 = folder_.Write("one.ptn", "acgt\n");
    EXPECT_EQ(RunBounded([&] { return RunConversion(chain1, chain2_, pipe_, kSymbols).message; }),
              "I/O error 6.");
}

// The whole coordinate file reaches a program that reads the pipe: it must not see the
// end of its input when the target is created and opened again.
TEST_F(SpecialFileTest, ATargetPipeWithAReaderGetsTheWholeFile) {
    const std::string residues1(20000, 'a');  // more than the pipe holds
    const fs::path chain1 = folder_.Write("one.ptn", residues1);
    const fs::path received = folder_ / "received";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t reader = StartHelper([&] {
        // Reading from the start, without blocking, so that the run finds a reader.
        const int fd = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0 || ::write(ready[1], "r", 1) != 1) return 1;
        pollfd data{fd, POLLIN, 0};
        if (::poll(&data, 1, -1) != 1 || ::fcntl(fd, F_SETFL, 0) != 0) return 1;
        std::string bytes;
        char block[65536];
        ssize_t count;
        while ((count = ::read(fd, block, sizeof block)) > 0)
            bytes.append(block, static_cast<std::size_t>(count));
        folder_.Write("received", bytes);
        return count == 0 ? 0 : 1;
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(RunBounded([&] { return RunConversion(chain1, chain2_, pipe_, kSymbols).message; }),
              kSuccess);
    EXPECT_TRUE(HelperSucceeded(reader));
    EXPECT_EQ(ReadBytes(received),
              test_support::ModelCoordinateFile(residues1, residues2_, kSymbols));
}

// A reader that goes away part way through must end the run in a failure, not end the
// whole program with SIGPIPE.
TEST_F(SpecialFileTest, ATargetPipeWhoseReaderGoesAwayFails) {
    const fs::path chain1 = folder_.Write("one.ptn", std::string(20000, 'a'));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t reader = StartHelper([&] {
        const int fd = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0 || ::write(ready[1], "r", 1) != 1) return 1;
        // Gone once the run's first write has begun, before it has got through: the
        // write fills the pipe and waits, however long the run took to get there.
        pollfd data{fd, POLLIN, 0};
        if (::poll(&data, 1, -1) != 1) return 1;
        return ::close(fd);
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(RunBounded([&] { return RunConversion(chain1, chain2_, pipe_, kSymbols).message; }),
              "I/O error 32.");
    EXPECT_TRUE(HelperSucceeded(reader));
}

}  // namespace
}  // namespace conversion
