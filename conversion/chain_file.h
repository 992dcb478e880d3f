// SPDX-License-Identifier: MIT
// Chain files: the chain is the first line of the file, byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "failure.h"

namespace conversion {

// A chain is a string of 8-bit characters; positions run from 1, its length is its
// number of bytes.
using Chain = std::string;

// Positions are held in 32 bits, so no chain may be longer than the largest of them.
inline constexpr std::uint64_t kMaxChainLength = std::numeric_limits<std::uint32_t>::max();

struct [[nodiscard]] ReadChainResult {
    Chain chain;
    FileStatus status;
};

// Reads the chain from the first line of the named file and closes the file again.
// The line ends at the first LF or at the end of the file; every CR in it is dropped,
// and a byte 26 (Ctrl-Z) as the very first byte of the file means an empty file.
// Everything after the first line is never read. A chain longer than kMaxChainLength,
// or one that does not fit into memory, fails as out of memory.
ReadChainResult ReadChain(const std::filesystem::path& name);

}  // namespace conversion
