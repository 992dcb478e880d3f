// SPDX-License-Identifier: MIT
// Slabs on Windows: pages reserved and committed by VirtualAlloc, zero-filled by the system.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "slab_memory.h"

namespace platform {

void* AllocateSlab(std::size_t bytes) noexcept {
    if (bytes == 0) return nullptr;
    // Large pages would need the "Lock pages in memory" privilege; the system's allocation
    // granularity (64 KiB) is alignment enough for the bitmaps.
    return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreeSlab(void* block, std::size_t /*bytes*/) noexcept {
    if (block != nullptr) ::VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace platform
