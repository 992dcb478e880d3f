// SPDX-License-Identifier: MIT
// Runs vexaron-convert as a script does and checks its exit status, what it prints and the
// file it writes against the window's own conversion.
#if defined(_WIN32)
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "conversion.h"
#include "temp_folder.h"
#if defined(_WIN32)
#include "vexaron_version.h"
#include "windows_programs.h"
#endif

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

#if defined(_WIN32)
using test_support::QuotedArgument;

std::wstring Wide(const std::string& utf8) {
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                          size);
    return text;
}

// What the program printed. Its lines end in CR LF, as Windows text files' do; unless `raw`,
// they are compared here as the LF the program's texts hold.
std::string Drain(HANDLE pipe, bool raw) {
    std::string text;
    char block[4096];
    DWORD count = 0;
    while (::ReadFile(pipe, block, sizeof block, &count, nullptr) && count > 0)
        text.append(block, count);
    ::CloseHandle(pipe);
    if (raw) return text;
    std::string lines;
    for (std::size_t index = 0; index < text.size(); ++index)
        if (text[index] != '\r' || index + 1 >= text.size() || text[index + 1] != '\n')
            lines.push_back(text[index]);
    return lines;
}

// The program beside this test's own folder in the build tree.
std::filesystem::path ConvertProgramPath() {
    wchar_t own[32768];
    const DWORD length = ::GetModuleFileNameW(nullptr, own, 32768);
    return std::filesystem::path(std::wstring(own, length)).parent_path() /
           VEXARON_CONVERT_PROGRAM_FROM_TESTS;
}

