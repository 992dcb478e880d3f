// SPDX-License-Identifier: MIT
#include "failure.h"

namespace conversion {

// Gives the named kind only when the status holds one; success and a passed-through error number
// both give nullopt, so callers can tell the two failure forms apart.
std::optional<FailureKind> FileStatus::kind() const {
    if (const FailureKind* kind = std::get_if<FailureKind>(&failure_)) return *kind;
    return std::nullopt;
}

// The counterpart of kind(): set only for an operating system error number, never for a named kind
// or for success.
std::optional<OsError> FileStatus::os_error() const {
    if (const OsError* error = std::get_if<OsError>(&failure_)) return *error;
    return std::nullopt;
}

std::string FileStatus::Text() const {
    // An error number is checked first and always shown as its number, e.g. OsError{5} gives "I/O
    // error 5".
    if (const OsError* error = std::get_if<OsError>(&failure_))
        return "I/O error " + std::to_string(error->number);
    if (const FailureKind* kind = std::get_if<FailureKind>(&failure_)) {
        switch (*kind) {
            case FailureKind::FileNotFound:
                return "File not found";
            case FailureKind::PathNotFound:
                return "Invalid filename";
            case FailureKind::TooManyOpenFiles:
                return "Too many open files";
            case FailureKind::AccessDenied:
                return "File access denied";
            case FailureKind::ReadBeyondEnd:
                return "Read beyond end of file";
            case FailureKind::DiskFull:
                return "Disk full";
            case FailureKind::InvalidNumericInput:
                return "Invalid numeric input";
            case FailureKind::OutOfMemory:
                return "Out of memory";
        }
    }
    // Reached for success, which has no text.
    return {};
}

std::string FileStatus::Message() const {
    // An empty text (success) stays empty: the emptiness check comes before back() is read.
    std::string text = Text();
    // Texts ending in a letter or digit get a full stop; one already ending in
    // punctuation (any code up to '.') is left as it is.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace conversion
