// SPDX-License-Identifier: MIT
// The one seam between Vexaron's cores (the conversion, the plot library) and the operating
// system's files: opening, reading, writing, sizes, identities, kinds, error numbers and
// their texts, and the wait for a pipe's writer. Each platform implements it in its own
// file, chosen by the build; nothing else in the cores calls the system's file functions.
//
// Error numbers are the system's own: errno values on POSIX, GetLastError() values on
// Windows, 0 for success. The few numbers the cores must recognise have names below.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interrupted_removal.h"

namespace platform {

#if defined(_WIN32)
using NativeFile = void*;  // a HANDLE
#else
using NativeFile = int;  // a file descriptor
#endif

// The error numbers the cores tell apart, in the system's own numbering.
#if defined(_WIN32)
inline constexpr int kErrorCancelled = 1223;   // ERROR_CANCELLED
inline constexpr int kErrorWouldBlock = 232;   // ERROR_NO_DATA
inline constexpr int kErrorIsFolder = 336;     // ERROR_DIRECTORY_NOT_SUPPORTED
inline constexpr int kErrorNoMemory = 8;       // ERROR_NOT_ENOUGH_MEMORY
inline constexpr int kErrorNotSupported = 50;  // ERROR_NOT_SUPPORTED
#else
inline constexpr int kErrorCancelled = ECANCELED;
inline constexpr int kErrorWouldBlock = EAGAIN;
inline constexpr int kErrorIsFolder = EISDIR;
inline constexpr int kErrorNoMemory = ENOMEM;
inline constexpr int kErrorNotSupported = EOPNOTSUPP;
#endif

// The text of a system error number, never empty. On POSIX strerror's ("No space left on
// device"; "system error N" for a number it does not know). On Windows the system's message
// with the number in the conversion's words after it ("There is not enough space on the
// disk (I/O error 112)"; "I/O error N" alone for a number without a message).
[[nodiscard]] std::string ErrorText(int error);

// What a failed open's number means to a user, as far as the cores name it.
enum class ErrorMeaning { FileNotFound, PathNotFound, TooManyOpenFiles, AccessDenied, Other };
// `name` is the file the operation was on: on POSIX a missing file is "not found" only
// where its folder exists.
[[nodiscard]] ErrorMeaning MeaningOf(int error, const std::filesystem::path& name);

// Closes a native file without reporting anything: for a file given up after a failure.
void CloseQuietly(NativeFile native) noexcept;

// Owns one open file and closes it when it goes out of scope.
class File {
  public:
    File() = default;
    explicit File(NativeFile native) noexcept : native_(native), open_(true) {}
    File(File&& other) noexcept
        : native_(other.native_), open_(std::exchange(other.open_, false)) {}
    File& operator=(File&& other) noexcept {
        if (this != &other) {
            Reset();
            native_ = other.native_;
            open_ = std::exchange(other.open_, false);
        }
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { Reset(); }

    [[nodiscard]] bool is_open() const { return open_; }
    [[nodiscard]] NativeFile native() const { return native_; }

    // Gives up ownership without closing, for a caller that closes and checks the result.
    [[nodiscard]] NativeFile release() {
        open_ = false;
        return native_;
    }

    void Reset() noexcept {
        if (open_) {
            open_ = false;
            CloseQuietly(native_);
        }
    }

  private:
    NativeFile native_{};
    bool open_ = false;
};

struct [[nodiscard]] OpenResult {
    File file;
    int error = 0;
};

struct [[nodiscard]] TransferResult {
    std::size_t count = 0;
    int error = 0;
};

// How long a named pipe opened for reading waits for a program to write to it.
inline constexpr std::chrono::milliseconds kPipeWriterWait{5000};
// How often a wait that can be given up asks whether to go on.
inline constexpr std::chrono::milliseconds kWaitSlice{100};

// Asked every kWaitSlice while waiting; false gives up the wait, which then fails with
// kErrorCancelled. An empty function waits on.
using KeepWaiting = std::function<bool()>;

// How reads from a pipe, terminal or socket behave once it is open.
enum class PipeReads {
    Block,     // ReadSome waits until data or the end comes, for as long as it takes
    Waitable,  // ReadSomeWaiting waits in slices it can give up; ReadSome may fail at once
               // with kErrorWouldBlock where there is no data yet
};

// Opens an existing file for reading only; others may read it meanwhile but not write it.
// Never waits forever: on POSIX a named pipe that no program writes to yet is given
// kPipeWriterWait for a writer to come (asking `keep_waiting`), and then reads as empty; on
// Windows a pipe's name connects to its writer at once or fails. On Windows a character
// device (COM1, AUX, CON, NUL) is refused with kErrorNotSupported, since a read from it may
// never return, and a folder fails with the system's access denied.
OpenResult OpenForReading(const std::filesystem::path& name, PipeReads reads = PipeReads::Block,
                          const KeepWaiting& keep_waiting = {});

// This process's standard input, through a handle of its own: its flags are shared with
// the programs around, so they are left as they are. Read it with ReadSomeWaiting.
OpenResult OpenStandardInput();

// Creates the file, or empties an existing one, then opens it again for reading and
// writing at its start. Each of the two steps fails with its own error number; after a
// failed second step the emptied file stays. A named pipe that no program reads fails
// at once. On Windows a character device is refused with kErrorNotSupported, untouched.
OpenResult CreateForReadingAndWriting(const std::filesystem::path& name);

// Reads at most bytes.size() bytes. A count of 0 without an error is the end of the file.
TransferResult ReadSome(const File& file, std::span<char> bytes);

// Reads at most bytes.size() bytes of a file opened with PipeReads::Waitable, or of the
// standard input, waiting for them where it must: asks `keep_waiting` every kWaitSlice and
// fails with kErrorCancelled when told to give up. A count of 0 without an error is the end.
TransferResult ReadSomeWaiting(const File& file, std::span<char> bytes,
                               const KeepWaiting& keep_waiting);

// Writes some of `bytes`, at least one unless it fails.
TransferResult WriteSome(const File& file, std::span<const char> bytes);

// Closes the file; an error means the last of its data may not have got out. The file is
// closed either way.
int Close(File& file);

// The length of the file's contents where the file has a fixed length (a regular file);
// nothing for pipes, devices and the like.
std::optional<std::uint64_t> KnownSize(const File& file);

enum class FileKind { Regular, Folder, Device, Pipe, Socket, Other };

// What the open file is; nothing where the system cannot tell.
std::optional<FileKind> KindOf(const File& file);

// What tells two names of one file apart from names of two files: on POSIX the device
// and inode, on Windows the volume serial number and file index.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file `name` refers to, symbolic links followed, found without
// opening it; nothing when the name refers to no file that can be looked at.
std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& name);
// The identity of the file this process's standard input reads; nothing where it is no file
// that can be looked at.
std::optional<FileIdentity> IdentifyStandardInput();

// The system would cut such a name at the NUL and use the shorter name.
inline bool HasEmbeddedNul(const std::filesystem::path& name) {
    return name.native().find(std::filesystem::path::value_type{}) !=
           std::filesystem::path::string_type::npos;
}

// Whether the folder's listing holds each of `names` spelled exactly so (byte for byte on
// POSIX, character for character on Windows), in the order given; nothing where the folder
// cannot be listed. A case-insensitive folder finds a file under any case of its name, but
// lists it under one spelling only.
std::optional<std::vector<bool>> FolderListsNames(const std::filesystem::path& folder,
                                                  const std::vector<std::filesystem::path>& names);

// True when the two file names (no folders) differ, but only in the case of letters: on
// POSIX of ASCII letters, as the case-insensitive file systems of Linux fold names with
// UTF-8 names; on Windows of any letter, as its file systems do.
bool DifferOnlyInCase(const std::filesystem::path& name1, const std::filesystem::path& name2);

// A file written anew under a name that never stands for a partial file meanwhile: the
// bytes go to a temporary file beside the target (beside the file a chain of symbolic links
// ends in, the links staying links), which takes the target's place only once it is
// complete, on the disk and closed. Giving up, failing, or the end of the process on an
// interruption (RemovedIfInterrupted) removes the temporary file and leaves the target as
// it was. The new file keeps the replaced one's
// permissions (on POSIX its mode, and its group where this user may give it that group),
// where the file system keeps them.
//
// Where a file cannot be replaced it is written in place instead, as
// CreateForReadingAndWriting does, and what was written stays on failure (in_place()): a
// device, FIFO or socket, a folder that takes no new file, and on Windows a file that
// another program has open while letting others write it.
class FileReplacement {
  public:
    FileReplacement() = default;
    FileReplacement(FileReplacement&& other) noexcept
        : file_(std::move(other.file_)),
          temporary_(std::exchange(other.temporary_, {})),
          target_(std::exchange(other.target_, {})),
          removed_if_interrupted_(std::move(other.removed_if_interrupted_)) {}
    FileReplacement& operator=(FileReplacement&& other) noexcept {
        if (this != &other) {
            Abandon();
            file_ = std::move(other.file_);
            temporary_ = std::exchange(other.temporary_, {});
            target_ = std::exchange(other.target_, {});
            removed_if_interrupted_ = std::move(other.removed_if_interrupted_);
        }
        return *this;
    }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement() { Abandon(); }

