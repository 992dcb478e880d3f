// SPDX-License-Identifier: MIT
// File failures as the user sees them. A failure is either one of the named kinds the
// messages know (reached from the operating system's error numbers through the one
// mapping in the file seam, or decided by the core itself), or an operating system
// error number passed through unchanged, which is always shown as "I/O error n". The two
// are kept apart in the type, so an error number can never borrow a named kind's text.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace conversion {

// The named failures, each with its own text.
enum class FailureKind {
    FileNotFound,
    PathNotFound,
    TooManyOpenFiles,
    AccessDenied,
    ReadBeyondEnd,
    DiskFull,
    InvalidNumericInput,
    OutOfMemory,  // a chain too long to hold, or memory running out while regrouping it
};

// An operating system error number, passed through to the user as "I/O error n".
struct OsError {
    int number = 0;

    friend bool operator==(const OsError&, const OsError&) = default;
};

// The outcome of one file operation. A default-constructed status is success.
class [[nodiscard]] FileStatus {
  public:
    FileStatus() = default;
    static FileStatus Failed(FailureKind kind) { return FileStatus(kind); }
    static FileStatus Failed(OsError error) { return FileStatus(error); }

    [[nodiscard]] bool ok() const { return std::holds_alternative<std::monostate>(failure_); }
    [[nodiscard]] std::optional<FailureKind> kind() const;
    [[nodiscard]] std::optional<OsError> os_error() const;

    // The text of the failure without a closing full stop; empty for success.
    [[nodiscard]] std::string Text() const;
    // The message box text: the text with a full stop appended unless it already ends
    // in punctuation.
    [[nodiscard]] std::string Message() const;

    friend bool operator==(const FileStatus&, const FileStatus&) = default;

  private:
    explicit FileStatus(FailureKind kind) : failure_(kind) {}
    explicit FileStatus(OsError error) : failure_(error) {}

    std::variant<std::monostate, FailureKind, OsError> failure_;
};

}  // namespace conversion
