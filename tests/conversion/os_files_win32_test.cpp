// SPDX-License-Identifier: MIT
// The file layer on Windows: Windows' own error numbers, share modes, a full disk, the
// Windows spellings of one file, and names Windows allows. Run under Wine by the test
// command; each case holds on Windows itself too.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "chain_file.h"
#include "conversion.h"
#include "coordinate_file.h"
#include "file_status_printer.h"
#include "os_files.h"
#include "pair_model.h"
#include "temp_folder.h"

namespace conversion {
namespace {

namespace fs = std::filesystem;
using test_support::kDefaultSymbols;
using test_support::ReadBytes;

// A handle opened by the test, standing in for another program that has the file open.
class OtherProgramsHandle {
  public:
    OtherProgramsHandle(const fs::path& name, DWORD access, DWORD share)
        : handle_(::CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)),
          error_(::GetLastError()) {}
    OtherProgramsHandle(const OtherProgramsHandle&) = delete;
    OtherProgramsHandle& operator=(const OtherProgramsHandle&) = delete;
    ~OtherProgramsHandle() {
        if (is_open()) ::CloseHandle(handle_);
    }

    [[nodiscard]] bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
    // GetLastError() of the open when it failed.
    [[nodiscard]] DWORD error() const { return is_open() ? 0 : error_; }