    // Where the new contents are written.
    [[nodiscard]] const File& file() const { return file_; }
    [[nodiscard]] bool is_open() const { return file_.is_open(); }
    // While open: whether the writes go straight into the target.
    [[nodiscard]] bool in_place() const { return temporary_.empty(); }
    // The temporary file's name; empty when writing in place or done.
    [[nodiscard]] const std::filesystem::path& temporary() const { return temporary_; }

    // Puts the new contents in the target's place: on the disk, closed and moved over it
    // (in place: closed). 0, or the error number; the temporary file is gone either way,
    // and after a failure the target is as it was.
    int Commit();

    // Closes the file; the temporary one is removed, the target left as it was.
    void Abandon() noexcept;

  private:
    friend struct FileReplacementAccess;

    File file_;
    std::filesystem::path temporary_;              // empty: writing in place
    std::filesystem::path target_;                 // where the temporary file goes on Commit
    RemovedIfInterrupted removed_if_interrupted_;  // the temporary file
};

struct [[nodiscard]] ReplacementStart {
    FileReplacement replacement;
    int error = 0;
};

// Starts writing the file `name` anew, either aside in a temporary file or, where `name`
// cannot be replaced, in place (see FileReplacement). Nothing happens to an existing target
// here: one this user may not both read and write is refused with the system's access
// error, as is a missing folder with its error. Commit or drop the result.
ReplacementStart BeginReplacement(const std::filesystem::path& name);

// The outcome of ReplaceFileContents: an error number, or the kind of file that is no
// regular file and was refused untouched.
struct [[nodiscard]] ReplaceResult {
    int error = 0;
    std::optional<FileKind> refused_kind;
    // The write failed after the old contents were overwritten in place; they are gone and
    // the file is empty rather than half old, half new.
    bool left_empty = false;
    // The name is a symbolic link that the system itself would not follow (error holds
    // its number for that, permission denied): one in a shared folder that another user
    // made, as an attacker may plant in /tmp.
    bool untrusted_link = false;

