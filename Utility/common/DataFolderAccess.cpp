#include "common/DataFolderAccess.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

DataFolderProblem DataFolderProblemOf(const DataFolderAccess& access) {
    if (!access.usable && access.groupsFolder && !access.userInGroup)
        return DataFolderProblem::NotInDialGroup;
    return DataFolderProblem::None;
}

DataFolderAccess ReadDataFolderAccess(const std::string& folder, const char* group) {
    DataFolderAccess access;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return access;  // not there yet: the start makes it
    access.usable = ::eaccess(folder.c_str(), R_OK | W_OK | X_OK) == 0;
    const struct group* g = ::getgrnam(group);
    if (!g) return access;
    access.groupsFolder = st.st_gid == g->gr_gid;
    access.userInGroup = ::getegid() == g->gr_gid;
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int got = ::getgroups(count, groups.data());
        for (int k = 0; k < got; ++k)
            if (groups[static_cast<std::size_t>(k)] == g->gr_gid) access.userInGroup = true;
    }
    return access;
}

std::string CurrentUserName() {
    const uid_t uid = ::geteuid();
    if (const struct passwd* pw = ::getpwuid(uid)) return pw->pw_name;
    return std::to_string(uid);
}

std::string DataFolderProblemReason(DataFolderProblem problem, const std::string& folder,
                                    const char* group, const std::string& user) {
    switch (problem) {
    case DataFolderProblem::NotInDialGroup:
        return "the data folder " + folder + " is shared only with the group " + group +
               ", and this user (" + user + ") is not in it: add the user (sudo adduser " + user +
               " " + group + ") and log in again";
    case DataFolderProblem::None:
        break;
    }
    return {};
}
