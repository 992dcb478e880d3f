// SPDX-License-Identifier: MIT
// Slabs on POSIX systems: anonymous mappings, zero-filled by the system.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "slab_memory.h"
#include "system_calls_posix.h"

namespace platform {

namespace {

void* Map(std::size_t bytes) {
    void* const block = ActivePosixCalls().map(nullptr, bytes, PROT_READ | PROT_WRITE,
                                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

std::size_t WholePages(std::size_t bytes) {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

void* AllocateSlab(std::size_t bytes) noexcept {
    if (bytes == 0 || bytes > SIZE_MAX - 2 * kLargePageBytes) return nullptr;
    bytes = WholePages(bytes);
    if (bytes < kLargePageBytes) return Map(bytes);
    // A large page must start on a boundary of its size: mapped with a large page's room to
    // spare, and the spare cut off on both sides.
    auto* const mapped = static_cast<char*>(Map(bytes + kLargePageBytes));
    if (mapped == nullptr) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(mapped);
    const std::size_t before = (kLargePageBytes - address % kLargePageBytes) % kLargePageBytes;
    char* const block = mapped + before;
    if (before > 0) ::munmap(mapped, before);
    ::munmap(block + bytes, kLargePageBytes - before);
#if defined(MADV_HUGEPAGE)
    // Only a hint: where large pages are off, the slab is made of small ones.
    ::madvise(block, bytes, MADV_HUGEPAGE);
#endif
    return block;
}

void FreeSlab(void* block, std::size_t bytes) noexcept {
    if (block != nullptr) ::munmap(block, WholePages(bytes));
}

}  // namespace platform
