// SPDX-License-Identifier: MIT
#include "picture_file_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "input_file.h"
#include "picture_file.h"

namespace dotplot {

namespace picture_os {

PosixCalls RealPosixCalls() {
    return PosixCalls{
        .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .write = ::write,
        .fsync = ::fsync,
        .close = ::close,
        .rename = ::rename,
        .reserve = [](int fd, off_t length) { return ::posix_fallocate(fd, 0, length); },
    };
}

PosixCalls& ActivePosixCalls() {
    static PosixCalls calls = RealPosixCalls();
    return calls;
}

}  // namespace picture_os

namespace {

using picture_os::ActivePosixCalls;

constexpr int kMostLinksFollowed = 40;  // as the kernel's own limit

std::string Cause(int error) { return SystemErrorText(error); }

// What a file that is not regular is, for the message that refuses it.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

// Writes every byte, going on after interruptions and short writes; 0 or the error number.
int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ActivePosixCalls().write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

int CloseChecked(int fd) { return ActivePosixCalls().close(fd) == 0 ? 0 : errno; }

// Where the name leads: the file itself, or the end of its chain of symbolic links (which
// may not exist yet: then the picture is created there).
struct Target {
    std::filesystem::path path;
    bool exists = false;
    struct stat info {};
    int error = 0;
};

Target Resolve(const std::filesystem::path& name) {
    Target target;
    target.path = name;
    for (int hop = 0;; ++hop) {
        if (hop > kMostLinksFollowed) {
            target.error = ELOOP;
            return target;
        }
        if (::lstat(target.path.c_str(), &target.info) != 0) {
            if (errno != ENOENT) target.error = errno;
            return target;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            return target;
        }
        std::string link(4096, '\0');
        const ssize_t length = ::readlink(target.path.c_str(), link.data(), link.size());
        if (length < 0) {
            target.error = errno;
            return target;
        }
        link.resize(static_cast<std::size_t>(length));
        const std::filesystem::path points_to(link);
        target.path = points_to.is_absolute() ? points_to : target.path.parent_path() / points_to;
    }
}

// A name beside `target` that no file has, opened exclusively; -1 with errno set on failure.
int CreateTemporary(const std::filesystem::path& target, mode_t mode,
                    std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto stamp = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        std::string name = ".";
        name.append(target.filename().string());
        for (const unsigned long long part :
             {static_cast<unsigned long long>(::getpid()),
              static_cast<unsigned long long>(counter++), stamp % 1000000}) {
            name.push_back('-');
            name.append(std::to_string(part));
        }
        name.append(".part");
        temporary = folder / name;
        const int fd = ActivePosixCalls().open(temporary.c_str(),
                                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Overwrites the existing regular file itself, for a folder that takes no new file. Its
// room is reserved first, so a full disk is found before any byte of the old file is lost.
std::string WriteInPlace(const std::string& name, const Target& target, std::string_view bytes) {
    const auto fail = [&name](int error, const char* after = "") {
        return name + ": cannot be written: " + Cause(error) + after + ".";
    };
    // Non-blocking, so that a FIFO put in the file's place meanwhile cannot hang the open.
    const int fd =
        ActivePosixCalls().open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) return fail(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ActivePosixCalls().close(fd);
        if (!S_ISREG(info.st_mode))
            return name + ": cannot be written: it is " + KindOf(info.st_mode) +
                   ", not a regular file.";
        return fail(error);
    }
    const auto length = static_cast<off_t>(bytes.size());
    if (const int error = ActivePosixCalls().reserve(fd, length);
        error != 0 && error != EOPNOTSUPP && error != EINVAL) {
        ActivePosixCalls().close(fd);
        return fail(error);
    }
    int error = WriteAll(fd, bytes);
    if (error == 0 && ::ftruncate(fd, length) != 0) error = errno;
    if (error == 0 && ActivePosixCalls().fsync(fd) != 0) error = errno;
    if (error != 0) {
        // Half an old picture and half a new one would be worse than none.
        const bool emptied = ::ftruncate(fd, 0) == 0;
        ActivePosixCalls().close(fd);
        return fail(error, emptied ? "; the file is left empty" : "");
    }
    if (const int close_error = CloseChecked(fd); close_error != 0) return fail(close_error);
    return {};
}

}  // namespace

std::string WritePictureFile(const std::filesystem::path& path, std::string_view bytes) {
    const std::string name = path.string();
    const auto fail = [&name](int error) {
        return name + ": cannot be written: " + Cause(error) + ".";
    };
    const Target target = Resolve(path);
    if (target.error != 0) return fail(target.error);
    if (target.exists && !S_ISREG(target.info.st_mode))
        return name + ": cannot be written: it is " + KindOf(target.info.st_mode) +
               ", not a regular file.";

    // A replaced file keeps its permissions; a new one gets the usual ones less the umask.
    const mode_t mode = target.exists ? (target.info.st_mode & 07777) : 0666;
    std::filesystem::path temporary;
    const int fd = CreateTemporary(target.path, mode, temporary);
    if (fd < 0) {
        const int error = errno;
        if (target.exists && (error == EACCES || error == EPERM))
            return WriteInPlace(name, target, bytes);
        return fail(error);
    }
    if (target.exists) ::fchmod(fd, mode);  // the umask may have narrowed it
    int error = WriteAll(fd, bytes);
    if (error == 0 && ActivePosixCalls().fsync(fd) != 0) error = errno;
    const int close_error = CloseChecked(fd);
    if (error == 0) error = close_error;
    if (error == 0 && ActivePosixCalls().rename(temporary.c_str(), target.path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return fail(error);
    }
    return {};
}

}  // namespace dotplot
