// File failures as the user sees them: a failure code chosen from the operating
// system's error number, and the text that code stands for.
#pragma once

#include <filesystem>
#include <string>

namespace conversion {

// Codes the user's messages are built from. Values other than these named ones are
// passed through as "I/O error n".
enum FailureCode : int {
    kNoFailure = 0,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kReadBeyondEnd = 100,
    kDiskFull = 101,
    kInvalidNumericInput = 106,
};

// The outcome of one file operation. A default-constructed status is success.
struct [[nodiscard]] FileStatus {
    int code = kNoFailure;

    [[nodiscard]] bool ok() const { return code == kNoFailure; }
    static FileStatus Failed(int failure_code) { return FileStatus{failure_code}; }
};

// Maps an errno value from an operation on `name` to its failure code. This is the
// one place that knows how POSIX error numbers become the user's codes.
int FailureCodeFromErrno(int error_number, const std::filesystem::path& name);

// The text for a failure code, without a closing full stop.
std::string FailureText(int code);

// The message box text for a failure code: its text with a full stop appended when the
// text does not already end in punctuation.
std::string FailureMessage(int code);

}  // namespace conversion
