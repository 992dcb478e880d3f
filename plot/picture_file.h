// SPDX-License-Identifier: MIT
// Writes an exported picture to a file without ever harming what the name stands for: only
// a regular file is replaced (through a symbolic link, the file it points to, the link
// staying a link) or a new one created; a device, FIFO, socket or folder is refused and left
// untouched, as are a write-protected picture and a link that another user planted in a
// shared folder. The bytes go to a temporary file beside the target, renamed over it once
// complete, so a failure leaves neither a partial picture nor the temporary file behind, nor
// does an interruption (SIGINT, SIGTERM). Where the folder takes no new file, or does not
// let the file be replaced (another user's file in /tmp), but the file itself is writable,
// the file is overwritten in place, after its room has been reserved where the file system
// allows (platform::ReplaceFileContents).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dotplot {

// Writes `bytes` as the file `path`. Returns what went wrong, naming the file and the
// cause ("…: cannot be written: No space left on device."), or an empty string.
[[nodiscard]] std::string WritePictureFile(const std::filesystem::path& path,
                                           std::string_view bytes);

}  // namespace dotplot
