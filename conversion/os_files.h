// SPDX-License-Identifier: MIT
// The one seam between the core and the operating system's file calls: everything the
// chain reader, the coordinate file writer and the conversion run need from the system,
// and the mapping of the system's error numbers to the user's failures. Each platform
// implements it in its own file; nothing else in the core calls the system itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>

#include "failure.h"

namespace conversion::os {

#if defined(_WIN32)
using NativeFile = void*;  // a HANDLE
#else
using NativeFile = int;  // a file descriptor
#endif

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

// An error number of 0 means success; any other is the system's own number for the
// failure, to be turned into the user's failure by StatusFromOsError.
struct [[nodiscard]] OpenResult {
    File file;
    int error = 0;
};

struct [[nodiscard]] TransferResult {
    std::size_t count = 0;
    int error = 0;
};

// Opens an existing file for reading only; others may read it meanwhile but not write
// it. Never waits forever: a named pipe that no program writes to yet is given a few
// seconds for a writer to come, and then reads as empty. On Windows a character device
// (COM1, AUX, CON, NUL) is refused with ERROR_NOT_SUPPORTED, since a read from it may never
// return.
OpenResult OpenForReading(const std::filesystem::path& name);

// Creates the file, or empties an existing one, then opens it again for reading and
// writing at its start. Each of the two steps fails with its own error number; after a
// failed second step the emptied file stays. A named pipe that no program reads fails
// at once. On Windows a character device is refused with ERROR_NOT_SUPPORTED, untouched.
OpenResult CreateForReadingAndWriting(const std::filesystem::path& name);

// Reads at most bytes.size() bytes. A count of 0 without an error is the end of the file.
TransferResult ReadSome(const File& file, std::span<char> bytes);

// Writes some of `bytes`, at least one unless it fails.
TransferResult WriteSome(const File& file, std::span<const char> bytes);

// Closes the file; an error means the last of its data may not have got out. The file is
// closed either way.
int Close(File& file);

// The length of the file's contents where the file has a fixed length (a regular file);
// nothing for pipes, devices and the like.
std::optional<std::uint64_t> KnownSize(const File& file);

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

// The user's failure for a system error number from an operation on `name`. This is the
// one place that knows how the system's error numbers become the named failures; other
// numbers are passed through.
FileStatus StatusFromOsError(int error_number, const std::filesystem::path& name);

// The system would cut such a name at the NUL and use the shorter name.
inline bool HasEmbeddedNul(const std::filesystem::path& name) {
    return name.native().find(std::filesystem::path::value_type{}) !=
           std::filesystem::path::string_type::npos;
}

}  // namespace conversion::os
