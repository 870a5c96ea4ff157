#pragma once
// Temporary files that a save killed half-way left beside the file it was replacing.
#include <string>

namespace platform {

// The temporary name pattern of the saves: "<file>.XXXXXX" with six letters or digits.
bool IsTemporaryOf(const std::string& fileName, const std::string& candidate);

// Removes the temporaries of path (regular files of that pattern, not followed through links)
// last changed more than a minute ago, so that a save under way in another process keeps its
// own. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path);

}  // namespace platform