    [[nodiscard]] bool ok() const { return error == 0 && !refused_kind; }

    // 0 for success.
    static ReplaceResult FromError(int error_number, bool emptied = false) {
        ReplaceResult result;
        result.error = error_number;
        result.left_empty = emptied;
        return result;
    }
    static ReplaceResult Refused(FileKind kind) {
        ReplaceResult result;
        result.refused_kind = kind;
        return result;
    }
    static ReplaceResult UntrustedLink(int error_number) {
        ReplaceResult result = FromError(error_number);
        result.untrusted_link = true;
        return result;
    }
};

// Makes `bytes` the whole contents of the file `name` without ever harming what the name
// stands for: only a regular file is replaced (through a symbolic link, the file it points
// to, the link staying a link) or a new one created; a device, pipe, socket or folder is
// refused and left untouched, and so is a file this program may not write (write-protected:
// the system's permission denied) and a link the system would not follow (on POSIX one in
// a sticky, world-writable folder such as /tmp whose owner is neither this user nor the
// folder's owner, as Linux's fs.protected_symlinks has it, whether that is on or not). The
// bytes go to a temporary file beside the target, with a short name whatever the target's
// length, moved over it once complete and on the disk, so a failure leaves neither a
// partial file nor the temporary one behind, nor does an interruption (RemovedIfInterrupted).
// On POSIX a replaced file keeps its mode; on Windows it keeps its attributes but has the
// rights a new file in its folder gets. Where the folder takes no new file, or on POSIX is
// a sticky folder that lets no one but the file's owner and its own replace another user's
// file, but the file itself is writable, the file is overwritten in place, after its room
// has been reserved where the file system allows.
ReplaceResult ReplaceFileContents(const std::filesystem::path& name, std::string_view bytes);

}  // namespace platform
