// SPDX-License-Identifier: MIT
// The system calls the picture writer makes that can fail in ways worth testing, behind a
// table the tests can swap (a full disk, a folder that takes no new file, a failing sync).
// Everything else the writer asks the system is in picture_file_posix.cpp alone.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace dotplot::picture_os {

struct PosixCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* bytes, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    // posix_fallocate's contract: 0 or the error number.
    int (*reserve)(int fd, off_t length);
};

[[nodiscard]] PosixCalls RealPosixCalls();
// The calls in use; the real ones unless a test has put others in.
[[nodiscard]] PosixCalls& ActivePosixCalls();

}  // namespace dotplot::picture_os
