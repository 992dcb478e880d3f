// SPDX-License-Identifier: MIT
// The picture writer on POSIX systems: what it may replace, what it refuses and leaves
// untouched, and that every failure names its cause and leaves neither a partial nor a
// temporary file behind. The Windows counterparts are in plot_files_win32_test.cpp.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>

#include "child_process.h"
#include "picture_file.h"
#include "system_calls_posix.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using dotplot::WritePictureFile;
using test_support::NamesIn;
using test_support::ReadBytes;
using test_support::RunInChild;
using test_support::TempFolder;

constexpr uid_t kNobody = 65534;

// Swaps some of the writer's system calls for as long as it lives.
class FaultyCalls {
  public:
    FaultyCalls() : saved_(platform::ActivePosixCalls()) {}
    FaultyCalls(const FaultyCalls&) = delete;
    FaultyCalls& operator=(const FaultyCalls&) = delete;
    ~FaultyCalls() { platform::ActivePosixCalls() = saved_; }
    platform::PosixCalls& calls() { return platform::ActivePosixCalls(); }

  private:
    platform::PosixCalls saved_;
};

TEST(PictureFile, CreatesANewFileAndReplacesARegularOneKeepingItsMode) {
    TempFolder folder;
    EXPECT_EQ(WritePictureFile(folder / "new.png", "picture"), "");
    EXPECT_EQ(ReadBytes(folder / "new.png"), "picture");

    const fs::path old = folder.Write("old.png", "an older and longer picture");
    ASSERT_EQ(::chmod(old.c_str(), 0640), 0);
    EXPECT_EQ(WritePictureFile(old, "new"), "");
    EXPECT_EQ(ReadBytes(old), "new");
    struct stat info {};
    ASSERT_EQ(::stat(old.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
    EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"new.png", "old.png"}));
}

TEST(PictureFile, ThroughLinksReplacesTheFileAndKeepsTheLinks) {
    TempFolder folder;
    fs::create_directory(folder / "pictures");
    const fs::path real = folder.Write("pictures/real.png", "old");
    fs::create_symlink("pictures/real.png", folder / "first.png");
    fs::create_symlink(folder / "first.png", folder / "second.png");  // a chain of two
    EXPECT_EQ(WritePictureFile(folder / "second.png", "new"), "");
    EXPECT_TRUE(fs::is_symlink(folder / "first.png"));
    EXPECT_TRUE(fs::is_symlink(folder / "second.png"));
    EXPECT_EQ(ReadBytes(real), "new");
    EXPECT_EQ(NamesIn(folder / "pictures"), std::vector<std::string>{"real.png"});
    // A link to a file not there yet creates it where the link points.
    fs::create_symlink("pictures/later.png", folder / "later.png");
    EXPECT_EQ(WritePictureFile(folder / "later.png", "made"), "");
    EXPECT_EQ(ReadBytes(folder / "pictures/later.png"), "made");
    EXPECT_TRUE(fs::is_symlink(folder / "later.png"));
}

// Every name a file system takes, up to its longest of 255 bytes, whatever the hidden
// temporary file's name adds to it.
TEST(PictureFile, TheLongestNamesAreWrittenAndReplaced) {
    const std::string accented = "\xc3\xa9";  // "é", two bytes
    std::string near_limit_utf8;
    while (near_limit_utf8.size() + accented.size() + 4 <= 255) near_limit_utf8 += accented;
    near_limit_utf8 += ".png";
    for (const std::string& name : {std::string(235, 'p') + ".png", std::string(246, 'p') + ".svg",
                                    std::string(251, 'p') + ".png", near_limit_utf8}) {
        SCOPED_TRACE(name.size());
        TempFolder folder;
        const fs::path path = folder / name;
        EXPECT_EQ(WritePictureFile(path, "first"), "");
        EXPECT_EQ(WritePictureFile(path, "second"), "");
        EXPECT_EQ(ReadBytes(path), "second");
        EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{name});
    }
}

// Permission bits do not stop root, so these run as an unprivileged user in a child.
std::optional<std::string> RunWithoutPrivileges(const std::function<std::string()>& body) {
    return RunInChild([&] {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            return std::string("cannot drop privileges");
        return body();
    });
}

