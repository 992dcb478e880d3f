#include "coordinate_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace conversion {

CoordinateFile::CoordinateFile()
    : buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      cursor_(buffer_.get()),
      last_line_start_(buffer_.get() + kBufferSize - kMaxLineLength) {}

CoordinateFile::~CoordinateFile() = default;

FileStatus CoordinateFile::FailWithErrno() {
    const int error_number = errno;
    cursor_ = buffer_.get();  // what has not been written out is dropped
    return FileStatus::Failed(FailureCodeFromErrno(error_number, name_));
}

FileStatus CoordinateFile::CreateCoordinateFile(const std::filesystem::path& name) {
    name_ = name;
    cursor_ = buffer_.get();
    prefix_position_ = 0;
    file_.Reset();

    // First create or empty the file, then open it again for reading and writing: a
    // target that can be written but not read is refused here, before any line.
    UniqueFd created(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!created.is_open()) return FailWithErrno();
    if (::close(created.release()) != 0 && errno != EINTR) return FailWithErrno();

    file_.Reset(::open(name.c_str(), O_RDWR | O_CLOEXEC));
    if (!file_.is_open()) return FailWithErrno();
    return {};
}

FileStatus CoordinateFile::WriteLengthLine(std::uint64_t length) {
    if (cursor_ > last_line_start_) {
        if (FileStatus status = WriteOutBuffer(); !status.ok()) return status;
    }
    cursor_ = WriteDecimal(cursor_, length);
    std::memcpy(cursor_, "\r\n", 2);
    cursor_ += 2;
    return {};
}

void CoordinateFile::CachePrefix(std::uint64_t p1) {
    char* const end = WriteDecimal(prefix_.data(), p1);
    *end = ',';
    prefix_length_ = static_cast<std::size_t>(end - prefix_.data()) + 1;
    prefix_position_ = p1;
}

FileStatus CoordinateFile::WriteOutBuffer() {
    const char* pending = buffer_.get();
    while (pending < cursor_) {
        const ssize_t written =
            ::write(file_.get(), pending, static_cast<std::size_t>(cursor_ - pending));
        if (written < 0) {
            if (errno == EINTR) continue;
            return FailWithErrno();
        }
        pending += written;
    }
    cursor_ = buffer_.get();
    return {};
}

FileStatus CoordinateFile::CloseCoordinateFile() {
    if (FileStatus status = WriteOutBuffer(); !status.ok()) return status;
    // On Linux the descriptor is gone even when close reports EINTR, and nothing is lost.
    if (::close(file_.release()) != 0 && errno != EINTR) return FailWithErrno();
    return {};
}

}  // namespace conversion
