// SPDX-License-Identifier: MIT
// Makes the platform library's POSIX calls fail, come back short or be interrupted, for as
// long as a FaultyOsCalls object lives: it swaps fakes into the seam's call table that count
// every call and pass it on to the real call unless a fault applies to it. The conversion's
// and the plot library's tests force their OS failures with it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <vector>

#include "system_calls_posix.h"

namespace test_support {

enum class OsCall { Open, Read, Write, Close, Fstat, Stat, Poll, Map, Fsync, Rename, kCount };

struct OsCallFault {
    OsCall call;
    int first = 1;  // the first call of its kind it applies to, counted from 1
    int times = 1;  // how many calls it applies to from there; 0: every one
    // The errno the call fails with. 0: the call goes through, but a read or write moves
    // at most `limit` bytes and a poll waits at most `limit` milliseconds; the seam's clock
    // then moves on as though the poll had waited the whole time it asked for, so that a
    // wait up to a time on that clock ends as soon.
    int error = 0;
    std::size_t limit = 0;
    // Raised at the call, before it fails or goes on: a signal arriving in mid-run.
    int signal = 0;
};

class FaultyOsCalls {
  public:
    explicit FaultyOsCalls(std::vector<OsCallFault> faults = {}) : faults_(std::move(faults)) {
        Active() = this;
        platform::PosixCalls calls = Real();
        calls.open = &FakeOpen;
        calls.read = &FakeRead;
        calls.write = &FakeWrite;
        calls.close = &FakeClose;
        calls.fstat = &FakeFstat;
        calls.stat = &FakeStat;
        calls.poll = &FakePoll;
        calls.map = &FakeMap;
        calls.fsync = &FakeFsync;
        calls.rename = &FakeRename;
        calls.now = &FakeNow;
        platform::ActivePosixCalls() = calls;
    }
    FaultyOsCalls(const FaultyOsCalls&) = delete;
    FaultyOsCalls& operator=(const FaultyOsCalls&) = delete;
    ~FaultyOsCalls() {
        platform::ActivePosixCalls() = Real();
        Active() = nullptr;
    }

    [[nodiscard]] int calls(OsCall call) const { return counts_[static_cast<std::size_t>(call)]; }
    [[nodiscard]] int all_calls() const {
        int total = 0;
        for (const int count : counts_) total += count;
        return total;
    }

  private:
    static FaultyOsCalls*& Active() {
        static FaultyOsCalls* active = nullptr;
        return active;
    }
    static const platform::PosixCalls& Real() {
        static const platform::PosixCalls real = platform::RealPosixCalls();
        return real;
    }

    // Counts the call and returns the first fault in the list that applies to it, if any.
    static const OsCallFault* Next(OsCall call) {
        FaultyOsCalls& self = *Active();
        const int number = ++self.counts_[static_cast<std::size_t>(call)];
        for (const OsCallFault& fault : self.faults_) {
            if (fault.call == call && number >= fault.first &&
                (fault.times == 0 || number < fault.first + fault.times)) {
                if (fault.signal != 0) ::raise(fault.signal);
                return &fault;
            }
        }
        return nullptr;
    }
    static bool Fails(const OsCallFault* fault) {
        if (fault == nullptr || fault->error == 0) return false;
        errno = fault->error;
        return true;
    }
    static std::size_t Limited(const OsCallFault* fault, std::size_t size) {
        return fault == nullptr ? size : std::min(size, fault->limit);
    }

    static int FakeOpen(const char* name, int flags, mode_t mode) {
        if (Fails(Next(OsCall::Open))) return -1;
        return Real().open(name, flags, mode);
    }
    static ssize_t FakeRead(int fd, void* buffer, std::size_t size) {
        const OsCallFault* fault = Next(OsCall::Read);
        if (Fails(fault)) return -1;
        return Real().read(fd, buffer, Limited(fault, size));
    }
    static ssize_t FakeWrite(int fd, const void* buffer, std::size_t size) {
        const OsCallFault* fault = Next(OsCall::Write);
        if (Fails(fault)) return -1;
        return Real().write(fd, buffer, Limited(fault, size));
    }
    // Like Linux, a failing close still releases the descriptor.
    static int FakeClose(int fd) {
        const OsCallFault* fault = Next(OsCall::Close);
        const int result = Real().close(fd);
        return Fails(fault) ? -1 : result;
    }
    static int FakeFstat(int fd, struct stat* info) {
        if (Fails(Next(OsCall::Fstat))) return -1;
        return Real().fstat(fd, info);
    }
    static int FakeStat(const char* name, struct stat* info) {
        if (Fails(Next(OsCall::Stat))) return -1;
        return Real().stat(name, info);
    }
    static int FakePoll(pollfd* fds, nfds_t count, int timeout_ms) {
        const OsCallFault* fault = Next(OsCall::Poll);
        if (Fails(fault)) return -1;
        if (fault == nullptr) return Real().poll(fds, count, timeout_ms);
        const int shortened =
            std::min(timeout_ms < 0 ? INT_MAX : timeout_ms, static_cast<int>(fault->limit));
        const int ready = Real().poll(fds, count, shortened);
        if (ready == 0 && timeout_ms > shortened)
            Active()->skipped_ += std::chrono::milliseconds(timeout_ms - shortened);
        return ready;
    }
    static std::chrono::steady_clock::time_point FakeNow() {
        return Real().now() + Active()->skipped_;
    }

    static void* FakeMap(void* address, std::size_t length, int protection, int flags, int fd,
                         off_t offset) {
        if (Fails(Next(OsCall::Map))) return MAP_FAILED;
        return Real().map(address, length, protection, flags, fd, offset);
    }

    static int FakeFsync(int fd) {
        if (Fails(Next(OsCall::Fsync))) return -1;
        return Real().fsync(fd);
    }
    static int FakeRename(const char* from, const char* to) {
        if (Fails(Next(OsCall::Rename))) return -1;
        return Real().rename(from, to);
    }

    std::vector<OsCallFault> faults_;
    std::array<int, static_cast<std::size_t>(OsCall::kCount)> counts_{};
    std::chrono::steady_clock::duration skipped_{};  // the time shortened polls did not wait
};

// The number of descriptors this process has open.
inline int CountOpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

}  // namespace test_support
