// SPDX-License-Identifier: MIT
// The file seam on Windows: the Win32 file calls on the names' UTF-16 form. Every error
// number is GetLastError()'s, passed on unchanged; errno plays no part here.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cwctype>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "interrupted_removal.h"
#include "system_files.h"

namespace platform {

static_assert(kErrorCancelled == ERROR_CANCELLED);
static_assert(kErrorWouldBlock == ERROR_NO_DATA);
static_assert(kErrorNoMemory == ERROR_NOT_ENOUGH_MEMORY);
static_assert(kErrorNotSupported == ERROR_NOT_SUPPORTED);

namespace {

using Clock = std::chrono::steady_clock;

HANDLE AsHandle(NativeFile native) { return static_cast<HANDLE>(native); }

int LastError() { return static_cast<int>(::GetLastError()); }

// Chain files, coordinate files and pictures: other programs may read them while they are
// open, but not write them.
constexpr DWORD kShareWhileOpen = FILE_SHARE_READ;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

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

// True for the names Windows keeps for its devices in every folder (NUL, CON, AUX, PRN,
// COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$; with any extension and in any case), and for
// a name in the device namespace, \\.\NAME with no folder after it (\\.\COM12).
bool IsDeviceName(const std::filesystem::path& name) {
    const std::wstring& text = name.native();
    if (text.size() > 4 && IsSeparator(text[0]) && IsSeparator(text[1]) && text[2] == L'.' &&
        IsSeparator(text[3]) &&
        std::none_of(text.begin() + 4, text.end(), [](wchar_t c) { return IsSeparator(c); }))
        return true;
    std::wstring stem = name.filename().native();
    stem = stem.substr(0, stem.find(L'.'));
    while (!stem.empty() && (stem.back() == L' ' || stem.back() == L':')) stem.pop_back();
    for (wchar_t& character : stem) character = static_cast<wchar_t>(std::towupper(character));
    static constexpr std::array<std::wstring_view, 6> kFixed = {L"NUL", L"CON",    L"AUX",
                                                                L"PRN", L"CONIN$", L"CONOUT$"};
    if (std::find(kFixed.begin(), kFixed.end(), stem) != kFixed.end()) return true;
    return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) &&
           stem[3] >= L'1' && stem[3] <= L'9';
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

std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          size, nullptr, nullptr);
    return bytes;
}

// The system's message for the number in the given language; empty where it has none.
std::wstring SystemMessage(int error, DWORD language) {
    std::array<wchar_t, 1024> text{};
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error), language, text.data(), static_cast<DWORD>(text.size()), nullptr);
    std::wstring message(text.data(), length);
    // Messages end in a full stop and a line break, which the callers' sentences bring.
    while (!message.empty() && (std::iswspace(message.back()) || message.back() == L'.'))
        message.pop_back();
    return message;
}

}  // namespace

std::string ErrorText(int error) {
    const std::string number = "I/O error " + std::to_string(error);
    // The plot's messages are English: the English text where Windows has it, else the
    // system's own language.
    std::wstring message = SystemMessage(error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (message.empty()) message = SystemMessage(error, 0);
    if (message.empty()) return number;
    return Utf8(message) + " (" + number + ")";
}

ErrorMeaning MeaningOf(int error, const std::filesystem::path& /*name*/) {
    // Windows numbers its errors as the user's codes do: the four with names of their own.
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
            return ErrorMeaning::FileNotFound;
        case ERROR_PATH_NOT_FOUND:
            return ErrorMeaning::PathNotFound;
        case ERROR_TOO_MANY_OPEN_FILES:
            return ErrorMeaning::TooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
            return ErrorMeaning::AccessDenied;
        default:
            return ErrorMeaning::Other;
    }
}

void CloseQuietly(NativeFile native) noexcept { ::CloseHandle(AsHandle(native)); }

