// SPDX-License-Identifier: MIT
// The removal of temporary files on SIGHUP, SIGINT and SIGTERM. The signal handler may
// only make async-signal-safe calls, so the files are kept in fixed slots, each claimed and
// given back through an atomic state, never in memory that is allocated or freed.
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "interrupted_removal.h"

namespace platform {

namespace {

constexpr std::array kInterruptions = {SIGHUP, SIGINT, SIGTERM};

// A few files at once are plenty: each writer has one temporary file open at a time.
constexpr std::size_t kSlotCount = 16;

enum SlotState : int {
    kFree,     // nothing here
    kFilling,  // a name is being put in
    kHeld,     // a file to remove on an interruption
    kTaken,    // the handler has it: the program is ending
};

struct Slot {
    std::atomic<int> state{kFree};
    char name[PATH_MAX]{};
};
static_assert(std::atomic<int>::is_always_lock_free);

Slot slots[kSlotCount];

extern "C" void RemoveFilesAndEnd(int signal_number) {
    const int saved_error = errno;
    for (Slot& slot : slots) {
        int held = kHeld;
        if (slot.state.compare_exchange_strong(held, kTaken)) ::unlink(slot.name);
    }
    // The default action, raised again, ends the program as the signal would have; it is
    // blocked while this handler runs, so it takes effect as the handler returns.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    ::raise(signal_number);
    errno = saved_error;
}

// Takes over each interruption that is still at its default action, once.
void TakeOverInterruptions() {
    static const bool taken_over = [] {
        struct sigaction action {};
        action.sa_handler = RemoveFilesAndEnd;
        sigemptyset(&action.sa_mask);
        // One interruption at a time: a second one waits until the first has ended all.
        for (const int signal_number : kInterruptions) sigaddset(&action.sa_mask, signal_number);
        for (const int signal_number : kInterruptions) {
            struct sigaction current {};
            if (::sigaction(signal_number, nullptr, &current) != 0) continue;
            const bool at_default =
                (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
            if (at_default) ::sigaction(signal_number, &action, nullptr);
        }
        return true;
    }();
    (void)taken_over;
}

}  // namespace

RemovedIfInterrupted::RemovedIfInterrupted(const std::filesystem::path& name) {
    TakeOverInterruptions();
    // The handler cannot learn the current folder, so it is given the whole name.
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(name, error);
    const std::string& text = error ? name.native() : whole.native();
    if (text.empty() || text.size() >= PATH_MAX) return;  // cannot be named in one call
    for (std::size_t index = 0; index < kSlotCount; ++index) {
        int free = kFree;
        if (!slots[index].state.compare_exchange_strong(free, kFilling)) continue;
        std::memcpy(slots[index].name, text.c_str(), text.size() + 1);
        slots[index].state.store(kHeld);
        slot_ = static_cast<int>(index);
        return;
    }
}

void RemovedIfInterrupted::Forget() noexcept {
    if (slot_ < 0) return;
    // Where the handler has taken the slot, the program is ending and it stays taken.
    int held = kHeld;
    slots[static_cast<std::size_t>(slot_)].state.compare_exchange_strong(held, kFree);
    slot_ = -1;
}

InterruptionsHeldBack::InterruptionsHeldBack() {
    sigset_t interruptions;
    sigemptyset(&interruptions);
    for (const int signal_number : kInterruptions) sigaddset(&interruptions, signal_number);
    ::pthread_sigmask(SIG_BLOCK, &interruptions, &previous_mask_);
}

InterruptionsHeldBack::~InterruptionsHeldBack() {
    ::pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

}  // namespace platform
