// SPDX-License-Identifier: MIT
// Runs a piece of a test in a forked child, so that it can lower the child's resource
// limits or give up root without touching the test process, and hands its text back.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace test_support {

// Runs `body` in a child process and returns what it returned, or nothing when the
// child died or could not be started.
inline std::optional<std::string> RunInChild(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(channel[0]);
        const std::string result = body();
        const char* data = result.data();
        std::size_t left = result.size();
        while (left > 0) {
            const ssize_t written = ::write(channel[1], data, left);
            if (written <= 0) ::_exit(2);
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char block[4096];
    ssize_t count;
    while ((count = ::read(channel[0], block, sizeof block)) > 0)
        result.append(block, static_cast<std::size_t>(count));
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}

}  // namespace test_support
