// SPDX-License-Identifier: MIT
// Where the plot's readers get their bytes: a file, a named pipe or the standard input,
// through the platform library's file seam. It never waits forever: a named pipe that no
// program writes to yet is given a few seconds for a writer to come and then reads as
// empty, as the conversion reads its chain files; and while it waits for data it asks the
// caller every fraction of a second whether to go on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "system_files.h"

namespace dotplot {

using platform::KeepWaiting;

// The text of a system error number, as the plot's messages name a cause.
[[nodiscard]] inline std::string SystemErrorText(int error) { return platform::ErrorText(error); }

// Whether the name stands for the standard input: "-".
[[nodiscard]] inline bool NamesStandardInput(const std::filesystem::path& name) {
    return name == std::filesystem::path("-");
}

class InputFile {
  public:
    enum class Status { Ok, Failed, Cancelled };

    struct OpenResult;
    struct ReadResult {
        Status status = Status::Ok;
        std::size_t count = 0;  // bytes read; 0 at the end of the input
        int error = 0;          // the system's error number where not Ok
    };

    // Opens the file for reading; the name "-" stands for the standard input. A named pipe
    // is given platform::kPipeWriterWait for a writer. A folder fails with
    // platform::kErrorIsFolder.
    [[nodiscard]] static OpenResult Open(const std::filesystem::path& name,
                                         const KeepWaiting& keep_waiting);

    // Reads up to `size` bytes, waiting for them where the input is a pipe or terminal.
    [[nodiscard]] ReadResult Read(char* buffer, std::size_t size, const KeepWaiting& keep_waiting);

    // The size of a regular file; 0 where it is not known.
    [[nodiscard]] std::uint64_t size() const { return size_; }

  private:
    explicit InputFile(platform::File file) : file_(std::move(file)) {}

    platform::File file_;
    bool waits_ = false;  // pipes, terminals and sockets: may have to wait for data
    std::uint64_t size_ = 0;
};

struct InputFile::OpenResult {
    Status status = Status::Failed;
    int error = 0;  // the system's error number where not Ok
    InputFile file{platform::File()};
};

}  // namespace dotplot
