// SPDX-License-Identifier: MIT
#include "form/wait_cursor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace form {
namespace {

// A toolkit's cursor reduced to its name.
struct TFakeCursor {
    // Both members are static because RunUnderWaitCursor and TWaitCursor reach the cursor only
    // through the type's static calls, with no instance.
    static inline std::string shown = "arrow";
    static inline int restores = 0;

    // Returns the cursor it replaces; that value is handed back to Restore later.
    static std::string ShowWait() {
        std::string replaced = shown;
        shown = "wait";
        return replaced;
    }
    // restores counts the calls, so a test can tell that each wait cursor was put back exactly
    // once.
    static void Restore(const std::string& replaced) {
        shown = replaced;
        ++restores;
    }
};

class WaitCursorTest : public testing::Test {
  protected:
    // The fake's state is static, so it is reset before each test to keep one test's cursor from
    // reaching the next.
    void SetUp() override {
        TFakeCursor::shown = "arrow";
        TFakeCursor::restores = 0;
    }
};

TEST_F(WaitCursorTest, ShownDuringTheRunOnlyAndTheOldCursorPutBack) {
    TFakeCursor::shown = "I-beam";
    const std::string seenInRun =
        RunUnderWaitCursor<TFakeCursor>([] { return TFakeCursor::shown; });
    EXPECT_EQ(seenInRun, "wait");
    // What shows the run's result sees the cursor from before.
    EXPECT_EQ(TFakeCursor::shown, "I-beam");
    EXPECT_EQ(TFakeCursor::restores, 1);
}

// The run throws before returning anything, yet the cursor from before, "arrow", is back with a
// single restore.
TEST_F(WaitCursorTest, PutBackWhenTheRunThrows) {
    EXPECT_THROW(RunUnderWaitCursor<TFakeCursor>([]() -> int { throw std::bad_alloc(); }),
                 std::bad_alloc);
    EXPECT_EQ(TFakeCursor::shown, "arrow");
    EXPECT_EQ(TFakeCursor::restores, 1);
}

// Each TWaitCursor keeps what it replaced. inner keeps "wait", so its end leaves "wait" showing;
// only outer's end brings back "arrow", two restores in all.
TEST_F(WaitCursorTest, NestedRunsRestoreInTurn) {
    {
        const TWaitCursor<TFakeCursor> outer;
        {
            const TWaitCursor<TFakeCursor> inner;
            EXPECT_EQ(TFakeCursor::shown, "wait");
        }
        EXPECT_EQ(TFakeCursor::shown, "wait");
    }
    EXPECT_EQ(TFakeCursor::shown, "arrow");
    EXPECT_EQ(TFakeCursor::restores, 2);
}

}  // namespace
}  // namespace form
