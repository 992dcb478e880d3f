// SPDX-License-Identifier: MIT
#include "input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace dotplot {

namespace {

using Clock = std::chrono::steady_clock;

int OpenRetrying(const char* name, int flags) {
    for (;;) {
        const int fd = ::open(name, flags);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

// Waits until the descriptor has data, an end, or an error to report, asking
// `keep_waiting` every slice; until `deadline` where one is given. Returns 0 when reading
// will not block or the deadline passed, ECANCELED when the caller gave up, else errno.
int WaitForData(int fd, const KeepWaiting& keep_waiting, const Clock::time_point* deadline) {
    for (;;) {
        auto slice = kWaitSlice;
        if (deadline != nullptr) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0) return 0;
            slice = std::min(slice, left);
        }
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(slice.count()));
        if (ready > 0) return 0;
        if (ready < 0 && errno != EINTR) return errno;
        if (keep_waiting && !keep_waiting()) return ECANCELED;
    }
}

}  // namespace

std::string SystemErrorText(int error) {
    // The category's message is strerror's text, taken in a thread-safe way.
    std::string text = std::generic_category().message(error);
    if (text.empty() || text.rfind("Unknown error", 0) == 0)
        text = "system error " + std::to_string(error);
    return text;
}

InputFile::OpenResult InputFile::Open(const std::filesystem::path& name,
                                      const KeepWaiting& keep_waiting) {
    OpenResult result;
    const bool standard_input = name.native() == "-";
    // Without O_NONBLOCK, opening a named pipe waits for a writer for as long as it takes.
    // The standard input is taken as it is, through a descriptor of its own: its flags are
    // shared with the programs around, so they are never changed.
    const int fd = standard_input
                       ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                       : OpenRetrying(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    InputFile file{FileDescriptor(fd)};
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        result.error = errno;
        return result;
    }
    if (S_ISDIR(status.st_mode)) {
        result.error = EISDIR;
        return result;
    }
    if (S_ISREG(status.st_mode)) {
        file.size_ = static_cast<std::uint64_t>(status.st_size);
    } else {
        file.waits_ = true;
    }
    if (!standard_input && S_ISFIFO(status.st_mode)) {
        // A pipe that no program ever opened for writing reports neither data nor an end,
        // so this wait ends by the clock then; reading after it sees the end at once.
        const Clock::time_point deadline = Clock::now() + kPipeWriterWait;
        if (const int error = WaitForData(fd, keep_waiting, &deadline); error != 0) {
            result.status = error == ECANCELED ? Status::Cancelled : Status::Failed;
            result.error = error;
            return result;
        }
    }
    // Other than the standard input, whatever is not a regular file stays non-blocking: a
    // read that would wait says so, and Read then waits in slices it can give up.
    file.polls_first_ = standard_input && file.waits_;
    result.status = Status::Ok;
    result.file = std::move(file);
    return result;
}

InputFile::ReadResult InputFile::Read(char* buffer, std::size_t size,
                                      const KeepWaiting& keep_waiting) {
    ReadResult result;
    bool wait = polls_first_;
    for (;;) {
        if (wait) {
            if (const int error = WaitForData(descriptor_.get(), keep_waiting, nullptr);
                error != 0) {
                result.status = error == ECANCELED ? Status::Cancelled : Status::Failed;
                result.error = error;
                return result;
            }
        }
        const ssize_t count = ::read(descriptor_.get(), buffer, size);
        if (count >= 0) {
            result.count = static_cast<std::size_t>(count);
            return result;
        }
        if (errno == EINTR) continue;
        if (waits_ && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait = true;
            continue;
        }
        result.status = Status::Failed;
        result.error = errno;
        return result;
    }
}

}  // namespace dotplot
