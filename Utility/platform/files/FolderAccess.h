#pragma once
// Granting an account access to a folder, inherited by what is created in it.
#include <cstdint>
#include <string>

namespace platform {

inline constexpr std::uint32_t kGenericAll = 0x10000000;
inline constexpr std::uint32_t kGenericRead = 0x80000000;
inline constexpr std::uint32_t kGenericWrite = 0x40000000;

// The POSIX ACL form of an inheritable access-allowed entry put in front of the others:
// "Everyone" is the ACL's other class, any other name a user entry (or a group entry when no
// user has that name). The folder gets the entry in its access ACL and in its default ACL, so
// files and folders created below inherit it. Entries for other accounts stay as they were.
// Returns true only when the ACLs were written.
bool AddFolderAccess(const std::string& path, const std::string& account, std::uint32_t mask);

}  // namespace platform