ProgramRun RunProgram(const std::vector<std::string>& arguments, bool raw = false) {
    ProgramRun run;
    const std::filesystem::path program = ConvertProgramPath();
    std::wstring command_line = QuotedArgument(program.native());
    for (const std::string& argument : arguments)
        command_line += L" " + QuotedArgument(Wide(argument));
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out_read = nullptr;
    HANDLE out_write = nullptr;
    HANDLE err_read = nullptr;
    HANDLE err_write = nullptr;
    if (!::CreatePipe(&out_read, &out_write, &inherited, 0)) return run;
    if (!::CreatePipe(&err_read, &err_write, &inherited, 0)) return run;
    ::SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    PROCESS_INFORMATION process{};
    const bool started =
        ::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                         CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    ::CloseHandle(out_write);
    ::CloseHandle(err_write);
    std::thread error_reader([&] { run.err = Drain(err_read, raw); });
    run.out = Drain(out_read, raw);
    error_reader.join();
    if (!started) return run;
    DWORD status = 0;
    if (::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
        ::GetExitCodeProcess(process.hProcess, &status))
        run.status = static_cast<int>(status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return run;
}
#else
std::string Drain(int descriptor) {
    std::string text;
    char block[4096];
    ssize_t count;
    while ((count = ::read(descriptor, block, sizeof block)) > 0)
        text.append(block, static_cast<std::size_t>(count));
    ::close(descriptor);
    return text;
}

ProgramRun RunProgram(const std::vector<std::string>& arguments) {
    ProgramRun run;
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<std::string> words{VEXARON_CONVERT_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        ::posix_spawn(&child, VEXARON_CONVERT_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    std::thread error_reader([&] { run.err = Drain(err[0]); });
    run.out = Drain(out[0]);
    error_reader.join();
    int status = 0;
    if (spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}
#endif

class ConvertProgram : public testing::Test {
  protected:
    test_support::TempFolder folder_;
    std::string chain1_ = folder_
                              .Write("one.ptn",
                                     "mkvl\xE9"
                                     "acd\r\nignored\n")
                              .string();
    std::string chain2_ = folder_.Write("two.ptn", "dcamKKV\xE9\n").string();
    std::string target_ = (folder_ / "out.cor").string();
};

// The same bytes as the window's conversion, for the default list and for a --symbols list
// whose UTF-8 "é" is the chains' Latin-1 byte.
TEST_F(ConvertProgram, WritesTheWindowsBytesAndPrintsNothing) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> symbols;
    };
    const std::vector<std::string> defaults = {"a", "c", "d", "e", "f", "g", "h", "i", "k", "l",
                                               "m", "n", "p", "q", "r", "s", "t", "v", "w", "y"};
    for (const Case& test : std::vector<Case> {
             {{}, defaults}, {{"--symbols", "\xC3\xA9Kd"}, {"\xE9", "K", "d"}},
#if !defined(_WIN32)  // a byte that is no UTF-8, which no Windows command line holds
                 {{"--symbols=\xE9"}, {"\xE9"}},
#endif
             {
                 {"--symbols", ""}, {}
             }
         }) {
        const auto expected = folder_ / "expected.cor";
        ASSERT_EQ(conversion::RunConversion(chain1_, chain2_, expected, test.symbols).kind,
                  conversion::OutcomeKind::Success);
        std::vector<std::string> arguments{chain1_, chain2_, target_};
        arguments.insert(arguments.end(), test.options.begin(), test.options.end());
        const ProgramRun run = RunProgram(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(test_support::ReadBytes(target_), test_support::ReadBytes(expected));
        EXPECT_NE(test_support::ReadBytes(target_), "");
    }
}

// File names in any script reach the conversion whole: on Windows they come from the
// UTF-16 command line, not the code page's narrow copy.
TEST_F(ConvertProgram, NamesInAnyScript) {
    const std::filesystem::path chain =
        folder_.Write(std::filesystem::path(u8"Kette \u00e4\u20ac\u94fe.ptn"), "acd\r\n");
    const std::filesystem::path target =
        folder_.path() / std::filesystem::path(u8"Ziel \u00df\u0394.cor");
    const ProgramRun run = RunProgram({chain.string(), chain.string(), target.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(test_support::ReadBytes(target), "3\r\n3\r\n1,1\r\n2,2\r\n3,3\r\n");
}

// A failure prints the program, the file it concerns as named, and the window's text.
TEST_F(ConvertProgram, FailuresNameTheFileBeforeTheWindowsText) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::string missing = (folder_ / "missing.ptn").string();
    const std::string no_folder = (folder_ / "no" / "out.cor").string();
    for (const Case& test : std::vector<Case>{
             {{"", chain2_, target_},
              "vexaron-convert: Es wurde keine oder nicht alle Quelldateien angegeben\n"},
             {{chain1_, chain2_, ""}, "vexaron-convert: Es wurde keine Zieldatei angegeben\n"},
             {{chain1_, chain2_, chain1_},
              "vexaron-convert: " + chain1_ + ": Die Zieldatei darf keine der Quelldateien sein\n"},
             {{missing, chain2_, target_}, "vexaron-convert: " + missing + ": File not found.\n"},
             {{chain1_, missing, target_}, "vexaron-convert: " + missing + ": File not found.\n"},
             {{chain1_, chain2_, no_folder},
              "vexaron-convert: " + no_folder + ": Invalid filename.\n"},
         }) {
        const ProgramRun run = RunProgram(test.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, test.err);
        EXPECT_FALSE(std::filesystem::exists(target_));
    }
}

#if defined(_WIN32)
// The symbols are the window's: a character of the system's code page is its byte there, so
// "€" searches the chains for 0x80 in Windows-1252.
TEST_F(ConvertProgram, SymbolsAreBytesOfTheWindowsCodePage) {
    if (::GetACP() != 1252) GTEST_SKIP() << "the case is written for code page 1252";
    const std::string euro_chain = folder_
                                       .Write("euro.ptn",
                                              "a\x80"
                                              "b\r\n")
                                       .string();
    const auto expected = folder_ / "expected.cor";
    ASSERT_EQ(conversion::RunConversion(euro_chain, euro_chain, expected, {"\x80"}).kind,
              conversion::OutcomeKind::Success);
    const ProgramRun run = RunProgram({euro_chain, euro_chain, target_, "--symbols=\xE2\x82\xAC"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test_support::ReadBytes(target_), test_support::ReadBytes(expected));
    EXPECT_EQ(test_support::ReadBytes(target_), "3\r\n3\r\n2,2\r\n");
}

// The program file carries its own version resource, as Explorer's Properties show it, and
// the manifest that lets it take names longer than 260 characters.
TEST(ConvertProgramFile, CarriesItsVersionAndTheLongPathManifest) {
    const std::wstring file = ConvertProgramPath().wstring();
    const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), nullptr);
    std::vector<char> resource(size);
    ASSERT_TRUE(size > 0 && ::GetFileVersionInfoW(file.c_str(), 0, size, resource.data()));
    EXPECT_EQ(test_support::VersionString(resource, L"OriginalFilename"), L"vexaron-convert.exe");
    EXPECT_EQ(test_support::VersionString(resource, L"ProductName"), L"Vexaron");
    const std::string version = VEXARON_VERSION_STRING;
    EXPECT_EQ(test_support::VersionString(resource, L"FileVersion"),
              std::wstring(version.begin(), version.end()));

    const HMODULE program = ::LoadLibraryExW(
        file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr);
    const HRSRC found =
        ::FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const HGLOBAL loaded = ::LoadResource(program, found);
    const std::string manifest(static_cast<const char*>(::LockResource(loaded)),
                               ::SizeofResource(program, found));
    ::FreeLibrary(program);
    EXPECT_NE(manifest.find("longPathAware"), std::string::npos);
    EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos);
    EXPECT_NE(manifest.find("name=\"Vexaron.vexaron-convert\""), std::string::npos);
}

// Redirected, every line ends as Windows text files end them, in CR LF, as vexaron-plot.exe
// ends its lines too.
TEST_F(ConvertProgram, RedirectedLinesEndInCrLf) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {(folder_ / "missing.ptn").string(), chain2_, target_}, {"--colour"}, {"--help"}}) {
        const ProgramRun run = RunProgram(arguments, /*raw=*/true);
        const std::string& text = run.out.empty() ? run.err : run.out;
        ASSERT_TRUE(text.ends_with("\r\n")) << text;
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + 1))
            EXPECT_EQ(text[at - 1], '\r') << text;
    }
}
#endif

