#pragma once
// The start-up's message for a set-up problem the user can mend: the write error's own words,
// then what is wrong and what to do, in the utility's Japanese.
#include <string>

#include "common/DataFolderAccess.h"

std::string DataFolderProblemMessage(DataFolderProblem problem, const std::string& folder,
                                     const char* group, const std::string& user);
