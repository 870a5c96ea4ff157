#pragma once
// Where the user's manual lies: beside the program's data, found from the program's own folder,
// so an installed copy and the build tree both find theirs and no build path is kept.
#include <string>
#include <vector>

// The places to look, in order: the installed layout (<prefix>/bin -> <prefix>/share/zr5ka/
// help), then the build tree (the program and share/ in one folder).
std::vector<std::string> HelpFileCandidates(const std::string& programDir);
// The first candidate that is a regular file, or "".
std::string FindHelpFile(const std::string& programDir);
