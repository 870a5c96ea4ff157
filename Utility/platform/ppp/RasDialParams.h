#pragma once
// Dial parameters (user name, password) of phonebook entries. They live in a file beside the
// phonebook, one per user (as the system keeps them per user), that only its owner can read and
// that is replaced atomically; the password is kept encrypted there, never in the clear. A file
// with other permissions or another owner is not trusted and reads as missing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ppp/RasResults.h"

namespace platform {

struct RasDialParams {
    std::string szEntryName;
    std::string szUserName;
    std::string szPassword;
};

// Longest user name and password in bytes (the system's UNLEN and PWLEN).
inline constexpr std::size_t kRasMaxUserName = 256;
inline constexpr std::size_t kRasMaxPassword = 256;

// The credentials file of this user for that phonebook.
std::string RasDialParamsPath(const std::string& phonebook);

// The parameters of params.szEntryName: InvalidName, CannotOpenPhonebook, CannotFindEntry or
// Success. Without saved parameters the user name and password are empty and passwordSaved is
// false.
[[nodiscard]] RasResult RasGetEntryDialParams(const std::string& phonebook, RasDialParams& params,
                                              bool& passwordSaved);

// Saves user name and password (removePassword: the password is forgotten instead):
// InvalidName, CannotOpenPhonebook, CannotFindEntry, InvalidParameter (too long, or a user name
// with a line break), CannotWritePhonebook or Success.
[[nodiscard]] RasResult RasSetEntryDialParams(const std::string& phonebook,
                                              const RasDialParams& params, bool removePassword);

// Called by rename and delete of the entry; best effort (the entry itself has changed already).
void RenameEntryDialParams(const std::string& phonebook, std::string_view oldName,
                           std::string_view newName);
void ForgetEntryDialParams(const std::string& phonebook, std::string_view name);

// The entry names this user's credentials file holds parameters for (none when it is missing or
// not trusted).
std::vector<std::string> RasDialParamsEntryNames(const std::string& phonebook);

}  // namespace platform
