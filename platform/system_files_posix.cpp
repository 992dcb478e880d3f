// SPDX-License-Identifier: MIT
// The file seam on POSIX systems.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "interrupted_removal.h"
#include "system_calls_posix.h"
#include "system_files.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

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

FileKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISFIFO(mode)) return FileKind::Pipe;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Other;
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

// Waits until a read of the file will not block: data, its end or an error, asking
// `keep_waiting` every slice; until `deadline` where one is given, after which it returns
// 0 as well. Returns 0, kErrorCancelled when the caller gave up, or the error.
int WaitForData(int fd, const KeepWaiting& keep_waiting,
                std::optional<Clock::time_point> deadline) {
    for (;;) {
        // Without anyone to ask, one poll covers the whole wait.
        auto slice = keep_waiting ? kWaitSlice : std::chrono::milliseconds(-1);
        if (deadline) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - Calls().now());
            if (left.count() <= 0) return 0;
            slice = slice.count() < 0 ? left : std::min(slice, left);
        }
        pollfd watched{fd, POLLIN, 0};
        const int ready = Calls().poll(&watched, 1, static_cast<int>(slice.count()));
        if (ready > 0) return 0;
        if (ready < 0 && errno != EINTR) return errno;
        if (ready == 0 && !keep_waiting) return 0;  // the whole time is up
        if (keep_waiting && !keep_waiting()) return kErrorCancelled;
    }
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
        .fsync = ::fsync,
        .rename = ::rename,
        .reserve = [](int fd, off_t length) { return ::posix_fallocate(fd, 0, length); },
        .map = ::mmap,
        .open_folder = ::opendir,
        .read_folder = ::readdir,
        .close_folder = ::closedir,
        .now = Clock::now,
    };
}

PosixCalls& ActivePosixCalls() {
    static PosixCalls calls = RealPosixCalls();
    return calls;
}

std::string ErrorText(int error) {
    // The category's message is strerror's text, taken in a thread-safe way.
    std::string text = std::generic_category().message(error);
    if (text.empty() || text.rfind("Unknown error", 0) == 0)
        text = "system error " + std::to_string(error);
    return text;
}

ErrorMeaning MeaningOf(int error, const std::filesystem::path& name) {
    switch (error) {
        case ENOENT:
            // A missing file in an existing folder is "not found"; a missing folder
            // means the name itself cannot be right.
            return FolderExists(name) ? ErrorMeaning::FileNotFound : ErrorMeaning::PathNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return ErrorMeaning::PathNotFound;
        case EMFILE:
        case ENFILE:
            return ErrorMeaning::TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return ErrorMeaning::AccessDenied;
        default:
            return ErrorMeaning::Other;
    }
}

void CloseQuietly(NativeFile native) noexcept { Calls().close(native); }

OpenResult OpenForReading(const std::filesystem::path& name, PipeReads reads,
                          const KeepWaiting& keep_waiting) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer for as long as it takes.
    const int fd = OpenRetrying(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {File(), errno};
    OpenResult result{File(fd), 0};
    struct stat info {};
    if (Calls().fstat(fd, &info) != 0) return {File(), errno};
    if (S_ISFIFO(info.st_mode)) {
        // Reading straight away would take a writer that is a moment late for none. A pipe
        // that no program ever opened for writing reports neither data nor an end, so the
        // wait ends by the clock then; reading after it sees the end at once.
        if (const int error = WaitForData(fd, keep_waiting, Calls().now() + kPipeWriterWait);
            error != 0)
            return {File(), error};
    }
    // Regular files never block; whatever else stays non-blocking where the caller waits
    // for it.
    if (reads == PipeReads::Block) {
        if (const int error = ClearNonBlocking(fd); error != 0) return {File(), error};
    }
    return result;
}

OpenResult OpenStandardInput() {
    const int fd = Calls().fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return {File(), errno};
    return {File(fd), 0};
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
        if (errno == EWOULDBLOCK) return {0, kErrorWouldBlock};
        if (errno != EINTR) return {0, errno};
    }
}

