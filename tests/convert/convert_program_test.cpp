// SPDX-License-Identifier: MIT
// Runs vexaron-convert as a script does and checks its exit status, what it prints and the
// file it writes against the window's own conversion.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "conversion.h"
#include "temp_folder.h"

extern char** environ;

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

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
    for (const Case& test : std::vector<Case>{{{}, defaults},
                                              {{"--symbols", "\xC3\xA9Kd"}, {"\xE9", "K", "d"}},
                                              {{"--symbols=\xE9"}, {"\xE9"}},
                                              {{"--symbols", ""}, {}}}) {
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

TEST_F(ConvertProgram, FailuresPrintTheWindowsText) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    for (const Case& test : std::vector<Case>{
             {{"", chain2_, target_}, "Es wurde keine oder nicht alle Quelldateien angegeben\n"},
             {{chain1_, chain2_, ""}, "Es wurde keine Zieldatei angegeben\n"},
             {{chain1_, chain2_, chain1_}, "Die Zieldatei darf keine der Quelldateien sein\n"},
             {{(folder_ / "missing.ptn").string(), chain2_, target_}, "File not found.\n"},
             {{chain1_, chain2_, (folder_ / "no" / "out.cor").string()}, "Invalid filename.\n"},
         }) {
        const ProgramRun run = RunProgram(test.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, test.err);
        EXPECT_FALSE(std::filesystem::exists(target_));
    }
}

TEST_F(ConvertProgram, UsageHelpAndVersion) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {},
             {chain1_, chain2_},
             {chain1_, chain2_, target_, "--colour"},
             {chain1_, chain2_, target_, "--symbols", "a\xE2\x82\xAC"}}) {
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

}  // namespace
