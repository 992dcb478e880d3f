// Chain files: the chain is the first line of the file, byte for byte.
#pragma once

#include <filesystem>
#include <string>

#include "failure.h"

namespace conversion {

// A chain is a string of 8-bit characters; positions run from 1, its length is its
// number of bytes.
using Chain = std::string;

struct [[nodiscard]] ReadChainResult {
    Chain chain;
    FileStatus status;
};

// Reads the chain from the first line of the named file and closes the file again.
// The line ends at the first LF or at the end of the file; every CR in it is dropped,
// and a byte 26 (Ctrl-Z) as the very first byte of the file means an empty file.
// Everything after the first line is never read.
ReadChainResult ReadChain(const std::filesystem::path& name);

}  // namespace conversion
