#include "chain_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "unique_fd.h"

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

}  // namespace

ReadChainResult ReadChain(const std::filesystem::path& name) {
    ReadChainResult result;
    UniqueFd file(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.is_open()) {
        result.status = FileStatus::Failed(FailureCodeFromErrno(errno, name));
        return result;
    }

    std::array<char, 64 * 1024> block;
    bool at_file_start = true;
    for (;;) {
        const ssize_t count = ::read(file.get(), block.data(), block.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            result.status = FileStatus::Failed(FailureCodeFromErrno(errno, name));
            result.chain.clear();
            return result;
        }
        if (count == 0) break;

        const char* begin = block.data();
        const char* end = begin + count;
        if (at_file_start && *begin == kEndOfFileMark) break;
        at_file_start = false;

        const char* line_end = std::find(begin, end, kLineFeed);
        AppendWithoutCarriageReturns(result.chain, begin, line_end);
        if (line_end != end) break;
    }
    return result;  // the file closes here, after the read succeeded
}

}  // namespace conversion
