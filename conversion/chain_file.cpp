// SPDX-License-Identifier: MIT
#include "chain_file.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

#include "os_files.h"

namespace conversion {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfFileMark = 26;

// Appends the bytes of [begin, end) to `chain`, leaving out every CR.
void AppendWithoutCarriageReturns(Chain& chain, const char* begin, const char* end) {
    while (begin != end) {
        const char* cr = std::find(begin, end, kCarriageReturn);
        chain.append(begin, cr);
        begin = cr == end ? end : cr + 1;
    }
}

// Room for the whole file where its length is known, so that the chain never grows by
// doubling and holds no more than the file. A file too large for that is read without:
// its first line may still be short.
void ReserveForFile(Chain& chain, const platform::File& file) {
    const std::optional<std::uint64_t> size = platform::KnownSize(file);
    if (!size || *size > kMaxChainLength) return;
    try {
        chain.reserve(static_cast<std::size_t>(*size));
    } catch (const std::bad_alloc&) {
        // Grows as it is read instead; the first line may be far shorter than the file.
    }
}

ReadChainResult ReadFirstLine(const std::filesystem::path& name) {
    ReadChainResult result;
    platform::OpenResult opened = platform::OpenForReading(name);
    if (opened.error != 0) {
        result.status = os::StatusFromOsError(opened.error, name);
        return result;
    }
    ReserveForFile(result.chain, opened.file);

    std::array<char, 64 * 1024> block;
    bool at_file_start = true;
    for (;;) {
        const platform::TransferResult read = platform::ReadSome(opened.file, block);
        if (read.error != 0) {
            result.status = os::StatusFromOsError(read.error, name);
            result.chain.clear();
            return result;
        }
        if (read.count == 0) break;

        const char* begin = block.data();
        const char* end = begin + read.count;
        if (at_file_start && *begin == kEndOfFileMark) break;
        at_file_start = false;

        const char* line_end = std::find(begin, end, kLineFeed);
        AppendWithoutCarriageReturns(result.chain, begin, line_end);
        if (result.chain.size() > kMaxChainLength) {
            result.chain = Chain();
            result.status = FileStatus::Failed(FailureKind::OutOfMemory);
            return result;
        }
        if (line_end != end) break;
    }
    // A reserve for the whole file is given back when the first line is much shorter.
    if (result.chain.capacity() / 2 > result.chain.size()) result.chain.shrink_to_fit();
    return result;  // the file closes here, after the read succeeded
}

}  // namespace

ReadChainResult ReadChain(const std::filesystem::path& name) {
    if (platform::HasEmbeddedNul(name))
        return {Chain(), FileStatus::Failed(FailureKind::PathNotFound)};
    try {
        return ReadFirstLine(name);
    } catch (const std::bad_alloc&) {
        // Unwinding has closed the file and given back the chain's memory.
        return {Chain(), FileStatus::Failed(FailureKind::OutOfMemory)};
    } catch (const std::length_error&) {
        return {Chain(), FileStatus::Failed(FailureKind::OutOfMemory)};
    }
}

}  // namespace conversion
