// SPDX-License-Identifier: MIT
// Where the coordinate reader gets its bytes: a file, a named pipe or the standard input.
// Every system call of the reader lives behind this seam. It never waits forever: a named
// pipe that no program writes to yet is given a few seconds for a writer to come and then
// reads as empty, as the conversion reads its chain files; and while it waits for data it
// asks the caller every fraction of a second whether to go on.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "file_descriptor.h"

namespace dotplot {

// How long a named pipe waits for a program to open it for writing.
inline constexpr std::chrono::milliseconds kPipeWriterWait{5000};
// How often a wait for data asks whether to go on.
inline constexpr std::chrono::milliseconds kWaitSlice{100};

// Asked while waiting for data; false gives up the wait.
using KeepWaiting = std::function<bool()>;

// The text of a system error number, as strerror gives it; never "Unknown error" alone.
[[nodiscard]] std::string SystemErrorText(int error);

class InputFile {
  public:
    enum class Status { Ok, Failed, Cancelled };

    struct OpenResult;
    struct ReadResult {
        Status status = Status::Ok;
        std::size_t count = 0;  // bytes read; 0 at the end of the input
        int error = 0;          // errno where Failed
    };

    // Opens the file for reading; the name "-" stands for the standard input. A named pipe
    // is given kPipeWriterWait for a writer.
    [[nodiscard]] static OpenResult Open(const std::filesystem::path& name,
                                         const KeepWaiting& keep_waiting);

    // Reads up to `size` bytes, waiting for them where the input is a pipe or terminal.
    [[nodiscard]] ReadResult Read(char* buffer, std::size_t size, const KeepWaiting& keep_waiting);

    // The size of a regular file; 0 where it is not known.
    [[nodiscard]] std::uint64_t size() const { return size_; }

  private:
    explicit InputFile(FileDescriptor descriptor) : descriptor_(std::move(descriptor)) {}

    FileDescriptor descriptor_;
    bool waits_ = false;        // pipes, terminals and sockets: may have to wait for data
    bool polls_first_ = false;  // the standard input, whose reads may block: wait before each
    std::uint64_t size_ = 0;
};

struct InputFile::OpenResult {
    Status status = Status::Failed;
    int error = 0;  // errno where Failed
    InputFile file{FileDescriptor(-1)};
};

}  // namespace dotplot