OpenResult OpenForReading(const std::filesystem::path& name, PipeReads /*reads*/,
                          const KeepWaiting& /*keep_waiting*/) {
    // A folder fails here with ERROR_ACCESS_DENIED: without FILE_FLAG_BACKUP_SEMANTICS
    // CreateFileW opens files only. A pipe's name connects at once to its server or fails;
    // there is no writer to wait for, and ReadSomeWaiting waits for the data.
    OpenResult opened = Open(name, GENERIC_READ, OPEN_EXISTING);
    if (opened.error == 0 && IsCharacterDevice(opened.file)) return {File(), kDeviceRefused};
    return opened;
}

OpenResult OpenStandardInput() {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return {File(), ERROR_INVALID_HANDLE};
    HANDLE own = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), input, ::GetCurrentProcess(), &own, 0, FALSE,
                           DUPLICATE_SAME_ACCESS))
        return {File(), LastError()};
    return {File(own), 0};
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

TransferResult ReadSomeWaiting(const File& file, std::span<char> bytes,
                               const KeepWaiting& keep_waiting) {
    const HANDLE handle = AsHandle(file.native());
    const DWORD type = ::GetFileType(handle);
    if (type == FILE_TYPE_PIPE) {
        // A pipe opened for plain blocking reads has nothing to wait on but its contents:
        // looked into every few milliseconds, and read once it holds something.
        constexpr auto kNap = std::chrono::milliseconds(10);
        Clock::time_point asked = Clock::now();
        for (;;) {
            DWORD available = 0;
            if (!::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr)) {
                const int error = LastError();
                if (error == ERROR_BROKEN_PIPE) return {0, 0};
                // No pipe to look into (a socket): read as it comes.
                return ReadSome(file, bytes);
            }
            if (available > 0)
                return ReadSome(file, bytes.first(std::min<std::size_t>(bytes.size(), available)));
            std::this_thread::sleep_for(kNap);
            if (keep_waiting && Clock::now() - asked >= kWaitSlice) {
                if (!keep_waiting()) return {0, kErrorCancelled};
                asked = Clock::now();
            }
        }
    }
    if (type == FILE_TYPE_CHAR) {
        // The console: signalled when input is there. A read then takes the typed line.
        for (;;) {
            const DWORD waited = ::WaitForSingleObject(
                handle, keep_waiting ? static_cast<DWORD>(kWaitSlice.count()) : INFINITE);
            if (waited == WAIT_OBJECT_0) break;
            if (waited == WAIT_FAILED) return {0, LastError()};
            if (keep_waiting && !keep_waiting()) return {0, kErrorCancelled};
        }
    }
    return ReadSome(file, bytes);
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

std::optional<FileKind> KindOf(const File& file) {
    const HANDLE handle = AsHandle(file.native());
    switch (::GetFileType(handle)) {
        case FILE_TYPE_DISK: {
            BY_HANDLE_FILE_INFORMATION information{};
            if (!::GetFileInformationByHandle(handle, &information)) return std::nullopt;
            return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                       ? FileKind::Folder
                       : FileKind::Regular;
        }
        case FILE_TYPE_CHAR:
            return FileKind::Device;
        case FILE_TYPE_PIPE:  // sockets too
            return FileKind::Pipe;
        default:
            return ::GetLastError() == NO_ERROR ? std::optional(FileKind::Other) : std::nullopt;
    }
}

