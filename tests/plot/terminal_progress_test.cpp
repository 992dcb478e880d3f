// SPDX-License-Identifier: MIT
#include "terminal_progress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dotplot::TerminalProgress;
using namespace std::chrono_literals;

TEST(TerminalProgress, LineTellsShareAndTimeLeft) {
    EXPECT_EQ(TerminalProgress::LineFor(0, 100, 1), "working...");
    EXPECT_EQ(TerminalProgress::LineFor(25, 100, 3), "25 % done, about 9 s left");
    EXPECT_EQ(TerminalProgress::LineFor(1, 100, 60), "1 % done, about 99 min left");
    EXPECT_EQ(TerminalProgress::LineFor(100, 100, 60), "100 % done");
}

// Quick jobs print nothing; a long one rewrites its line in place, no more often than a few
// times a second, and clears it at the end.
TEST(TerminalProgress, WritesInPlaceAndClearsAtTheEnd) {
    std::string terminal;
    TerminalProgress::Clock::time_point now{};
    {
        TerminalProgress progress([&](std::string_view text) { terminal += text; },
                                  [&] { return now; });
        now += 100ms;
        EXPECT_TRUE(progress(10, 100));
        EXPECT_EQ(terminal, "");
        now += 900ms;
        EXPECT_TRUE(progress(10, 100));
        EXPECT_EQ(terminal, "\r10 % done, about 9 s left");
        now += 100ms;
        EXPECT_TRUE(progress(20, 100));
        EXPECT_EQ(terminal, "\r10 % done, about 9 s left");
        terminal.clear();
        now += 1000ms;
        EXPECT_TRUE(progress(100, 100));
        EXPECT_EQ(terminal, "\r100 % done" + std::string(15, ' '));
        terminal.clear();
    }
    EXPECT_EQ(terminal, "\r" + std::string(25, ' ') + "\r");
}

}  // namespace
