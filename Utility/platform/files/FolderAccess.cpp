#include "platform/files/FolderAccess.h"

#include <grp.h>
#include <pwd.h>
#include <strings.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <acl/libacl.h>

namespace platform {

namespace {

struct Account {
    acl_tag_t tag;  // ACL_OTHER, ACL_USER or ACL_GROUP
    id_t id = 0;
};

bool LookupAccount(const std::string& name, Account& out) {
    if (strcasecmp(name.c_str(), "Everyone") == 0) {
        out.tag = ACL_OTHER;
        return true;
    }
    if (const passwd* pw = ::getpwnam(name.c_str())) {
        out = {ACL_USER, pw->pw_uid};
        return true;
    }
    if (const group* gr = ::getgrnam(name.c_str())) {
        out = {ACL_GROUP, gr->gr_gid};
        return true;
    }
    return false;
}

void PermsFromMask(std::uint32_t mask, acl_permset_t perms) {
    acl_clear_perms(perms);
    if (mask & (kGenericAll | kGenericRead)) acl_add_perm(perms, ACL_READ | ACL_EXECUTE);
    if (mask & (kGenericAll | kGenericWrite)) acl_add_perm(perms, ACL_WRITE);
}

// Sets (or adds) the account's entry in acl and recomputes the mask.
bool Grant(acl_t& acl, const Account& account, std::uint32_t mask) {
    acl_entry_t entry = nullptr;
    bool found = false;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (acl_get_tag_type(entry, &tag) != 0 || tag != account.tag) continue;
        if (tag == ACL_USER || tag == ACL_GROUP) {
            void* q = acl_get_qualifier(entry);
            bool same = q && *static_cast<id_t*>(q) == account.id;
            acl_free(q);
            if (!same) continue;
        }
        found = true;
        break;
    }
    if (!found) {
        if (acl_create_entry(&acl, &entry) != 0 || acl_set_tag_type(entry, account.tag) != 0)
            return false;
        if (account.tag != ACL_OTHER && acl_set_qualifier(entry, &account.id) != 0) return false;
    }
    acl_permset_t perms;
    if (acl_get_permset(entry, &perms) != 0) return false;
    PermsFromMask(mask, perms);
    if (acl_set_permset(entry, perms) != 0) return false;
    return acl_calc_mask(&acl) == 0 && acl_valid(acl) == 0;
}

}  // namespace

bool AddFolderAccess(const std::string& path, const std::string& account, std::uint32_t mask) {
    Account acc{};
    if (!LookupAccount(account, acc)) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    const bool isDir = S_ISDIR(st.st_mode);

    acl_t access = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (!access) return false;
    bool ok = Grant(access, acc, mask) && acl_set_file(path.c_str(), ACL_TYPE_ACCESS, access) == 0;
    acl_free(access);
    if (!ok || !isDir) return ok;

    acl_t def = acl_get_file(path.c_str(), ACL_TYPE_DEFAULT);
    if (def && acl_entries(def) == 0) {
        // No default ACL yet: start from the access ACL, so owner and group keep their rights.
        acl_free(def);
        def = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    }
    if (!def) return false;
    ok = Grant(def, acc, mask) && acl_set_file(path.c_str(), ACL_TYPE_DEFAULT, def) == 0;
    acl_free(def);
    return ok;
}

}  // namespace platform