  private:
    HANDLE handle_;
    DWORD error_;
};

TEST(Win32FailureCodeTest, KeepsTheFourNamedCodesAndPassesEveryOtherNumberThrough) {
    const std::pair<int, FailureKind> named[] = {
        {ERROR_FILE_NOT_FOUND, FailureKind::FileNotFound},
        {ERROR_PATH_NOT_FOUND, FailureKind::PathNotFound},
        {ERROR_TOO_MANY_OPEN_FILES, FailureKind::TooManyOpenFiles},
        {ERROR_ACCESS_DENIED, FailureKind::AccessDenied},
    };
    for (const auto& [number, kind] : named)
        EXPECT_EQ(os::StatusFromOsError(number, "x.ptn"), FileStatus::Failed(kind)) << number;
    // Among them the numbers of the named failures 100, 101 and 106 of the old runtime,
    // which on Windows mean something else.
    const int passed_through[] = {ERROR_INVALID_FUNCTION,
                                  ERROR_INVALID_HANDLE,
                                  ERROR_SHARING_VIOLATION,
                                  ERROR_DISK_FULL,
                                  ERROR_INVALID_NAME,
                                  ERROR_FILENAME_EXCED_RANGE,
                                  100,
                                  101,
                                  106,
                                  9999};
    for (const int number : passed_through) {
        EXPECT_EQ(os::StatusFromOsError(number, "x.ptn").Message(),
                  "I/O error " + std::to_string(number) + ".");
    }
}

// How the test holds a file before the run, as another program would.
enum class Holder {
    None,
    ChainReaderSharingRead,
    ChainWithoutSharing,
    ChainWriter,
    TargetWithoutSharing,
    TargetReaderSharingRead,
    TargetReaderSharingAll
};

struct RunCase {
    const char* name;
    Holder holder;
    std::string name1, name2, name3;  // inside the test folder
    const char* message;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class Win32RunTest : public testing::TestWithParam<RunCase> {
  protected:
    test_support::TempFolder folder_;
    const fs::path chain1_ = folder_.Write("one.ptn", "acd\r\n");
    const fs::path chain2_ = folder_.Write("two.ptn", "dca\r\n");
    const fs::path target_ = folder_.Write("out.cor", "old contents\r\n");
};

TEST_P(Win32RunTest, GivesTheSystemsOutcome) {
    const RunCase& c = GetParam();
    fs::create_directory(folder_ / "folder");
    auto held = [&]() -> std::optional<OtherProgramsHandle> {
        switch (c.holder) {
            case Holder::None:
                return std::nullopt;
            case Holder::ChainReaderSharingRead:
                return std::make_optional<OtherProgramsHandle>(chain1_, GENERIC_READ,
                                                               FILE_SHARE_READ);
            case Holder::ChainWithoutSharing:
                return std::make_optional<OtherProgramsHandle>(chain1_, GENERIC_READ, 0);
            case Holder::ChainWriter:
                return std::make_optional<OtherProgramsHandle>(chain2_, GENERIC_WRITE,
                                                               FILE_SHARE_READ | FILE_SHARE_WRITE);
            case Holder::TargetWithoutSharing:
                return std::make_optional<OtherProgramsHandle>(target_, GENERIC_READ, 0);
            case Holder::TargetReaderSharingRead:
                return std::make_optional<OtherProgramsHandle>(target_, GENERIC_READ,
                                                               FILE_SHARE_READ);
            case Holder::TargetReaderSharingAll:
                return std::make_optional<OtherProgramsHandle>(
                    target_, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        }
        return std::nullopt;
    }();
    if (held) {
        ASSERT_TRUE(held->is_open()) << held->error();
    }

    const ConversionOutcome outcome =
        RunConversion(folder_ / c.name1, folder_ / c.name2, folder_ / c.name3, kDefaultSymbols);
    held.reset();  // lets the test read the files
    EXPECT_EQ(outcome.message, c.message);
    // Every file the run opened is closed again: nobody else has them open, so each can be
    // opened without sharing.
    for (const fs::path& file : {chain1_, chain2_, target_})
        EXPECT_TRUE(OtherProgramsHandle(file, GENERIC_READ | GENERIC_WRITE, 0).is_open()) << file;
    const bool succeeded = outcome.kind == OutcomeKind::Success;
    EXPECT_EQ(succeeded, std::string(c.message) == "Umwandlung erfolgreich abgeschlossen");
    if (succeeded) {
        EXPECT_EQ(ReadBytes(target_), "3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n");
    }
    if (!succeeded && c.name3 == "out.cor") {
        EXPECT_EQ(ReadBytes(target_), "old contents\r\n");
    }
    // Nothing is left beside the files: no temporary file, no half-written one.
    EXPECT_EQ(test_support::NamesIn(folder_.path()),
              (std::vector<std::string>{"folder", "one.ptn", "out.cor", "two.ptn"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32RunTest,
    testing::Values(
        RunCase{"ChainOthersReadWhileSharing", Holder::ChainReaderSharingRead, "one.ptn", "two.ptn",
                "out.cor", "Umwandlung erfolgreich abgeschlossen"},
        RunCase{"ChainHeldWithoutSharing", Holder::ChainWithoutSharing, "one.ptn", "two.ptn",
                "out.cor", "I/O error 32."},
        RunCase{"ChainOpenForWritingElsewhere", Holder::ChainWriter, "one.ptn", "two.ptn",
                "out.cor", "I/O error 32."},
        RunCase{"TargetHeldWithoutSharing", Holder::TargetWithoutSharing, "one.ptn", "two.ptn",
                "out.cor", "I/O error 32."},
        // Our write access conflicts with nothing the reader shares, but we share reading
        // only, and the reader already has the file open: that reader is let stay, and the
        // file it holds cannot be replaced, so it is written in place.
        RunCase{"TargetReadElsewhereSharingEverything", Holder::TargetReaderSharingAll, "one.ptn",
                "two.ptn", "out.cor", "Umwandlung erfolgreich abgeschlossen"},
        RunCase{"TargetReadElsewhereSharingReadingOnly", Holder::TargetReaderSharingRead, "one.ptn",
                "two.ptn", "out.cor", "I/O error 32."},
        RunCase{"MissingChain", Holder::None, "missing.ptn", "two.ptn", "out.cor",
                "File not found."},
        RunCase{"ChainInMissingFolder", Holder::None, "nowhere\\one.ptn", "two.ptn", "out.cor",
                "Invalid filename."},
        RunCase{"ChainFileUsedAsFolder", Holder::None, "one.ptn\\x.ptn", "two.ptn", "out.cor",
                "Invalid filename."},
        RunCase{"FolderAsChain", Holder::None, "folder", "two.ptn", "out.cor",
                "File access denied."},
        RunCase{"FolderAsTarget", Holder::None, "one.ptn", "two.ptn", "folder",
                "File access denied."},
        RunCase{"TargetInMissingFolder", Holder::None, "one.ptn", "two.ptn", "nowhere/out.cor",
                "Invalid filename."},
        RunCase{"CharacterWindowsForbidsInNames", Holder::None, "one.ptn", "two.ptn", "out?.cor",
                "I/O error 123."}),
    [](const testing::TestParamInfo<RunCase>& case_info) { return case_info.param.name; });

// While Vexaron has a file open, other programs may read it but not write it.
struct OpenFileCase {
    const char* name;
    bool target;  // the coordinate file, else a chain file
};

void PrintTo(const OpenFileCase& c, std::ostream* out) { *out << c.name; }

class Win32ShareModeTest : public testing::TestWithParam<OpenFileCase> {};

TEST_P(Win32ShareModeTest, OthersMayReadButNotWrite) {
    const test_support::TempFolder folder;
    const fs::path name = folder.Write("file", "acd\r\n");
    const platform::OpenResult ours = GetParam().target ? platform::CreateForReadingAndWriting(name)
                                                        : platform::OpenForReading(name);
    ASSERT_EQ(ours.error, 0);
    const DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    EXPECT_EQ(OtherProgramsHandle(name, GENERIC_WRITE, share_all).error(),
              static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(OtherProgramsHandle(name, GENERIC_READ, share_all).is_open());
}

INSTANTIATE_TEST_SUITE_P(Files, Win32ShareModeTest,
                         testing::Values(OpenFileCase{"ChainFile", false},
                                         OpenFileCase{"CoordinateFile", true}),
                         [](const testing::TestParamInfo<OpenFileCase>& case_info) {
                             return case_info.param.name;
                         });

// The coordinate file is written aside, under a name of its own beside the target, which
// keeps the old file until the new one is complete.
TEST(Win32ShareModeTest, AWriterIsRefusedWhileTheCoordinateFileIsBeingWrittenAside) {
    const test_support::TempFolder folder;
    const fs::path name = folder.Write("out.cor", "old\r\n");
    CoordinateFile file;
    ASSERT_TRUE(file.CreateCoordinateFile(name).ok());
    ASSERT_TRUE(file.WriteLengthLine(3).ok());
    EXPECT_FALSE(file.writes_in_place());
    const std::vector<std::string> names = test_support::NamesIn(folder.path());
    ASSERT_EQ(names.size(), 2U);
    const fs::path aside = folder / names[0];
    EXPECT_TRUE(names[0].starts_with(".out.cor-")) << names[0];
    EXPECT_EQ(OtherProgramsHandle(aside, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE).error(),
              static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(OtherProgramsHandle(aside, GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)
                    .is_open());
    EXPECT_EQ(ReadBytes(name), "old\r\n");
    ASSERT_TRUE(file.CloseCoordinateFile().ok());
    EXPECT_EQ(ReadBytes(name), "3\r\n");
    EXPECT_EQ(test_support::NamesIn(folder.path()), std::vector<std::string>{"out.cor"});
    EXPECT_TRUE(OtherProgramsHandle(name, GENERIC_WRITE, 0).is_open());
}

// Given up before it is complete, the coordinate file leaves nothing: the old target is
// whole and the file aside gone.
TEST(Win32ShareModeTest, ACoordinateFileGivenUpLeavesTheOldTargetWhole) {
    const test_support::TempFolder folder;
    const fs::path name = folder.Write("out.cor", "old\r\n");
    {
        CoordinateFile file;
        ASSERT_TRUE(file.CreateCoordinateFile(name).ok());
        ASSERT_TRUE(file.WriteLengthLine(3).ok());
    }
    EXPECT_EQ(ReadBytes(name), "old\r\n");
    EXPECT_EQ(test_support::NamesIn(folder.path()), std::vector<std::string>{"out.cor"});
}

// The same file named as a source and as the target, in the spellings Windows allows.
class Win32SameFileTest : public testing::TestWithParam<const char*> {};

TEST_P(Win32SameFileTest, RefusesTheTargetUnderAnySpelling) {
    const test_support::TempFolder folder;
    fs::create_directory(folder / "sub");
    const fs::path chain = folder.Write("Chain.ptn", "acd\r\n");
    const fs::path other = folder.Write("other.ptn", "dca\r\n");
    // Spelled relative to the current folder: the test folder's own spelling is its
    // business, the part after it is what differs.
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    const ConversionOutcome outcome = RunConversion(chain, other, GetParam(), kDefaultSymbols);
    fs::current_path(previous);
    EXPECT_EQ(outcome.kind, OutcomeKind::TargetIsSource);
    EXPECT_EQ(outcome.message, "Die Zieldatei darf keine der Quelldateien sein");
    EXPECT_EQ(ReadBytes(chain), "acd\r\n");
}

INSTANTIATE_TEST_SUITE_P(Spellings, Win32SameFileTest,
                         testing::Values("Chain.ptn", "CHAIN.PTN", "chain.ptn", ".\\Chain.ptn",
                                         "./Chain.ptn", "sub\\..\\Chain.ptn", "sub/../chain.PTN",
                                         ".\\sub\\.\\..\\Chain.ptn"));

TEST(Win32SameFileTest, AbsoluteAndSystemSpellingsAndLinksCount) {
    const test_support::TempFolder folder;
    const fs::path chain = folder.Write("Chain of residues.ptn", "acd\r\n");
    const fs::path other = folder.Write("other.ptn", "dca\r\n");
    ASSERT_TRUE(::CreateHardLinkW((folder / "hard.cor").c_str(), chain.c_str(), nullptr));
    std::wstring forward_slashes = chain.native();
    for (wchar_t& character : forward_slashes)
        if (character == L'\\') character = L'/';
    std::vector<fs::path> spellings = {
        fs::path(forward_slashes),
        folder.path() / "." / "CHAIN OF residues.ptn",
        fs::path(L"\\\\?\\" + chain.native()),  // no normalising of the name
        folder / "Chain of residues.ptn.",      // trailing dots are cut
        folder / "hard.cor",
    };
    // The 8.3 name, where the volume makes them.
    wchar_t short_name[MAX_PATH];
    const DWORD short_length = ::GetShortPathNameW(chain.c_str(), short_name, MAX_PATH);
    if (short_length > 0 && short_length < MAX_PATH && fs::path(short_name) != chain)
        spellings.emplace_back(short_name);
    // Windows lets only some users make symbolic links, and Wine 8 reports success without
    // making one; where the link is there, it counts too.
    if (::CreateSymbolicLinkW((folder / "link.cor").c_str(), chain.c_str(),
                              SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        fs::exists(folder / "link.cor"))
        spellings.push_back(folder / "link.cor");
    for (const fs::path& target : spellings) {
        EXPECT_EQ(RunConversion(other, chain, target, kDefaultSymbols).kind,
                  OutcomeKind::TargetIsSource)
            << target;
    }
    EXPECT_EQ(ReadBytes(chain), "acd\r\n");
}

TEST(Win32SameFileTest, IsDecidedEvenWhileAnotherProgramHoldsTheFileWithoutSharing) {
    const test_support::TempFolder folder;
    const fs::path chain = folder.Write("chain.ptn", "acd\r\n");
    const OtherProgramsHandle held(chain, GENERIC_READ, 0);
    ASSERT_TRUE(held.is_open());
    EXPECT_EQ(RunConversion(chain, chain, folder / "CHAIN.PTN", kDefaultSymbols).kind,
              OutcomeKind::TargetIsSource);
}

TEST(Win32NameTest, NamesWithCharactersBeyondTheAnsiCodePageWork) {
    const test_support::TempFolder folder;
    const fs::path chain1 = folder.path() / L"Kette \u00e4\u00f6\u00fc\u00df.ptn";
    const fs::path chain2 = folder.path() / L"\u0394\u03b9\u03ac \u94fe.ptn";
    const fs::path target = folder.path() / L"Koordinaten \u20ac.cor";
    {
        std::ofstream(chain1, std::ios::binary) << "acd\r\n";
        std::ofstream(chain2, std::ios::binary) << "dca\r\n";
    }
    const ConversionOutcome outcome = RunConversion(chain1, chain2, target, kDefaultSymbols);
    EXPECT_EQ(outcome.message, "Umwandlung erfolgreich abgeschlossen");
    EXPECT_EQ(ReadBytes(target), "3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n");
}

// A name longer than the system takes fails with whatever number the system gives for it
// (Windows and Wine differ), never with one of the layer's own.
TEST(Win32NameTest, ANameTooLongFailsWithTheSystemsOwnNumber) {
    const test_support::TempFolder folder;
    for (const std::size_t length : {std::size_t{300}, std::size_t{40000}}) {
        const fs::path name = folder / std::string(length, 'x');
        const OtherProgramsHandle direct(name, GENERIC_READ, FILE_SHARE_READ);
        ASSERT_FALSE(direct.is_open());
        const FileStatus expected = os::StatusFromOsError(static_cast<int>(direct.error()), name);
        EXPECT_EQ(ReadChain(name).status, expected) << length;
        CoordinateFile file;
        EXPECT_FALSE(file.CreateCoordinateFile(name).ok()) << length;
    }
}

// A named pipe of which this process is the writing end.
HANDLE CreateOutboundPipe(const std::wstring& name) {
    return ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                              4096, 4096, 0, nullptr);
}

// Waits for a reader to connect to the pipe, sends it `bytes` and closes the pipe.
std::thread ServeOnce(HANDLE server, std::string bytes) {
    return std::thread([server, bytes = std::move(bytes)] {
        if (::ConnectNamedPipe(server, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED) {
            DWORD written = 0;
            ::WriteFile(server, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            ::FlushFileBuffers(server);
        }
        ::CloseHandle(server);
    });
}

// A chain read from a named pipe ends where its writer closes it, as a file ends at its
// end: the broken pipe is no failure.
TEST(Win32PipeTest, APipeWhoseWriterClosesGivesTheBytesItSent) {
    const std::wstring name =
        L"\\\\.\\pipe\\vexaron-test-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE server = CreateOutboundPipe(name);
    ASSERT_NE(server, INVALID_HANDLE_VALUE) << ::GetLastError();
    std::thread writer = ServeOnce(server, "acd");  // a line without its end
    const ReadChainResult result = ReadChain(fs::path(name));
    writer.join();
    EXPECT_TRUE(result.status.ok()) << result.status.Message();
    EXPECT_EQ(result.chain, "acd");
}

// A pipe chain with an existing target: the same-file check must not connect to the pipe
// to learn its identity, or it takes the one connection the writer waits for.
TEST(Win32PipeTest, TheSameFileCheckLeavesAPipeChainAlone) {
    const test_support::TempFolder folder;
    const fs::path chain2 = folder.Write("two.ptn", "dca\r\n");
    const fs::path target = folder.Write("out.cor", "old contents\r\n");
    const std::wstring name =
        L"//./PIPE/vexaron-test-check-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE server = CreateOutboundPipe(name);
    ASSERT_NE(server, INVALID_HANDLE_VALUE) << ::GetLastError();
    std::thread writer = ServeOnce(server, "acd\r\n");
    const ConversionOutcome outcome =
        RunConversion(fs::path(name), chain2, target, kDefaultSymbols);
    writer.join();
    EXPECT_EQ(outcome.message, "Umwandlung erfolgreich abgeschlossen");
    EXPECT_EQ(ReadBytes(target), "3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n");
}

// A device's name as a chain or coordinate file never holds the window: a serial port that
// sends nothing would block a read for good, so every character device is refused before
// anything is read or written. NUL always exists and gives the refusal's number; the ports
// may be missing or barred on the machine, so for them any failure counts, as long as the
// run ends.
TEST(Win32DeviceTest, ADeviceIsRefusedAsChainAndAsTargetWithoutWaiting) {
    const test_support::TempFolder folder;
    const fs::path chain = folder.Write("one.ptn", "acd\r\n");
    const fs::path target = folder / "out.cor";
    for (const char* device : {"NUL", "nul", "CON", "COM1", "AUX", "\\\\.\\COM1", "LPT1"}) {
        const ConversionOutcome as_chain = RunConversion(device, chain, target, kDefaultSymbols);
        const ConversionOutcome as_target = RunConversion(chain, chain, device, kDefaultSymbols);
        for (const ConversionOutcome* outcome : {&as_chain, &as_target}) {
            EXPECT_EQ(outcome->kind, OutcomeKind::FileFailure) << device << outcome->message;
            if (std::string_view(device) == "NUL" || std::string_view(device) == "nul") {
                EXPECT_EQ(outcome->message, "I/O error 50.") << device;
            }
        }
        EXPECT_FALSE(fs::exists(target)) << device;
    }
}

// A small disk mounted from the Linux side by tools/build-windows.sh, reached through
// Wine's drive Z:. The environment names it; without it the test cannot fill a disk.
std::optional<fs::path> SmallDisk() {
    const char* const folder = std::getenv("VEXARON_TEST_SMALL_DISK");
    if (folder == nullptr || *folder == '\0') return std::nullopt;
    return fs::path(folder);
}

TEST(Win32FullDiskTest, AFullDiskFailsWithErrorDiskFullAndLeavesTheOldTargetWhole) {
    const std::optional<fs::path> disk = SmallDisk();
    if (!disk) {
        GTEST_SKIP() << "no small disk to fill: VEXARON_TEST_SMALL_DISK is not set (the Windows "
                        "test run mounts one when it may mount a tmpfs)";
    }
    const test_support::TempFolder folder;
    // About 10 MB of coordinate lines: more than the small disk holds.
    const std::string chain(1000, 'a');
    const fs::path source = folder.Write("a.ptn", chain + "\r\n");
    const fs::path target = *disk / "full.cor";
    { std::ofstream(target, std::ios::binary) << "old\r\n"; }
    const ConversionOutcome outcome = RunConversion(source, source, target, kDefaultSymbols);
    EXPECT_EQ(outcome.kind, OutcomeKind::FileFailure);
    EXPECT_EQ(outcome.message, "I/O error 112.");
    EXPECT_EQ(ReadBytes(target), "old\r\n");
    EXPECT_EQ(test_support::NamesIn(*disk), std::vector<std::string>{"full.cor"});
    // The failed run closed its files and gave the disk's room back: the next run opens
    // them again, and a smaller coordinate file fits.
    const fs::path small_chain = folder.Write("b.ptn", "acd\r\n");
    EXPECT_EQ(RunConversion(source, small_chain, target, kDefaultSymbols).kind,
              OutcomeKind::Success);
    EXPECT_EQ(ReadBytes(target), test_support::ModelCoordinateFile(chain, "acd", kDefaultSymbols));
    EXPECT_TRUE(fs::remove(target));
}

// Whether this user may write a read-only file: under Wine run as root it may, since Wine
// leaves the check to the Unix permissions.
bool ReadOnlyFilesAreWritable(const fs::path& read_only) {
    return OtherProgramsHandle(read_only, GENERIC_WRITE, FILE_SHARE_READ).is_open();
}

TEST(Win32PermissionTest, AReadOnlyTargetIsRefusedAndLeftAsItWas) {
    const test_support::TempFolder folder;
    const fs::path chain = folder.Write("chain.ptn", "acd\r\n");
    const fs::path target = folder.Write("locked.cor", "kept\r\n");
    ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    if (ReadOnlyFilesAreWritable(target)) {
        ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this user may write read-only files (Wine run as root)";
    }
    EXPECT_EQ(RunConversion(chain, chain, target, kDefaultSymbols).message, "File access denied.");
    EXPECT_EQ(ReadBytes(target), "kept\r\n");
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// What each device name gives, as the Windows notes tell it: a character device that is
// there is refused with "I/O error 50." before anything is read or written; a name whose
// device this PC lacks fails as Windows opens it, "File not found." (no printer port behind
// LPT1 or PRN here); CON, the console, is there only for a program with a console, and
// without one cannot be opened, "I/O error 6." (the handle is invalid).
TEST(Win32DeviceTest, EachDeviceNameGivesTheTextTheNotesTell) {
    const test_support::TempFolder folder;
    const fs::path chain = folder.Write("one.ptn", "acd\r\n");
    const fs::path target = folder / "out.cor";
    const HANDLE console_input =
        ::CreateFileW(L"CONIN$", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
    const bool has_console = console_input != INVALID_HANDLE_VALUE;
    if (has_console) ::CloseHandle(console_input);
    const HANDLE printer_port =
        ::CreateFileW(L"\\\\.\\LPT1", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (printer_port != INVALID_HANDLE_VALUE) {
        ::CloseHandle(printer_port);
        GTEST_SKIP() << "this PC has a printer port behind LPT1";
    }
    struct Case {
        const char* device;
        std::string message;
    };
    for (const Case& test : std::vector<Case>{
             {"NUL", "I/O error 50."},
             {"CON", has_console ? "I/O error 50." : "I/O error 6."},
             {"LPT1", "File not found."},
             {"PRN", "File not found."},
             {"lpt1.cor", "File not found."},
         }) {
        EXPECT_EQ(RunConversion(test.device, chain, target, kDefaultSymbols).message, test.message)
            << test.device << " as a chain";
        EXPECT_FALSE(fs::exists(target)) << test.device;
    }
}

}  // namespace
}  // namespace conversion
