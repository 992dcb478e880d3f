// SPDX-License-Identifier: MIT
// The POSIX calls behind the file seam and the slabs, made through a table so that tests can
// make any of them fail, return short counts or be interrupted, or shorten a wait: the
// conversion's chain reader and coordinate file, the plot's reader, its cells and its picture
// writer all call through it. The table holds the real calls from the start, and the
// programs never change it.
#pragma once

#include <dirent.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>

namespace platform {

struct PosixCalls {
    int (*open)(const char* name, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, std::size_t size);
    ssize_t (*write)(int fd, const void* buffer, std::size_t size);
    int (*close)(int fd);
    int (*fstat)(int fd, struct stat* info);
    int (*stat)(const char* name, struct stat* info);
    int (*poll)(pollfd* fds, nfds_t count, int timeout_ms);
    int (*fcntl)(int fd, int command, int argument);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    // posix_fallocate's contract from offset 0: 0 or the error number, errno untouched.
    int (*reserve)(int fd, off_t length);
    void* (*map)(void* address, std::size_t length, int protection, int flags, int fd,
                 off_t offset);
    // A folder's listing, as opendir, readdir and closedir.
    DIR* (*open_folder)(const char* name);
    dirent* (*read_folder)(DIR* folder);
    int (*close_folder)(DIR* folder);
    // The clock that timed waits (a named pipe's wait for a writer) end by.
    std::chrono::steady_clock::time_point (*now)();
};

// The real system calls.
[[nodiscard]] PosixCalls RealPosixCalls();

// The table the seam calls through.
[[nodiscard]] PosixCalls& ActivePosixCalls();

}  // namespace platform
