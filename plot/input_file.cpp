// SPDX-License-Identifier: MIT
#include "input_file.h"

namespace dotplot {

namespace {

InputFile::Status StatusOf(int error) {
    if (error == 0) return InputFile::Status::Ok;
    return error == platform::kErrorCancelled ? InputFile::Status::Cancelled
                                              : InputFile::Status::Failed;
}

// Whether the name is a folder, for a system that refuses to open one at all.
bool IsFolder(const std::filesystem::path& name) {
    std::error_code ignored;
    return std::filesystem::is_directory(name, ignored);
}

}  // namespace

InputFile::OpenResult InputFile::Open(const std::filesystem::path& name,
                                      const KeepWaiting& keep_waiting) {
    OpenResult result;
    // Other than the standard input, whatever is not a regular file stays non-blocking: a
    // read that would wait says so, and Read then waits in slices it can give up.
    platform::OpenResult opened =
        NamesStandardInput(name)
            ? platform::OpenStandardInput()
            : platform::OpenForReading(name, platform::PipeReads::Waitable, keep_waiting);
    if (opened.error != 0) {
        result.status = StatusOf(opened.error);
        result.error = opened.error;
        if (result.status == Status::Failed && IsFolder(name))
            result.error = platform::kErrorIsFolder;
        return result;
    }
    InputFile file{std::move(opened.file)};
    const std::optional<platform::FileKind> kind = platform::KindOf(file.file_);
    if (kind == platform::FileKind::Folder) {
        result.error = platform::kErrorIsFolder;
        return result;
    }
    if (kind == platform::FileKind::Regular) {
        file.size_ = platform::KnownSize(file.file_).value_or(0);
    } else {
        file.waits_ = true;
    }
    result.status = Status::Ok;
    result.file = std::move(file);
    return result;
}

InputFile::ReadResult InputFile::Read(char* buffer, std::size_t size,
                                      const KeepWaiting& keep_waiting) {
    const std::span<char> bytes(buffer, size);
    const platform::TransferResult read =
        waits_ ? platform::ReadSomeWaiting(file_, bytes, keep_waiting)
               : platform::ReadSome(file_, bytes);
    ReadResult result;
    result.status = StatusOf(read.error);
    result.count = read.count;
    result.error = read.error;
    return result;
}

}  // namespace dotplot
