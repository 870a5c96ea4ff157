#include "platform/files/FileIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

#include "platform/files/FileAttributes.h"
#include "platform/files/StaleTemporaries.h"
#include "platform/base/UniqueFd.h"

namespace platform {

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string DirName(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

ReadStatus ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes) {
    out.clear();
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        if (errno == ELOOP) return ReadStatus::NotRegular;
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return ReadStatus::Failed;
    if (!S_ISREG(st.st_mode)) return ReadStatus::NotRegular;
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return ReadStatus::TooLarge;
    std::vector<char> buf(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t total = 0;
    for (;;) {
        if (total == buf.size()) {
            if (buf.size() > maxBytes) return ReadStatus::TooLarge;  // grew while we read
            buf.resize(buf.size() * 2);
        }
        ssize_t n = ::read(fd.get(), buf.data() + total, buf.size() - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    if (total > maxBytes) return ReadStatus::TooLarge;
    out.assign(buf.data(), total);
    return ReadStatus::Ok;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& data, unsigned newFileMode) {
    mode_t mode = newFileMode;
    bool hadAttributes = false;
    std::uint32_t attributes = 0;
    {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) return false;
            mode = st.st_mode & mode & 07777;  // never wider than asked
            hadAttributes = GetFileAttributesOf(path, attributes);
        } else if (errno != ENOENT) {
            return false;
        }
    }
    const std::string dir = DirName(path);
    RemoveStaleTemporaries(path);
    std::string tmpl = path + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    const std::string tmp(name.data());
    bool ok = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), data.data(), data.size()) &&
              ::fsync(fd.get()) == 0;
    ok = (::close(fd.release()) == 0) && ok;
    if (ok && hadAttributes) SetFileAttributesOf(tmp, attributes);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    UniqueFd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0) ::fsync(dirFd.get());
    return true;
}

}  // namespace platform
