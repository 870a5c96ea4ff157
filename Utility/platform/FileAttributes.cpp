#include "platform/FileAttributes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr const char* kXattr = "user.DOSATTRIB";

int OpenRegular(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}  // namespace

bool SetFileAttributesOf(const std::string& path, std::uint32_t attributes) {
    int fd = OpenRegular(path);
    if (fd < 0) return false;
    // NORMAL is "no other attribute"; it is only valid alone.
    if (attributes & ~kFileAttributeNormal) attributes &= ~kFileAttributeNormal;
    char text[16];
    int n = std::snprintf(text, sizeof text, "0x%x", attributes);
    int rc = ::fsetxattr(fd, kXattr, text, static_cast<std::size_t>(n), 0);
    int err = errno;
    ::close(fd);
    if (rc == 0) return true;
    // No extended attributes here (or not for this user): hidden has no meaning, nothing failed.
    return err == ENOTSUP || err == EPERM || err == EACCES;
}

bool GetFileAttributesOf(const std::string& path, std::uint32_t& attributes) {
    int fd = OpenRegular(path);
    if (fd < 0) return false;
    char text[64] = {};
    ssize_t n = ::fgetxattr(fd, kXattr, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return false;
    text[n] = '\0';
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 0);
    if (end == text) return false;
    attributes = static_cast<std::uint32_t>(v);
    return true;
}

}  // namespace platform
