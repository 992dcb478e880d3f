// SPDX-License-Identifier: MIT
// The file seam on POSIX systems.

#include "os_files_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "os_files.h"

namespace conversion::os {

namespace {

// How long a named pipe opened as a chain file waits for a program to write to it.
constexpr std::chrono::milliseconds kPipeWriterWait{5000};

PosixCalls& Calls() { return ActivePosixCalls(); }

int OpenRetrying(const std::filesystem::path& name, int flags, mode_t mode = 0) {
    for (;;) {
        const int fd = Calls().open(name.c_str(), flags, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

int ClearNonBlocking(int fd) {
    const int flags = Calls().fcntl(fd, F_GETFL, 0);
    if (flags < 0 || Calls().fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
    return 0;
}

// Waits until the pipe has data or a writer that came and went, or until the wait is up.
// A pipe that no program ever opened for writing reports neither, so the wait ends
// only by the clock then. Reading after the wait sees the end of the file at once when
// no writer is there.
int WaitForPipeWriter(int fd) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kPipeWriterWait;
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return 0;
        pollfd watched{fd, POLLIN, 0};
        const int ready = Calls().poll(&watched, 1, static_cast<int>(left));
        if (ready >= 0) return 0;  // ready, or the time is up
        if (errno != EINTR) return errno;
    }
}

// Lets a write to a pipe whose reader has gone fail with EPIPE, as any other failed write,
// instead of ending the program with SIGPIPE: the signal is held back in this thread for
// the write, and taken off again if the write raised it. Linux raises it also for a write
// that got part of its bytes through before the reader went.
class SigpipeHeldBack {
  public:
    SigpipeHeldBack() {
        sigemptyset(&pipe_signal_);
        sigaddset(&pipe_signal_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_signal_, &previous_mask_);
        was_pending_ = IsPending();
    }
    SigpipeHeldBack(const SigpipeHeldBack&) = delete;
    SigpipeHeldBack& operator=(const SigpipeHeldBack&) = delete;
    ~SigpipeHeldBack() {
        const int error = errno;
        if (!was_pending_ && IsPending()) {
            const timespec no_wait{};
            while (sigtimedwait(&pipe_signal_, nullptr, &no_wait) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
        errno = error;
    }

  private:
    static bool IsPending() {
        sigset_t pending;
        sigemptyset(&pending);
        return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }

    sigset_t pipe_signal_{};
    sigset_t previous_mask_{};
    bool was_pending_ = false;
};

bool FolderExists(const std::filesystem::path& name) {
    std::filesystem::path folder = name.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    return std::filesystem::is_directory(folder, error);
}

}  // namespace

PosixCalls RealPosixCalls() {
    return PosixCalls{
        .open = [](const char* name, int flags, mode_t mode) { return ::open(name, flags, mode); },
        .read = ::read,
        .write = ::write,
        .close = ::close,
        .fstat = ::fstat,
        .stat = ::stat,
        .poll = ::poll,
        .fcntl = [](int fd, int command, int argument) { return ::fcntl(fd, command, argument); },
    };
}

PosixCalls& ActivePosixCalls() {
    static PosixCalls calls = RealPosixCalls();
    return calls;
}

void CloseQuietly(NativeFile native) noexcept { Calls().close(native); }

OpenResult OpenForReading(const std::filesystem::path& name) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer for as long as it takes.
    const int fd = OpenRetrying(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {File(), errno};
    OpenResult result{File(fd), 0};
    struct stat info {};
    if (Calls().fstat(fd, &info) != 0) return {File(), errno};
    if (S_ISFIFO(info.st_mode)) {
        // Reading straight away would take a writer that is a moment late for none.
        if (const int error = WaitForPipeWriter(fd); error != 0) return {File(), error};
    }
    if (const int error = ClearNonBlocking(fd); error != 0) return {File(), error};
    return result;
}

OpenResult CreateForReadingAndWriting(const std::filesystem::path& name) {
    // O_NONBLOCK: a named pipe without a reader fails with ENXIO instead of waiting.
    const int created_fd =
        OpenRetrying(name, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (created_fd < 0) return {File(), errno};
    File created(created_fd);
    struct stat info {};
    if (Calls().fstat(created_fd, &info) != 0) return {File(), errno};

    if (S_ISFIFO(info.st_mode)) {
        // Closing the only write end would end the reader's input, and opening a pipe for
        // reading and writing would make this program a reader of its own output. So the
        // write end stays; only whether the pipe may also be read is checked.
        const int probe = OpenRetrying(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) return {File(), errno};
        CloseQuietly(probe);
        if (const int error = ClearNonBlocking(created_fd); error != 0) return {File(), error};
        return {std::move(created), 0};
    }

    if (const int error = Close(created); error != 0) return {File(), error};
    const int fd = OpenRetrying(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {File(), errno};
    return {File(fd), 0};
}

TransferResult ReadSome(const File& file, std::span<char> bytes) {
    for (;;) {
        const ssize_t count = Calls().read(file.native(), bytes.data(), bytes.size());
        if (count >= 0) return {static_cast<std::size_t>(count), 0};
        if (errno != EINTR) return {0, errno};
    }
}

TransferResult WriteSome(const File& file, std::span<const char> bytes) {
    SigpipeHeldBack held_back;
    for (;;) {
        const ssize_t count = Calls().write(file.native(), bytes.data(), bytes.size());
        if (count >= 0) return {static_cast<std::size_t>(count), 0};
        if (errno != EINTR) return {0, errno};
    }
}

int Close(File& file) {
    // On Linux the descriptor is gone even when close reports EINTR, and nothing is lost.
    if (Calls().close(file.release()) != 0 && errno != EINTR) return errno;
    return 0;
}

std::optional<std::uint64_t> KnownSize(const File& file) {
    struct stat info {};
    if (Calls().fstat(file.native(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& name) {
    struct stat info {};
    if (Calls().stat(name.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

FileStatus StatusFromOsError(int error_number, const std::filesystem::path& name) {
    switch (error_number) {
        case ENOENT:
            // A missing file in an existing folder is "not found"; a missing folder
            // means the name itself cannot be right.
            return FileStatus::Failed(FolderExists(name) ? FailureKind::FileNotFound
                                                         : FailureKind::PathNotFound);
        case ENOTDIR:
        case ENAMETOOLONG:
            return FileStatus::Failed(FailureKind::PathNotFound);
        case EMFILE:
        case ENFILE:
            return FileStatus::Failed(FailureKind::TooManyOpenFiles);
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return FileStatus::Failed(FailureKind::AccessDenied);
        default:
            return FileStatus::Failed(OsError{error_number});
    }
}

}  // namespace conversion::os