TEST_F(ConvertProgram, UsageHelpAndVersion) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {},
             {chain1_, chain2_},
             {chain1_, chain2_, target_, "--colour"},
             {chain1_, chain2_, target_, "--symbols", "a\xD0\x96"}}) {
        const ProgramRun run = RunProgram(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("vexaron-convert: ")) << run.err;
        EXPECT_NE(run.err.find("\nUsage: vexaron-convert CHAIN1 CHAIN2 TARGET"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(target_));
    }
    const ProgramRun help = RunProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: vexaron-convert CHAIN1 CHAIN2 TARGET")) << help.out;
    EXPECT_EQ(help.err, "");
    const ProgramRun version = RunProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("vexaron-convert " VEXARON_VERSION "\nCopyright"))
        << version.out;
}

#if defined(_WIN32)
// Ended part way through by a console's Ctrl+Break, the program leaves the old coordinate
// file under the target's name and nothing beside it. Signalled once its file aside appears.
TEST_F(ConvertProgram, EndedByCtrlBreakItLeavesTheOldTargetAndNothingBeside) {
    // About 400 MB of pair lines if it ran to the end: far longer than the event takes.
    const std::string long_chain = folder_.Write("long.ptn", std::string(6000, 'a')).string();
    folder_.Write("out.cor", "3\r\n3\r\n1,3\r\n");
    const std::vector<std::string> names = test_support::NamesIn(folder_.path());
    const std::filesystem::path program = ConvertProgramPath();
    std::wstring command_line = QuotedArgument(program.native());
    for (const std::string& argument : {long_chain, long_chain, target_})
        command_line += L" " + QuotedArgument(Wide(argument));
    // A console of this test's own to share: the event goes to the processes on it.
    if (::GetConsoleWindow() == nullptr && !::AllocConsole() &&
        ::GetLastError() != ERROR_ACCESS_DENIED)
        GTEST_SKIP() << "no console to send Ctrl+Break on";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                                 CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process));
    for (int waited = 0; waited < 10000; ++waited) {
        if (test_support::NamesIn(folder_.path()).size() > names.size()) break;
        if (::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
        ::Sleep(1);
    }
    const bool sent = ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, process.dwProcessId);
    const DWORD send_error = ::GetLastError();
    const bool ended = sent && ::WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
    if (!ended) ::TerminateProcess(process.hProcess, 99);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Wine 8 sends no console events to other processes (ERROR_INVALID_ACCESS).
    if (!sent) GTEST_SKIP() << "Ctrl+Break cannot be sent here: error " << send_error;
    EXPECT_TRUE(ended);
    // The system's handler ends the program with STATUS_CONTROL_C_EXIT.
    EXPECT_EQ(status, 0xC000013AU);
    EXPECT_EQ(test_support::ReadBytes(target_), "3\r\n3\r\n1,3\r\n");
    EXPECT_EQ(test_support::NamesIn(folder_.path()), names);
}
#else
// Ended part way through by the signals that end a program from a terminal or a job
// system, the program leaves the old coordinate file under the target's name and nothing
// beside it, and ends as the signal ends a program. Signalled once its file aside appears.
TEST_F(ConvertProgram, EndedBySignalItLeavesTheOldTargetAndNothingBeside) {
    // About 400 MB of pair lines if it ran to the end: far longer than the signal takes.
    const std::string long_chain = folder_.Write("long.ptn", std::string(6000, 'a')).string();
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        folder_.Write("out.cor", "3\r\n3\r\n1,3\r\n");
        const std::vector<std::string> names = test_support::NamesIn(folder_.path());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, signal_number);  // whatever this test was started with
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        std::vector<std::string> words{VEXARON_CONVERT_PROGRAM, long_chain, long_chain, target_};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, VEXARON_CONVERT_PROGRAM, nullptr, &attributes, argv.data(),
                                environ),
                  0);
        posix_spawnattr_destroy(&attributes);
        // Signalled once the file aside is there, or at once should the run end first.
        int status = 0;
        for (int waited = 0; waited < 10000; ++waited) {
            if (test_support::NamesIn(folder_.path()).size() > names.size()) break;
            if (::waitpid(child, &status, WNOHANG) == child) break;
            ::usleep(1000);
        }
        ::kill(child, signal_number);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        EXPECT_EQ(test_support::ReadBytes(target_), "3\r\n3\r\n1,3\r\n");
        EXPECT_EQ(test_support::NamesIn(folder_.path()), names);
    }
}
#endif

}  // namespace
