#pragma once
// Whole-file reads and atomic replacement of the data files. Files are opened without following
// symbolic links and must be regular files: the data folder is shared by every user of the
// machine, so a link planted there must never redirect a read or a write.
#include <cstddef>
#include <string>

namespace platform {

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };

// Reads the regular file at path (not through a link) into out, up to maxBytes.
ReadStatus ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes);

// Replaces path with data: a temporary file in the same folder, fsync, rename over the old file,
// fsync of the folder. The old file's mode (narrowed to newFileMode) and its DOS attributes are
// kept; temporaries that earlier saves left behind are removed first. A crash at any
// moment leaves either the old or the new file, never a mix. Returns false, leaving the old file
// as it was, when anything fails, or when path exists but is not a regular file.
bool ReplaceFileAtomically(const std::string& path, const std::string& data, unsigned newFileMode);

// The folder part of a path, without the trailing slash ("." when there is none).
std::string DirName(const std::string& path);

}  // namespace platform
