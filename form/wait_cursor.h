// SPDX-License-Identifier: MIT
// The wait cursor a run is shown under. A run over long chains takes seconds and handles
// no input meanwhile, so the cursor says the program is busy; it is back to what it was
// before the outcome box opens, so that the box is never shown under it.
#pragma once

#include <utility>

namespace form {

// Shows the wait cursor for as long as it lives, also when it is left by an exception.
// `Cursor` holds the toolkit's two calls: `ShowWait()`, which shows the wait cursor and
// returns what it replaced, and `Restore(replaced)`, which puts that back.
template <typename Cursor>
class TWaitCursor {
  public:
    TWaitCursor() : replaced_(Cursor::ShowWait()) {}
    ~TWaitCursor() { Cursor::Restore(replaced_); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

  private:
    decltype(Cursor::ShowWait()) replaced_;
};

// Calls `run` under the wait cursor and returns its result once the cursor is back.
template <typename Cursor, typename Run>
auto RunUnderWaitCursor(Run&& run) {
    const TWaitCursor<Cursor> waitCursor;
    return std::forward<Run>(run)();
}

}  // namespace form
