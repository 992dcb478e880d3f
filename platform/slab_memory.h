// SPDX-License-Identifier: MIT
// Large zero-filled blocks of memory straight from the system, for the plot's cell slabs:
// pages mapped on demand, given back whole when freed, and a block of a large page's size or
// more aligned to it and marked as wanting large pages where the system has them
// (Linux's transparent huge pages; on Windows plain VirtualAlloc pages, since large pages
// there need a privilege users do not have). build-test/bench/plot_bench FOLDER 20000
// (Release, g++ 12, 2 cores shared with other builds), reading and drawing 23.9 million
// lines: the slabs from aligned_alloc with the same hint 0.240-0.259 s processor time and
// 66 MB peak -> mapped here 0.230 s and 64.8 MB.
#pragma once

#include <cstddef>

namespace platform {

// The size of a large page on the systems that have them, and on Linux the alignment of any
// block of at least that size (on Windows blocks are aligned to the system's allocation
// granularity, 64 KiB).
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// A block of `bytes` bytes, every one zero; nullptr where the system has not that much to
// give (or `bytes` is 0).
[[nodiscard]] void* AllocateSlab(std::size_t bytes) noexcept;

// Gives back a block from AllocateSlab, with the size it was asked with; nullptr is ignored.
void FreeSlab(void* block, std::size_t bytes) noexcept;

}  // namespace platform
