#pragma once
// Whether this user can keep the utility's files in the shared data folder, and if not, the
// mend a user can make: the most likely first-run mistake is a user outside the dialling group,
// which the package gives the folder to (2770).
#include <string>

struct DataFolderAccess {
    bool usable = true;        // the folder can be entered, read and written (or is not there yet)
    bool groupsFolder = false;  // it belongs to the dialling group
    bool userInGroup = true;    // this session's user is a member of that group
};

enum class DataFolderProblem {
    None,
    NotInDialGroup,  // the folder is the group's and this user is not in it (or has not logged in
                     // again since joining)
};

DataFolderProblem DataFolderProblemOf(const DataFolderAccess& access);

// What the system says of the folder for this process (its effective user and groups).
DataFolderAccess ReadDataFolderAccess(const std::string& folder, const char* group);

// This process's user name (its number when it has no name).
std::string CurrentUserName();

// For the command line and standard error, in English: what is wrong and what to do.
std::string DataFolderProblemReason(DataFolderProblem problem, const std::string& folder,
                                    const char* group, const std::string& user);
