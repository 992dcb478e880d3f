#include "failure.h"

#include <cerrno>
#include <system_error>

namespace conversion {

namespace {

bool FolderExists(const std::filesystem::path& name) {
    std::filesystem::path folder = name.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    return std::filesystem::is_directory(folder, error);
}

}  // namespace

int FailureCodeFromErrno(int error_number, const std::filesystem::path& name) {
    switch (error_number) {
        case ENOENT:
            // A missing file in an existing folder is "not found"; a missing folder
            // means the name itself cannot be right.
            return FolderExists(name) ? kFileNotFound : kPathNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return kPathNotFound;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return kAccessDenied;
        default:
            return error_number;
    }
}

std::string FailureText(int code) {
    switch (code) {
        case kFileNotFound:
            return "File not found";
        case kPathNotFound:
            return "Invalid filename";
        case kTooManyOpenFiles:
            return "Too many open files";
        case kAccessDenied:
            return "File access denied";
        case kReadBeyondEnd:
            return "Read beyond end of file";
        case kDiskFull:
            return "Disk full";
        case kInvalidNumericInput:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(code);
    }
}

std::string FailureMessage(int code) {
    std::string text = FailureText(code);
    // Texts ending in a letter or digit get a full stop; one already ending in
    // punctuation (any code up to '.') is left as it is.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace conversion
