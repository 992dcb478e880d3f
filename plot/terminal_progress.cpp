// SPDX-License-Identifier: MIT
#include "terminal_progress.h"

#include <cmath>
#include <utility>

namespace dotplot {

namespace {

// Nothing is shown for jobs shorter than this, nor more often.
constexpr std::chrono::milliseconds kFirstLine{500};
// After the first line, further lines are written at most this often.
constexpr std::chrono::milliseconds kBetweenLines{250};

}  // namespace

// start_ and last_ both take the clock's time at construction, so the first-line delay counts from
// here.
TerminalProgress::TerminalProgress(std::function<void(std::string_view)> write,
                                   std::function<Clock::time_point()> now)
    : write_(std::move(write)), now_(std::move(now)), start_(now_()), last_(start_) {}

// Overwrites the widest line ever written with spaces and returns the cursor to the line's start,
// so later output begins on a clean line.
TerminalProgress::~TerminalProgress() {
    if (written_ == 0) return;
    // Built by appending: g++ 12 warns falsely (-Wrestrict) on "\r" + std::string.
    std::string blank(1, '\r');
    blank.append(written_, ' ');
    blank.push_back('\r');
    write_(blank);
}

// For 25 done of 100 after 10 s, the line reads "25 % done, about 30 s left". Floor keeps 99.9% at
// 99, and 150 s left shows as "about 3 min left".
std::string TerminalProgress::LineFor(std::uint64_t done, std::uint64_t total, double elapsed) {
    if (total == 0 || done == 0) return "working...";
    const double share = std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
    std::string line = std::to_string(std::lround(std::floor(share * 100))) + " % done";
    if (share < 1 && elapsed > 0) {
        const double left = elapsed * (1 - share) / share;
        line += left < 90 ? ", about " + std::to_string(std::lround(std::ceil(left))) + " s left"
                          : ", about " + std::to_string(std::lround(left / 60)) + " min left";
    }
    return line;
}

bool TerminalProgress::operator()(std::uint64_t done, std::uint64_t total) {
    const Clock::time_point now = now_();
    // Calls within the first 500 ms, or within 250 ms of the last line, write nothing. Every path
    // returns true.
    if (now - start_ < kFirstLine || now - last_ < kBetweenLines) return true;
    last_ = now;
    const std::string line =
        LineFor(done, total, std::chrono::duration<double>(now - start_).count());
    std::string text(1, '\r');
    text += line;
    // A carriage return does not clear the line, so spaces cover what is left of a longer earlier
    // line.
    if (line.size() < written_) text.append(written_ - line.size(), ' ');
    written_ = std::max(written_, line.size());
    write_(text);
    return true;
}

}  // namespace dotplot