TransferResult ReadSomeWaiting(const File& file, std::span<char> bytes,
                               const KeepWaiting& keep_waiting) {
    // A descriptor of ours is non-blocking and says when it would have to wait; the standard
    // input's may block, so it is waited for before each read. A named pipe that never had
    // a writer reports nothing to a wait, but reads at once as ended.
    const int flags = Calls().fcntl(file.native(), F_GETFL, 0);
    bool wait = flags >= 0 && (flags & O_NONBLOCK) == 0;
    for (;;) {
        if (wait) {
            if (const int error = WaitForData(file.native(), keep_waiting, std::nullopt);
                error != 0)
                return {0, error};
        }
        const TransferResult read = ReadSome(file, bytes);
        if (read.error != kErrorWouldBlock) return read;
        wait = true;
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

std::optional<FileKind> KindOf(const File& file) {
    struct stat info {};
    if (Calls().fstat(file.native(), &info) != 0) return std::nullopt;
    return KindOfMode(info.st_mode);
}

std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& name) {
    struct stat info {};
    if (Calls().stat(name.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<FileIdentity> IdentifyStandardInput() {
    struct stat info {};
    if (Calls().fstat(STDIN_FILENO, &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<std::vector<bool>> FolderListsNames(const std::filesystem::path& folder,
                                                  const std::vector<std::filesystem::path>& names) {
    DIR* const listing = Calls().open_folder(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return std::nullopt;
    std::vector<bool> listed(names.size(), false);
    for (;;) {
        errno = 0;
        const dirent* const entry = Calls().read_folder(listing);
        if (entry == nullptr) break;
        for (std::size_t index = 0; index < names.size(); ++index) {
            if (names[index].native() == entry->d_name) listed[index] = true;
        }
    }
    const int error = errno;  // 0: the end of the listing
    Calls().close_folder(listing);
    if (error != 0) return std::nullopt;
    return listed;
}

bool DifferOnlyInCase(const std::filesystem::path& name1, const std::filesystem::path& name2) {
    const std::string& one = name1.native();
    const std::string& two = name2.native();
    const auto folded = [](char byte) {
        return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
    };
    return one != two && one.size() == two.size() &&
           std::equal(one.begin(), one.end(), two.begin(),
                      [&](char a, char b) { return folded(a) == folded(b); });
}

namespace {

constexpr int kMostLinksFollowed = 40;  // as the kernel's own limit

// Writes every byte, going on after interruptions and short writes; 0 or the error number.
int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = Calls().write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

int CloseChecked(int fd) { return Calls().close(fd) == 0 ? 0 : errno; }

// Where the name leads: the file itself, or the end of its chain of symbolic links (which
// may not exist yet: then the file is created there).
struct Target {
    std::filesystem::path path;
    bool exists = false;
    struct stat info {};
    int error = 0;
    bool untrusted_link = false;  // error is EACCES for a link not to be followed
};

// 0 where the system would follow the symbolic link `name`, whose own status is `link`;
// EACCES where Linux's fs.protected_symlinks would refuse it: a link in a sticky,
// world-writable folder (/tmp, say), made by neither this user nor the folder's owner. The
// kernel applies that rule only to the links it follows itself, and this writer follows
// them itself so as to keep them links; it applies the rule whether the kernel's is on or
// not, since a link planted in a shared folder is never a name the user meant.
int CheckLinkMayBeFollowed(const std::filesystem::path& name, const struct stat& link) {
    std::filesystem::path folder = name.parent_path();
    if (folder.empty()) folder = ".";
    struct stat info {};
    if (Calls().stat(folder.c_str(), &info) != 0) return errno;
    const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    if (shared && link.st_uid != ::geteuid() && link.st_uid != info.st_uid) return EACCES;
    return 0;
}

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
        if (const int refused = CheckLinkMayBeFollowed(target.path, target.info); refused != 0) {
            target.error = refused;
            target.untrusted_link = refused == EACCES;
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

// How much of the target's name the temporary file's name begins with: enough to tell
// what it is for, and short enough that with the rest (at most 35 bytes) it fits wherever
// the target's name does, up to the longest name a file system takes (255 bytes).
constexpr std::size_t kTemporaryNameStart = 32;

// The start of a file's name, at most kTemporaryNameStart bytes, not cut inside a UTF-8
// character.
std::string NameStart(const std::string& name) {
    if (name.size() <= kTemporaryNameStart) return name;
    std::size_t end = kTemporaryNameStart;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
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
        name.append(NameStart(target.filename().native()));
        for (const unsigned long long part :
             {static_cast<unsigned long long>(::getpid()),
              static_cast<unsigned long long>(counter++), stamp % 1000000}) {
            name.push_back('-');
            name.append(std::to_string(part));
        }
        name.append(".part");
        temporary = folder / name;
        const int fd = OpenRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Whether the existing file's folder lets this user write the file but not replace it: a
// sticky folder (/tmp, say) lets only the file's owner, the folder's owner and root replace
// a file in it, so another user's file that this one may write is written in place, as it
// would be in a folder that takes no new file.
bool FolderKeepsItFromBeingReplaced(const Target& target) {
    struct stat folder {};
    const std::filesystem::path folder_name =
        target.path.has_parent_path() ? target.path.parent_path() : ".";
    const uid_t user = ::geteuid();
    return Calls().stat(folder_name.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
           user != 0 && target.info.st_uid != user && folder.st_uid != user;
}

// Overwrites the existing regular file itself, for a folder that takes no new file. Its
// room is reserved first, so a full disk is found before any byte of the old file is lost.
ReplaceResult WriteInPlace(const Target& target, std::string_view bytes) {
    // Non-blocking, so that a FIFO put in the file's place meanwhile cannot hang the open.
    const int fd = Calls().open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) return ReplaceResult::FromError(errno);
    struct stat info {};
    if (Calls().fstat(fd, &info) != 0) {
        const int error = errno;
        Calls().close(fd);
        return ReplaceResult::FromError(error);
    }
    if (!S_ISREG(info.st_mode)) {
        Calls().close(fd);
        return ReplaceResult::Refused(KindOfMode(info.st_mode));
    }
    const auto length = static_cast<off_t>(bytes.size());
    if (const int error = Calls().reserve(fd, length);
        error != 0 && error != EOPNOTSUPP && error != EINVAL) {
        Calls().close(fd);
        return ReplaceResult::FromError(error);
    }
    int error = WriteAll(fd, bytes);
    if (error == 0 && ::ftruncate(fd, length) != 0) error = errno;
    if (error == 0 && Calls().fsync(fd) != 0) error = errno;
    if (error != 0) {
        // Half an old file and half a new one would be worse than none.
        const bool emptied = ::ftruncate(fd, 0) == 0;
        Calls().close(fd);
        return ReplaceResult::FromError(error, emptied);
    }
    return ReplaceResult::FromError(CloseChecked(fd));
}

}  // namespace

// Sets up a replacement's members, for the functions that start one.
struct FileReplacementAccess {
    static void WriteInPlace(FileReplacement& replacement, File file) {
        replacement.file_ = std::move(file);
    }

    // Opens a temporary file beside `target` for its new contents; 0 or the error number.
    static int WriteAside(FileReplacement& replacement, const Target& target) {
        // A replaced file keeps its permissions; a new one gets the usual ones less the umask.
        const mode_t mode = target.exists ? (target.info.st_mode & 07777) : 0666;
        std::filesystem::path temporary;
        {
            // Remembered before an interruption can see it, and by the replacement before
            // anything that may throw, so that it is removed however this ends.
            const InterruptionsHeldBack held_back;
            const int fd = CreateTemporary(target.path, mode, temporary);
            if (fd < 0) return errno;
            replacement.file_ = File(fd);
            replacement.temporary_ = std::move(temporary);
            replacement.removed_if_interrupted_ = RemovedIfInterrupted(replacement.temporary_);
        }
        const int fd = replacement.file_.native();
        replacement.target_ = target.path;
        if (target.exists) {
            // The replaced file's group, where this user may give it (a member of it may);
            // its owner only root may give. Then its mode, which a change of owner can
            // narrow and the umask has; file systems without modes (vfat) refuse it, which
            // is no failure.
            if (target.info.st_uid != ::geteuid()) [[maybe_unused]]
                const int ignored = ::fchown(fd, target.info.st_uid, target.info.st_gid);
            if (target.info.st_gid != ::getegid()) [[maybe_unused]]
                const int ignored = ::fchown(fd, static_cast<uid_t>(-1), target.info.st_gid);
            [[maybe_unused]] const int ignored = ::fchmod(fd, mode);
        }
        return 0;
    }
};

int FileReplacement::Commit() {
    if (!file_.is_open()) return EBADF;
    if (in_place()) return Close(file_);
    // On the disk before it takes the name, so that a crash cannot leave a name whose data
    // never got out. What that costs is the wait for the disk, which writes the data anyway:
    // 0.26 s against 0.08 s without it for the 285 MB coordinate file of two 20000-residue
    // chains on the build VM's disk, nothing on tmpfs (coordinate_bench --runs 3 FOLDER
    // 20000, best of 3).
    int error = Calls().fsync(file_.native()) == 0 ? 0 : errno;
    const int close_error = Close(file_);
    if (error == 0) error = close_error;
    if (error == 0 && Calls().rename(temporary_.c_str(), target_.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary_.c_str());
    removed_if_interrupted_.Forget();
    temporary_.clear();
    return error;
}

void FileReplacement::Abandon() noexcept {
    file_.Reset();
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    removed_if_interrupted_.Forget();
}

ReplacementStart BeginReplacement(const std::filesystem::path& name) {
    ReplacementStart start;
    // A link the system would not follow is refused as the system refuses it.
    const Target target = Resolve(name);
    if (target.error != 0) {
        start.error = target.error;
        return start;
    }
    const auto write_in_place = [&] {
        OpenResult opened = CreateForReadingAndWriting(name);
        start.error = opened.error;
        FileReplacementAccess::WriteInPlace(start.replacement, std::move(opened.file));
    };
    // A device, FIFO or socket is written as it is; a folder fails as it does in place.
    if (target.exists && !S_ISREG(target.info.st_mode)) {
        write_in_place();
        return start;
    }
    if (target.exists) {
        // The user's rights on the file itself decide, as they would in place: a file that
        // may not be both read and written is refused untouched.
        const int probe = OpenRetrying(target.path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (probe < 0) {
            start.error = errno;
            return start;
        }
        CloseQuietly(probe);
        if (FolderKeepsItFromBeingReplaced(target)) {
            write_in_place();
            return start;
        }
    }
    const int error = FileReplacementAccess::WriteAside(start.replacement, target);
    if (error == 0) return start;
    // A folder that takes no new file: an existing file is written in place.
    if (target.exists && (error == EACCES || error == EPERM)) {
        write_in_place();
        return start;
    }
    start.error = error;
    return start;
}

ReplaceResult ReplaceFileContents(const std::filesystem::path& name, std::string_view bytes) {
    const Target target = Resolve(name);
    if (target.untrusted_link) return ReplaceResult::UntrustedLink(target.error);
    if (target.error != 0) return ReplaceResult::FromError(target.error);
    if (target.exists && !S_ISREG(target.info.st_mode))
        return ReplaceResult::Refused(KindOfMode(target.info.st_mode));
    if (target.exists) {
        // The folder would let a write-protected file be replaced; the file's own
        // permissions refuse it, as they refuse opening it for writing.
        const int probe = OpenRetrying(target.path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (probe < 0) return ReplaceResult::FromError(errno);
        Calls().close(probe);
        if (FolderKeepsItFromBeingReplaced(target)) return WriteInPlace(target, bytes);
    }

    FileReplacement replacement;
    if (const int error = FileReplacementAccess::WriteAside(replacement, target); error != 0) {
        if (target.exists && (error == EACCES || error == EPERM))
            return WriteInPlace(target, bytes);
        return ReplaceResult::FromError(error);
    }
    if (const int error = WriteAll(replacement.file().native(), bytes); error != 0)
        return ReplaceResult::FromError(error);  // the replacement removes its file
    return ReplaceResult::FromError(replacement.Commit());
}

}  // namespace platform