std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& name) {
    // Learning a pipe's identity would take the connection its writer waits for, and a pipe
    // keeps nothing that writing the coordinate file into it could destroy.
    if (IsPipeName(name)) return std::nullopt;
    // No access asked and every sharing allowed: this open neither conflicts with a
    // program holding the file without sharing nor keeps anyone from opening it.
    // FILE_FLAG_BACKUP_SEMANTICS lets it open folders too; links are followed.
    const HANDLE handle = ::CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const File owned(handle);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information)) return std::nullopt;
    return FileIdentity{
        information.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

std::optional<FileIdentity> IdentifyStandardInput() {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE || ::GetFileType(input) != FILE_TYPE_DISK)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(input, &information)) return std::nullopt;
    return FileIdentity{
        information.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

std::optional<std::vector<bool>> FolderListsNames(const std::filesystem::path& folder,
                                                  const std::vector<std::filesystem::path>& names) {
    const std::filesystem::path pattern =
        (folder.empty() ? std::filesystem::path(L".") : folder) / L"*";
    WIN32_FIND_DATAW entry{};
    const HANDLE listing = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                              FindExSearchNameMatch, nullptr, 0);
    std::vector<bool> listed(names.size(), false);
    if (listing == INVALID_HANDLE_VALUE) {
        if (::GetLastError() == ERROR_FILE_NOT_FOUND) return listed;  // nothing in it
        return std::nullopt;
    }
    DWORD error = ERROR_NO_MORE_FILES;
    do {
        for (std::size_t index = 0; index < names.size(); ++index) {
            if (names[index].native() == entry.cFileName) listed[index] = true;
        }
    } while (::FindNextFileW(listing, &entry) || (error = ::GetLastError()) != ERROR_NO_MORE_FILES);
    ::FindClose(listing);
    if (error != ERROR_NO_MORE_FILES) return std::nullopt;
    return listed;
}

bool DifferOnlyInCase(const std::filesystem::path& name1, const std::filesystem::path& name2) {
    const std::wstring& one = name1.native();
    const std::wstring& two = name2.native();
    return one != two &&
           ::CompareStringOrdinal(one.data(), static_cast<int>(one.size()), two.data(),
                                  static_cast<int>(two.size()), TRUE) == CSTR_EQUAL;
}

namespace {

// Writes every byte, going on after short writes; 0 or the error number.
int WriteAll(HANDLE handle, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data() + done, ClampedCount(bytes.size() - done), &written,
                         nullptr))
            return LastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        done += written;
    }
    return 0;
}

// Moves the file's end to `length`, growing or cutting it; 0 or the error number.
int SetLength(HANDLE handle, std::uint64_t length) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(length);
    if (!::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle))
        return LastError();
    return 0;
}

int Rewind(HANDLE handle) {
    const LARGE_INTEGER start{};
    return ::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) ? 0 : LastError();
}

// Where the name leads: the file itself, or, for an existing file reached through a link,
// the file at its end.
struct Target {
    std::filesystem::path path;
    bool exists = false;
    DWORD attributes = 0;  // of an existing file
};

// The target of `name`, or why it is refused.
ReplaceResult Resolve(const std::filesystem::path& name, Target& target) {
    target.path = name;
    // A pipe's name connects to the pipe even to look at it; a device's name may stand for
    // a device that is not there, and would then be created as a file.
    if (IsPipeName(name)) return ReplaceResult::Refused(FileKind::Pipe);
    if (IsDeviceName(name)) return ReplaceResult::Refused(FileKind::Device);
    const HANDLE handle = ::CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const int error = LastError();
        return error == ERROR_FILE_NOT_FOUND ? ReplaceResult{} : ReplaceResult::FromError(error);
    }
    const File owned(handle);
    target.exists = true;
    const std::optional<FileKind> kind = KindOf(owned);
    if (!kind) return ReplaceResult::FromError(LastError());
    if (*kind != FileKind::Regular) return ReplaceResult::Refused(*kind);
    // A write-protected file is refused, as opening it for writing would be, though the
    // folder would let it be replaced.
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information))
        return ReplaceResult::FromError(LastError());
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        return ReplaceResult::FromError(ERROR_ACCESS_DENIED);
    target.attributes = information.dwFileAttributes;
    std::array<wchar_t, 32768> final_path{};
    const DWORD length = ::GetFinalPathNameByHandleW(handle, final_path.data(),
                                                     static_cast<DWORD>(final_path.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length > 0 && length < final_path.size())
        target.path = std::filesystem::path(std::wstring(final_path.data(), length));
    return {};
}

