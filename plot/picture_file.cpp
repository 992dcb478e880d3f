// SPDX-License-Identifier: MIT
#include "picture_file.h"

#include "system_files.h"

namespace dotplot {

namespace {

// What a file that is not regular is, for the message that refuses it.
const char* KindName(platform::FileKind kind) {
    // Pipe is worded by platform, "a named pipe" on Windows and "a FIFO" elsewhere; Regular and
    // Other fall through to the generic phrase below.
    switch (kind) {
        case platform::FileKind::Folder:
            return "a folder";
        case platform::FileKind::Device:
            return "a device";
        case platform::FileKind::Pipe:
#if defined(_WIN32)
            return "a named pipe";
#else
            return "a FIFO";
#endif
        case platform::FileKind::Socket:
            return "a socket";
        case platform::FileKind::Regular:
        case platform::FileKind::Other:
            break;
    }
    return "no regular file";
}

}  // namespace

// Turns platform::ReplaceFileContents' result into a message: empty on success, otherwise the path
// followed by the first reason that applies, in this order: a refused file kind, an untrusted
// link, the system error.
std::string WritePictureFile(const std::filesystem::path& path, std::string_view bytes) {
    const platform::ReplaceResult written = platform::ReplaceFileContents(path, bytes);
    if (written.ok()) return {};
    const std::string start = path.string() + ": cannot be written: ";
    if (written.refused_kind)
        return start + "it is " + KindName(*written.refused_kind) + ", not a regular file.";
    if (written.untrusted_link)
        return start +
               "it is a symbolic link that another user made in a shared folder, which is not "
               "followed.";
    // left_empty tells the user that the name now holds an empty file, not the former picture.
    return start + platform::ErrorText(written.error) +
           (written.left_empty ? "; the file is left empty." : ".");
}

}  // namespace dotplot
