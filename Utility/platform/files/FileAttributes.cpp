#include "platform/files/FileAttributes.h"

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

// By name, never through an open descriptor: closing one would drop every POSIX lock this
// process holds on the file (the history database's among them).
bool IsRegular(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

bool SetFileAttributesOf(const std::string& path, std::uint32_t attributes) {
    if (!IsRegular(path)) return false;
    // NORMAL is "no other attribute"; it is only valid alone.
    if (attributes & ~kFileAttributeNormal) attributes &= ~kFileAttributeNormal;
    char text[16];
    int n = std::snprintf(text, sizeof text, "0x%x", attributes);
    if (::lsetxattr(path.c_str(), kXattr, text, static_cast<std::size_t>(n), 0) == 0) return true;
    // No extended attributes here (or not for this user): hidden has no meaning, nothing failed.
    return errno == ENOTSUP || errno == EPERM || errno == EACCES;
}

bool GetFileAttributesOf(const std::string& path, std::uint32_t& attributes) {
    if (!IsRegular(path)) return false;
    char text[64] = {};
    ssize_t n = ::lgetxattr(path.c_str(), kXattr, text, sizeof text - 1);
    if (n <= 0) return false;
    text[n] = '\0';
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 0);
    if (end == text) return false;
    attributes = static_cast<std::uint32_t>(v);
    return true;
}

}  // namespace platform
