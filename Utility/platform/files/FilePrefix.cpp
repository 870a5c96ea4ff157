#include "platform/files/FilePrefix.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool ReadFilePrefix(const std::string& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    out.resize(ok ? maxBytes : 0);
    std::size_t total = 0;
    while (ok && total < maxBytes) {
        ssize_t n = ::read(fd, out.data() + total, maxBytes - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(ok ? total : 0);
    return ok;
}

}  // namespace platform
