// SPDX-License-Identifier: MIT
#include "slab_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Every size the cell store asks for, from one bitmap to a whole slab and beyond: zero,
// writable to the last byte, and a block of a large page's size aligned to it where the
// system gives large pages.
TEST(SlabMemory, GivesZeroedWritableBlocks) {
    for (const std::size_t bytes :
         {std::size_t{1}, std::size_t{8192}, std::size_t{3 * 8192 + 5}, platform::kLargePageBytes,
          platform::kLargePageBytes * 3 + 8192}) {
        SCOPED_TRACE(bytes);
        auto* const block = static_cast<unsigned char*>(platform::AllocateSlab(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(
            std::all_of(block, block + bytes, [](unsigned char byte) { return byte == 0; }));
        std::memset(block, 0xA5, bytes);
        EXPECT_EQ(block[bytes - 1], 0xA5);
#if !defined(_WIN32)
        if (bytes >= platform::kLargePageBytes) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % platform::kLargePageBytes, 0U);
        }
#endif
        platform::FreeSlab(block, bytes);
    }
}

TEST(SlabMemory, RefusesWhatTheSystemCannotGiveWithoutFailingTheProgram) {
    EXPECT_EQ(platform::AllocateSlab(0), nullptr);
    // More than any address space holds.
    EXPECT_EQ(platform::AllocateSlab(SIZE_MAX / 2), nullptr);
    EXPECT_EQ(platform::AllocateSlab(SIZE_MAX), nullptr);
    platform::FreeSlab(nullptr, 0);
}

}  // namespace
