#include "platform/process/Accounts.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

// Buffer for the reentrant lookups; grown while the entry does not fit.
template <class Entry, class Lookup>
bool LookUp(Lookup lookup, Entry& entry) {
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 1024);
    for (;;) {
        Entry* result = nullptr;
        const int rc = lookup(&entry, buffer.data(), buffer.size(), &result);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return rc == 0 && result != nullptr;
    }
}

}  // namespace

bool GetProcessUserName(std::string& name) {
    const uid_t uid = ::geteuid();
    passwd pw{};
    auto lookup = [uid, &name](passwd* e, char* b, std::size_t n, passwd** r) {
        const int rc = ::getpwuid_r(uid, e, b, n, r);
        if (rc == 0 && *r) name = e->pw_name;
        return rc;
    };
    return LookUp(lookup, pw);
}

bool GetUserLocalGroups(const std::string& userName, std::vector<std::string>& groups) {
    groups.clear();
    passwd pw{};
    gid_t primary = 0;
    auto byName = [&userName, &primary](passwd* e, char* b, std::size_t n, passwd** r) {
        const int rc = ::getpwnam_r(userName.c_str(), e, b, n, r);
        if (rc == 0 && *r) primary = e->pw_gid;
        return rc;
    };
    if (!LookUp(byName, pw)) return false;

    std::vector<gid_t> ids(32);
    for (;;) {
        int count = static_cast<int>(ids.size());
        const int rc = ::getgrouplist(userName.c_str(), primary, ids.data(), &count);
        if (rc >= 0) {
            ids.resize(static_cast<std::size_t>(count));
            break;
        }
        if (count <= static_cast<int>(ids.size()) || count > 65536) return false;
        ids.resize(static_cast<std::size_t>(count));
    }
    for (gid_t id : ids) {
        group gr{};
        std::string groupName;
        auto byId = [id, &groupName](group* e, char* b, std::size_t n, group** r) {
            const int rc = ::getgrgid_r(id, e, b, n, r);
            if (rc == 0 && *r) groupName = e->gr_name;
            return rc;
        };
        if (LookUp(byId, gr)) groups.push_back(groupName);
    }
    return true;
}

}  // namespace platform
