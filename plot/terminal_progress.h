// SPDX-License-Identifier: MIT
// The progress of a long command-line job on a terminal: one line, rewritten in place a few
// times a second, with the share done and the time left, and cleared at the end. The front
// end makes one only where standard error is a terminal, so that a pipe or a log file gets
// none of it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dotplot {

class TerminalProgress {
  public:
    using Clock = std::chrono::steady_clock;
    // `write` puts text on the terminal as it stands.
    explicit TerminalProgress(std::function<void(std::string_view)> write,
                              std::function<Clock::time_point()> now = Clock::now);
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;
    // Clears the line, if one was written.
    ~TerminalProgress();

    // A LoadProgress: shows how far the job is; always goes on.
    bool operator()(std::uint64_t done, std::uint64_t total);

    // The line for `done` of `total` after `elapsed` seconds: "42 % done, about 6 s left".
    [[nodiscard]] static std::string LineFor(std::uint64_t done, std::uint64_t total,
                                             double elapsed);

  private:
    std::function<void(std::string_view)> write_;
    std::function<Clock::time_point()> now_;
    Clock::time_point start_;
    Clock::time_point last_;
    std::size_t written_ = 0;  // characters of the line on the terminal
};

}  // namespace dotplot
