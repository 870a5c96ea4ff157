#pragma once
// Moving a damaged data file out of the way without losing it.
#include <string>

namespace platform {

// Renames path to "<path>.damaged-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... appended when
// that name is taken), never over an existing file, whatever path is (a file, a folder, a link,
// a FIFO). True with the new name in keptAs; false when nothing could be renamed.
bool KeepAside(const std::string& path, std::string& keptAs);

}  // namespace platform