// A picture that this user may not write is refused, as opening it for writing would be,
// though its folder would let it be replaced: write-protected (0444) or someone else's.
TEST(PictureFile, AWriteProtectedPictureIsRefusedAndKept) {
    TempFolder folder;
    fs::permissions(folder.path(), fs::perms::all);  // anyone may add and replace files
    if (RunWithoutPrivileges([] { return std::string("ok"); }) != "ok")
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        mode_t mode;
        bool owned_by_the_writer;
    };
    const Case cases[] = {
        {"protected.png", 0444, true}, {"others.png", 0644, false}, {"nobodys.svg", 0400, false}};
    for (const Case& protected_picture : cases) {
        SCOPED_TRACE(protected_picture.name);
        const fs::path path = folder.Write(protected_picture.name, "old picture");
        ASSERT_EQ(::chmod(path.c_str(), protected_picture.mode), 0);
        if (root && protected_picture.owned_by_the_writer) {
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        }
        if (!root && !protected_picture.owned_by_the_writer) continue;  // cannot be set up
        EXPECT_EQ(RunWithoutPrivileges([&] { return WritePictureFile(path, "new picture"); }),
                  path.string() + ": cannot be written: Permission denied.");
        EXPECT_EQ(ReadBytes(path), "old picture");
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, protected_picture.mode);
    }
    // A writable picture in the same folder is still replaced.
    const fs::path writable = folder.Write("writable.png", "old");
    ASSERT_EQ(::chmod(writable.c_str(), 0666), 0);
    EXPECT_EQ(RunWithoutPrivileges([&] { return WritePictureFile(writable, "new"); }), "");
    EXPECT_EQ(ReadBytes(writable), "new");
}

// A sticky folder (/tmp) lets no one but its owner and the file's replace another user's
// picture; where this user may write it, it is written in place, and stays that user's.
TEST(PictureFile, AnotherUsersWritablePictureInASharedFolderIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's picture needs root to be made";
    TempFolder folder;
    fs::permissions(folder.path(), fs::perms::all);
    const fs::path shared = folder / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path picture = folder.Write("shared/view.png", "an older and longer picture");
    ASSERT_EQ(::chmod(picture.c_str(), 0666), 0);
    if (RunWithoutPrivileges([] { return std::string("ok"); }) != "ok")
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(RunWithoutPrivileges([&] { return WritePictureFile(picture, "new"); }), "");
    EXPECT_EQ(ReadBytes(picture), "new");
    struct stat info {};
    ASSERT_EQ(::stat(picture.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0U);
    EXPECT_EQ(NamesIn(shared), std::vector<std::string>{"view.png"});
}

// A link in a sticky, world-writable folder (/tmp) is followed only where Linux's
// fs.protected_symlinks would follow it: made by this user or by the folder's owner, and
// refused whether the kernel's protection is on or not.
TEST(PictureFile, ALinkPlantedInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root to be made";
    struct Case {
        const char* what;
        mode_t folder_mode;
        uid_t folder_owner;
        uid_t link_owner;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a shared folder", 01777, 0, kNobody, false},
        {"this user's link in a shared folder", 01777, kNobody, 0, true},
        {"the folder's owner's link", 01777, kNobody, kNobody, true},
        {"a folder without the sticky bit", 0777, 0, kNobody, true},
        {"a sticky folder only its group may write", 01770, 0, kNobody, true},
    };
    for (const Case& link : cases) {
        SCOPED_TRACE(link.what);
        TempFolder folder;
        const fs::path victim = folder.Write("victim.png", "precious");
        const fs::path shared = folder / "shared";
        fs::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), link.folder_owner, 0), 0);
        ASSERT_EQ(::chmod(shared.c_str(), link.folder_mode), 0);
        const fs::path planted = shared / "view.png";
        fs::create_symlink(victim, planted);
        ASSERT_EQ(::lchown(planted.c_str(), link.link_owner, 0), 0);
        const std::string failure = WritePictureFile(planted, "picture");
        if (link.followed) {
            EXPECT_EQ(failure, "");
            EXPECT_EQ(ReadBytes(victim), "picture");
        } else {
            EXPECT_EQ(failure, planted.string() +
                                   ": cannot be written: it is a symbolic link that another "
                                   "user made in a shared folder, which is not followed.");
            EXPECT_EQ(ReadBytes(victim), "precious");
        }
        EXPECT_TRUE(fs::is_symlink(planted));
        EXPECT_EQ(NamesIn(shared), std::vector<std::string>{"view.png"});
        EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"shared", "victim.png"}));
    }
}