// How much of the target's name the temporary file's name begins with: enough to tell
// what it is for, and short enough that with the rest (at most 35 characters) it fits
// wherever the target's name does, up to the longest name NTFS takes (255 characters).
constexpr std::size_t kTemporaryNameStart = 32;

// The start of a file's name, at most kTemporaryNameStart UTF-16 units, not cut inside a
// surrogate pair.
std::wstring NameStart(const std::wstring& name) {
    if (name.size() <= kTemporaryNameStart) return name;
    std::size_t end = kTemporaryNameStart;
    if (name[end] >= 0xDC00 && name[end] <= 0xDFFF) --end;  // the second half of a pair
    return name.substr(0, end);
}

// A name beside `target` that no file has, created exclusively with `attributes`, or the
// error. Others may read it meanwhile but not write it; it is shared for deleting, so that
// an interruption can remove it while it is still open.
OpenResult CreateTemporary(const std::filesystem::path& target, DWORD attributes,
                           std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(L".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto stamp = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        std::wstring name = L".";
        name.append(NameStart(target.filename().native()));
        for (const unsigned long long part :
             {static_cast<unsigned long long>(::GetCurrentProcessId()),
              static_cast<unsigned long long>(counter++), stamp % 1000000}) {
            name.push_back(L'-');
            name.append(std::to_wstring(part));
        }
        name.append(L".part");
        temporary = folder / name;
        const HANDLE handle =
            ::CreateFileW(temporary.c_str(), GENERIC_WRITE, kShareWhileOpen | FILE_SHARE_DELETE,
                          nullptr, CREATE_NEW, attributes, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return {File(handle), 0};
        const int error = LastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return {File(), error};
    }
    return {File(), ERROR_FILE_EXISTS};
}

// Overwrites the existing regular file itself, for a folder that takes no new file. Its
// room is taken first by growing it, so a full disk is found before any byte of the old
// file is lost.
ReplaceResult WriteInPlace(const Target& target, std::string_view bytes) {
    const HANDLE handle = ::CreateFileW(target.path.c_str(), GENERIC_WRITE, kShareWhileOpen,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return ReplaceResult::FromError(LastError());
    File file(handle);
    if (::GetFileType(handle) != FILE_TYPE_DISK) return ReplaceResult::Refused(FileKind::Device);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle, &size)) return ReplaceResult::FromError(LastError());
    if (static_cast<std::uint64_t>(size.QuadPart) < bytes.size()) {
        if (const int error = SetLength(handle, bytes.size()); error != 0) {
            SetLength(handle, static_cast<std::uint64_t>(size.QuadPart));
            return ReplaceResult::FromError(error);
        }
    }
    int error = Rewind(handle);
    if (error == 0) error = WriteAll(handle, bytes);
    if (error == 0) error = SetLength(handle, bytes.size());
    if (error == 0 && !::FlushFileBuffers(handle)) error = LastError();
    if (error != 0) {
        // Half an old file and half a new one would be worse than none.
        return ReplaceResult::FromError(error, SetLength(handle, 0) == 0);
    }
    return ReplaceResult::FromError(Close(file));
}

}  // namespace

// Sets up a replacement's members, for the functions that start one.
struct FileReplacementAccess {
    static void WriteInPlace(FileReplacement& replacement, File file) {
        replacement.file_ = std::move(file);
    }

    // Opens a temporary file beside `target` for its new contents; 0 or the error number.
    static int WriteAside(FileReplacement& replacement, const Target& target) {
        // A replaced file's attributes that a new file can have; the move keeps the
        // temporary file's.
        constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        const DWORD kept = target.exists ? (target.attributes & kKept) : 0;
        std::filesystem::path temporary;
        {
            // Remembered before an interruption can see it, and by the replacement before
            // anything that may throw, so that it is removed however this ends.
            const InterruptionsHeldBack held_back;
            OpenResult created =
                CreateTemporary(target.path, kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, temporary);
            if (created.error != 0) return created.error;
            replacement.file_ = std::move(created.file);
            replacement.temporary_ = std::move(temporary);
            replacement.removed_if_interrupted_ = RemovedIfInterrupted(replacement.temporary_);
        }
        replacement.target_ = target.path;
        return 0;
    }
};

