// SPDX-License-Identifier: MIT
// The file seam on Windows: the Win32 file calls on the names' UTF-16 form. Every error
// number is GetLastError()'s, passed on unchanged; errno plays no part here.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "os_files.h"

namespace conversion::os {

namespace {

HANDLE AsHandle(NativeFile native) { return static_cast<HANDLE>(native); }

int LastError() { return static_cast<int>(::GetLastError()); }

// Chain files and the coordinate file: other programs may read them while they are open,
// but not write them.
constexpr DWORD kShareWhileOpen = FILE_SHARE_READ;

OpenResult Open(const std::filesystem::path& name, DWORD access, DWORD disposition) {
    const HANDLE handle = ::CreateFileW(name.c_str(), access, kShareWhileOpen, nullptr, disposition,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {File(), LastError()};
    return {File(handle), 0};
}

bool IsSeparator(wchar_t character) { return character == L'\\' || character == L'/'; }

// True for a named pipe's name, \\server\pipe\name in any case and with either slash
// ("." or "?" as the server for this machine's pipes). Opening such a name connects to the
// pipe, whatever the access asked for.
bool IsPipeName(const std::filesystem::path& name) {
    const std::wstring& text = name.native();
    if (text.size() < 2 || !IsSeparator(text[0]) || !IsSeparator(text[1])) return false;
    std::size_t position = 2;
    while (position < text.size() && !IsSeparator(text[position])) ++position;  // the server
    constexpr std::wstring_view kPipe = L"pipe";
    if (text.size() - position < kPipe.size() + 2) return false;
    for (std::size_t index = 0; index < kPipe.size(); ++index) {
        const wchar_t character = text[position + 1 + index];
        if ((character | 0x20) != kPipe[index]) return false;  // ASCII letters in any case
    }
    return IsSeparator(text[position + 1 + kPipe.size()]);
}

// A character device (COM1, AUX, LPT1, CON, NUL and the like) is no file: a read from a
// serial port waits for data that may never come, with no way to give up on a handle opened
// for plain blocking reads, and a write may wait as long on the line's flow control. Both
// would hold the window's thread for good, so such a name is refused at once with this
// number ("The request is not supported"), before anything is read or written.
constexpr int kDeviceRefused = ERROR_NOT_SUPPORTED;

bool IsCharacterDevice(const File& file) {
    return ::GetFileType(AsHandle(file.native())) == FILE_TYPE_CHAR;
}

// ReadFile and WriteFile take 32-bit counts.
DWORD ClampedCount(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

}  // namespace

void CloseQuietly(NativeFile native) noexcept { ::CloseHandle(AsHandle(native)); }

OpenResult OpenForReading(const std::filesystem::path& name) {
    // A folder fails here with ERROR_ACCESS_DENIED: without FILE_FLAG_BACKUP_SEMANTICS
    // CreateFileW opens files only.
    OpenResult opened = Open(name, GENERIC_READ, OPEN_EXISTING);
    if (opened.error == 0 && IsCharacterDevice(opened.file)) return {File(), kDeviceRefused};
    return opened;
}

OpenResult CreateForReadingAndWriting(const std::filesystem::path& name) {
    OpenResult created = Open(name, GENERIC_WRITE, CREATE_ALWAYS);
    if (created.error != 0) return created;
    // A device is neither emptied nor written by opening it.
    if (IsCharacterDevice(created.file)) return {File(), kDeviceRefused};
    if (const int error = Close(created.file); error != 0) return {File(), error};
    return Open(name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
}

TransferResult ReadSome(const File& file, std::span<char> bytes) {
    DWORD count = 0;
    if (::ReadFile(AsHandle(file.native()), bytes.data(), ClampedCount(bytes.size()), &count,
                   nullptr))
        return {count, 0};
    const int error = LastError();
    // A pipe whose writer has closed its end is at its end, as a file is.
    if (error == ERROR_BROKEN_PIPE) return {0, 0};
    return {0, error};
}

TransferResult WriteSome(const File& file, std::span<const char> bytes) {
    // A write that fills the disk part way reports success with the bytes it took; the
    // next one then fails with ERROR_DISK_FULL.
    DWORD count = 0;
    if (::WriteFile(AsHandle(file.native()), bytes.data(), ClampedCount(bytes.size()), &count,
                    nullptr))
        return {count, 0};
    return {0, LastError()};
}

int Close(File& file) {
    if (!::CloseHandle(AsHandle(file.release()))) return LastError();
    return 0;
}

std::optional<std::uint64_t> KnownSize(const File& file) {
    const HANDLE handle = AsHandle(file.native());
    // Pipes and character devices have no fixed length.
    if (::GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle, &size) || size.QuadPart < 0) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& name) {
    // Learning a pipe's identity would take the connection its writer waits for, and a pipe
    // keeps nothing that writing the coordinate file into it could destroy.
    if (IsPipeName(name)) return std::nullopt;
    // No access asked and every sharing allowed: this open neither conflicts with a
    // program holding the file without sharing nor keeps anyone from opening it.
    // FILE_FLAG_BACKUP_SEMANTICS lets it open folders too; links are followed.
    const HANDLE handle =
        ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const File owned(handle);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information)) return std::nullopt;
    return FileIdentity{
        information.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

FileStatus StatusFromOsError(int error_number, const std::filesystem::path& /*name*/) {
    // Windows numbers its errors as the user's codes do: the four with names of their own
    // keep them, every other number is passed through.
    switch (error_number) {
        case ERROR_FILE_NOT_FOUND:
            return FileStatus::Failed(FailureKind::FileNotFound);
        case ERROR_PATH_NOT_FOUND:
            return FileStatus::Failed(FailureKind::PathNotFound);
        case ERROR_TOO_MANY_OPEN_FILES:
            return FileStatus::Failed(FailureKind::TooManyOpenFiles);
        case ERROR_ACCESS_DENIED:
            return FileStatus::Failed(FailureKind::AccessDenied);
        default:
            return FileStatus::Failed(OsError{error_number});
    }
}

}  // namespace conversion::os