// How a child that writes a picture ended: by a signal (its number), or by exiting (-1 and
// the code).
struct ChildEnd {
    int signal = 0;
    int exit_code = -1;
};

ChildEnd WriteInAChild(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return {};
    if (WIFSIGNALED(status)) return {WTERMSIG(status), -1};
    return {0, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The interruption under test, raised while the picture is being written.
int interruption = 0;

// An export ended by an interruption while it writes takes its temporary file with it, and
// the program still ends as the signal ends it; a signal the program ignores lets the
// export finish.
TEST(PictureFile, AnInterruptedExportLeavesNoTemporaryFile) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal_number));
        TempFolder folder;
        const fs::path old = folder.Write("view.png", "old picture");
        interruption = signal_number;
        const ChildEnd end = WriteInAChild([&] {
            FaultyCalls faulty;
            faulty.calls().write = [](int fd, const void* bytes, std::size_t count) -> ssize_t {
                ::raise(interruption);
                return ::write(fd, bytes, count);
            };
            (void)WritePictureFile(old, "the new picture");
        });
        EXPECT_EQ(end.signal, signal_number);
        EXPECT_EQ(ReadBytes(old), "old picture");
        EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"view.png"});
    }
    TempFolder folder;
    const fs::path old = folder.Write("view.png", "old picture");
    const ChildEnd end = WriteInAChild([&] {
        std::signal(SIGTERM, SIG_IGN);
        FaultyCalls faulty;
        faulty.calls().write = [](int fd, const void* bytes, std::size_t count) -> ssize_t {
            ::raise(SIGTERM);
            return ::write(fd, bytes, count);
        };
        ::_exit(WritePictureFile(old, "the new picture").empty() ? 0 : 1);
    });
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_EQ(ReadBytes(old), "the new picture");
}

TEST(PictureFile, RefusesWhatIsNoRegularFileAndLeavesItUntouched) {
    TempFolder folder;
    fs::create_directory(folder / "folder.png");
    ASSERT_EQ(::mkfifo((folder / "fifo.png").c_str(), 0600), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (folder / "socket.png").string();
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink("/dev/full", folder / "full.png");
    fs::create_symlink("folder.png", folder / "to-folder.png");

    const struct {
        const char* name;
        const char* kind;
    } cases[] = {{"folder.png", "a folder"},
                 {"fifo.png", "a FIFO"},
                 {"socket.png", "a socket"},
                 {"full.png", "a device"},
                 {"to-folder.png", "a folder"}};
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        const fs::path path = folder / refused.name;
        EXPECT_EQ(WritePictureFile(path, "picture"), path.string() + ": cannot be written: it is " +
                                                         refused.kind + ", not a regular file.");
    }
    ::close(listener);
    EXPECT_TRUE(fs::is_directory(folder / "folder.png"));
    EXPECT_TRUE(fs::is_empty(folder / "folder.png"));
    EXPECT_TRUE(fs::is_fifo(folder / "fifo.png"));
    EXPECT_TRUE(fs::is_socket(folder / "socket.png"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(NamesIn(folder.path()),
              (std::vector<std::string>{"fifo.png", "folder.png", "full.png", "socket.png",
                                        "to-folder.png"}));
}

TEST(PictureFile, AMissingFolderNamesTheCause) {
    TempFolder folder;
    const fs::path path = folder / "no/such/picture.png";
    EXPECT_EQ(WritePictureFile(path, "x"),
              path.string() + ": cannot be written: No such file or directory.");
}

// Failures on the way: each names the OS's own cause, the old picture stays whole, and no
// temporary file is left.
TEST(PictureFile, EveryFailureNamesItsCauseAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        std::function<void(platform::PosixCalls&)> fault;
        const char* cause;
    };
    static int writes = 0;
    const Case cases[] = {
        {"disk full after part of the picture",
         [](platform::PosixCalls& calls) {
             writes = 0;
             calls.write = [](int fd, const void* bytes, std::size_t count) -> ssize_t {
                 if (writes++ == 0) return ::write(fd, bytes, std::min<std::size_t>(count, 3));
                 errno = ENOSPC;
                 return -1;
             };
         },
         "No space left on device"},
        {"sync fails",
         [](platform::PosixCalls& calls) {
             calls.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         },
         "Input/output error"},
        {"close reports a late failure",
         [](platform::PosixCalls& calls) {
             calls.close = [](int fd) {
                 ::close(fd);
                 errno = EDQUOT;
                 return -1;
             };
         },
         "Disk quota exceeded"},
        {"rename fails",
         [](platform::PosixCalls& calls) {
             calls.rename = [](const char*, const char*) {
                 errno = EXDEV;
                 return -1;
             };
         },
         "Invalid cross-device link"},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.what);
        TempFolder folder;
        const fs::path old = folder.Write("view.png", "old picture");
        {
            FaultyCalls faulty;
            failure.fault(faulty.calls());
            EXPECT_EQ(WritePictureFile(old, "the new picture"),
                      old.string() + ": cannot be written: " + failure.cause + ".");
        }
        EXPECT_EQ(ReadBytes(old), "old picture");
        EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"view.png"});
        // A new picture that fails leaves no file at all.
        {
            FaultyCalls faulty;
            failure.fault(faulty.calls());
            EXPECT_NE(WritePictureFile(folder / "fresh.png", "the new picture"), "");
        }
        EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"view.png"});
    }
}