int FileReplacement::Commit() {
    if (!file_.is_open()) return ERROR_INVALID_HANDLE;
    if (in_place()) return Close(file_);
    int error = ::FlushFileBuffers(AsHandle(file_.native())) ? 0 : LastError();
    const int close_error = Close(file_);
    if (error == 0) error = close_error;
    if (error == 0 && !::MoveFileExW(temporary_.c_str(), target_.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = LastError();
    if (error != 0) ::DeleteFileW(temporary_.c_str());
    removed_if_interrupted_.Forget();
    temporary_.clear();
    return error;
}

void FileReplacement::Abandon() noexcept {
    file_.Reset();
    if (!temporary_.empty()) {
        ::DeleteFileW(temporary_.c_str());
        temporary_.clear();
    }
    removed_if_interrupted_.Forget();
}

ReplacementStart BeginReplacement(const std::filesystem::path& name) {
    ReplacementStart start;
    const auto write_in_place = [&] {
        OpenResult opened = CreateForReadingAndWriting(name);
        start.error = opened.error;
        FileReplacementAccess::WriteInPlace(start.replacement, std::move(opened.file));
    };
    Target target;
    if (const ReplaceResult resolved = Resolve(name, target); !resolved.ok()) {
        // A pipe or device is written as it is (or refused there); a folder fails as it
        // does in place.
        if (resolved.refused_kind)
            write_in_place();
        else
            start.error = resolved.error;
        return start;
    }
    if (target.exists) {
        // Opened alone, the file is this user's to read and write and no other program has
        // it open, so it can be replaced. A program that has it open while letting others
        // write it keeps its handle on the file written in place; any other sharing fails
        // as it does in place.
        const HANDLE alone = ::CreateFileW(target.path.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (alone == INVALID_HANDLE_VALUE) {
            const int error = LastError();
            if (error == ERROR_SHARING_VIOLATION)
                write_in_place();
            else
                start.error = error;
            return start;
        }
        ::CloseHandle(alone);
    } else {
        // Whether the name can be created at all is known only by creating it; created to
        // be deleted as it is closed, it is never left behind, and a name the system
        // refuses fails here with the system's number rather than when the file is put in
        // place.
        const HANDLE probe = ::CreateFileW(target.path.c_str(), GENERIC_WRITE | DELETE,
                                           kShareWhileOpen | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                           FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            const int error = LastError();
            // One made meanwhile is replaced, as if it had been there.
            if (error != ERROR_FILE_EXISTS) {
                start.error = error;
                return start;
            }
        } else {
            ::CloseHandle(probe);
        }
    }
    const int error = FileReplacementAccess::WriteAside(start.replacement, target);
    if (error == 0) return start;
    // A folder that takes no new file: an existing file is written in place.
    if (target.exists && error == ERROR_ACCESS_DENIED) {
        write_in_place();
        return start;
    }
    start.error = error;
    return start;
}

ReplaceResult ReplaceFileContents(const std::filesystem::path& name, std::string_view bytes) {
    Target target;
    if (const ReplaceResult refused = Resolve(name, target); !refused.ok()) return refused;
    FileReplacement replacement;
    if (const int error = FileReplacementAccess::WriteAside(replacement, target); error != 0) {
        if (target.exists && error == ERROR_ACCESS_DENIED) return WriteInPlace(target, bytes);
        return ReplaceResult::FromError(error);
    }
    if (const int error = WriteAll(AsHandle(replacement.file().native()), bytes); error != 0)
        return ReplaceResult::FromError(error);  // the replacement deletes its file
    return ReplaceResult::FromError(replacement.Commit());
}

}  // namespace platform
