// SPDX-License-Identifier: MIT
// The removal of temporary files on a console's Ctrl+C, Ctrl+Break or closing. Windows
// runs the console's handler on a thread of its own, so the files are kept in a list behind
// a lock. A file still open when it is removed (it must be shared for deleting) goes once
// the ending program's handles are closed.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <list>
#include <mutex>
#include <string>
#include <system_error>

#include "interrupted_removal.h"

namespace platform {

namespace {

struct Registry {
    // Recursive: a file is remembered while the interruptions are held back.
    std::recursive_mutex lock;
    int next_slot = 0;
    std::list<std::pair<int, std::wstring>> held;
};

Registry& Files() {
    static Registry registry;
    return registry;
}

BOOL WINAPI RemoveFilesOnInterruption(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    Registry& registry = Files();
    const std::lock_guard guard(registry.lock);
    for (const auto& [slot, name] : registry.held) ::DeleteFileW(name.c_str());
    registry.held.clear();
    // The next handler, in the end the system's, ends the program.
    return FALSE;
}

void TakeOverInterruptions() {
    static const bool taken_over = ::SetConsoleCtrlHandler(RemoveFilesOnInterruption, TRUE) != 0;
    (void)taken_over;
}

}  // namespace

RemovedIfInterrupted::RemovedIfInterrupted(const std::filesystem::path& name) {
    TakeOverInterruptions();
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(name, error);
    Registry& registry = Files();
    const std::lock_guard guard(registry.lock);
    slot_ = registry.next_slot++;
    registry.held.emplace_back(slot_, error ? name.native() : whole.native());
}

void RemovedIfInterrupted::Forget() noexcept {
    if (slot_ < 0) return;
    Registry& registry = Files();
    const std::lock_guard guard(registry.lock);
    registry.held.remove_if([this](const auto& entry) { return entry.first == slot_; });
    slot_ = -1;
}

InterruptionsHeldBack::InterruptionsHeldBack() { Files().lock.lock(); }

InterruptionsHeldBack::~InterruptionsHeldBack() { Files().lock.unlock(); }

}  // namespace platform