// A real full disk, where the test may mount a small one: the OS's own message, the old
// picture whole and no temporary file left.
TEST(PictureFile, ARealFullDiskSaysSo) {
    TempFolder folder;
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root and a system that lets it";
    const fs::path old = disk / "view.png";
    { std::ofstream(old, std::ios::binary) << "old picture"; }
    const std::string failure = WritePictureFile(old, std::string(256 * 1024, 'p'));
    const std::vector<std::string> names = NamesIn(disk);
    const std::string kept = ReadBytes(old);
    ::umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(failure, old.string() + ": cannot be written: No space left on device.");
    EXPECT_EQ(kept, "old picture");
    EXPECT_EQ(names, std::vector<std::string>{"view.png"});
}

// A folder that takes no new file (read-only, say) holding a writable picture.
void RefuseNewFiles(platform::PosixCalls& calls) {
    calls.open = [](const char* path, int flags, mode_t mode) {
        if ((flags & O_CREAT) != 0) {
            errno = EACCES;
            return -1;
        }
        return ::open(path, flags, mode);
    };
}

TEST(PictureFile, WritesInPlaceWhereTheFolderTakesNoNewFile) {
    TempFolder folder;
    const fs::path old = folder.Write("view.png", "an older and longer picture");
    FaultyCalls faulty;
    RefuseNewFiles(faulty.calls());
    EXPECT_EQ(WritePictureFile(old, "new"), "");
    EXPECT_EQ(ReadBytes(old), "new");
    // No file there to write in place: the folder's refusal is the cause.
    EXPECT_EQ(WritePictureFile(folder / "other.png", "new"),
              (folder / "other.png").string() + ": cannot be written: Permission denied.");
}

TEST(PictureFile, InPlaceAFullDiskFoundBeforeWritingKeepsTheOldPicture) {
    TempFolder folder;
    const fs::path old = folder.Write("view.png", "old picture");
    FaultyCalls faulty;
    RefuseNewFiles(faulty.calls());
    faulty.calls().reserve = [](int, off_t) { return ENOSPC; };
    EXPECT_EQ(WritePictureFile(old, "a new picture, longer"),
              old.string() + ": cannot be written: No space left on device.");
    EXPECT_EQ(ReadBytes(old), "old picture");
}

TEST(PictureFile, InPlaceAFailedWriteLeavesNoHalfPicture) {
    TempFolder folder;
    const fs::path old = folder.Write("view.png", "old picture");
    FaultyCalls faulty;
    RefuseNewFiles(faulty.calls());
    faulty.calls().write = [](int, const void*, std::size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    EXPECT_EQ(WritePictureFile(old, "new picture"),
              old.string() + ": cannot be written: Input/output error; the file is left empty.");
    EXPECT_EQ(ReadBytes(old), "");
    EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"view.png"});
}

}  // namespace
