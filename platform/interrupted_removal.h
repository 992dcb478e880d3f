// SPDX-License-Identifier: MIT
// Temporary files that must not outlive an interrupted program. A file written aside and
// put in its target's place once complete leaves a stray temporary file behind when the
// program is ended on the way; so, while a RemovedIfInterrupted lives, its file is removed
// should the program be ended by SIGHUP, SIGINT or SIGTERM (on Windows by a console's
// Ctrl+C, Ctrl+Break or closing). The program then ends as the signal would have ended it.
//
// On POSIX only a signal the program has left at its default action is taken over: one it
// ignores (a program started with nohup, say) or handles itself stays as it is.
#pragma once

#if !defined(_WIN32)
#include <signal.h>
#endif

#include <filesystem>
#include <utility>

namespace platform {

class RemovedIfInterrupted {
  public:
    // Remembers nothing: for a file not created yet.
    RemovedIfInterrupted() = default;
    // `name` is the file just created, which the caller removes itself otherwise.
    explicit RemovedIfInterrupted(const std::filesystem::path& name);
    RemovedIfInterrupted(const RemovedIfInterrupted&) = delete;
    RemovedIfInterrupted& operator=(const RemovedIfInterrupted&) = delete;
    // The file stays remembered, now by this one.
    RemovedIfInterrupted(RemovedIfInterrupted&& other) noexcept
        : slot_(std::exchange(other.slot_, -1)) {}
    RemovedIfInterrupted& operator=(RemovedIfInterrupted&& other) noexcept {
        if (this != &other) {
            Forget();
            slot_ = std::exchange(other.slot_, -1);
        }
        return *this;
    }
    // Forgets the file: it has been removed or has become the target.
    ~RemovedIfInterrupted() { Forget(); }

    void Forget() noexcept;

  private:
    int slot_ = -1;
};

// Holds back the interruptions above while it lives, so that a file is never created without
// being remembered: an interruption that comes meanwhile takes effect once it ends. On POSIX
// the signals are blocked in this thread; on Windows the console's handler waits.
class InterruptionsHeldBack {
  public:
    InterruptionsHeldBack();
    InterruptionsHeldBack(const InterruptionsHeldBack&) = delete;
    InterruptionsHeldBack& operator=(const InterruptionsHeldBack&) = delete;
    ~InterruptionsHeldBack();

  private:
#if !defined(_WIN32)
    sigset_t previous_mask_{};
#endif
};

}  // namespace platform
