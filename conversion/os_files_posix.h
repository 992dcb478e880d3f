// SPDX-License-Identifier: MIT
// The POSIX calls behind the file seam, made through a table so that tests can make any
// of them fail, return short counts or be interrupted. The table holds the real calls
// from the start, and the program never changes it.
#pragma once

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace conversion::os {

struct PosixCalls {
    int (*open)(const char* name, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, std::size_t size);
    ssize_t (*write)(int fd, const void* buffer, std::size_t size);
    int (*close)(int fd);
    int (*fstat)(int fd, struct stat* info);
    int (*stat)(const char* name, struct stat* info);
    int (*poll)(pollfd* fds, nfds_t count, int timeout_ms);
    int (*fcntl)(int fd, int command, int argument);
};

// The real system calls.
PosixCalls RealPosixCalls();

// The table the seam calls through.
PosixCalls& ActivePosixCalls();

}  // namespace conversion::os
