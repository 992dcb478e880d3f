// SPDX-License-Identifier: MIT
// Large zero-filled blocks of memory straight from the system, for the plot's cell slabs:
// pages mapped on demand, given back whole when freed, and a block of a large page's size or
// more aligned to it and marked as wanting large pages where the system has them
// (Linux's transparent huge pages; on Windows plain VirtualAlloc pages, since large pages
// there need a privilege users do not have).
#pragma once

#include <cstddef>

namespace platform {

// The size of a large page on the systems that have them, and the alignment of any block of
// at least that size.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// A block of `bytes` bytes, every one zero; nullptr where the system has not that much to
// give (or `bytes` is 0).
[[nodiscard]] void* AllocateSlab(std::size_t bytes) noexcept;

// Gives back a block from AllocateSlab, with the size it was asked with; nullptr is ignored.
void FreeSlab(void* block, std::size_t bytes) noexcept;

}  // namespace platform
