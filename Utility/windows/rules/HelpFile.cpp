#include "windows/rules/HelpFile.h"

#include <filesystem>
#include <system_error>

#ifndef ZR5KA_HELP_FROM_BIN
#error "ZR5KA_HELP_FROM_BIN: the manual's path relative to the installed program's folder"
#endif

namespace {
constexpr const char* kHelpInBuildTree = "share/zr5ka/help/index.html";
}

std::vector<std::string> HelpFileCandidates(const std::string& programDir) {
    const std::filesystem::path dir(programDir);
    return {(dir / ZR5KA_HELP_FROM_BIN).lexically_normal().string(),
            (dir / kHelpInBuildTree).lexically_normal().string()};
}

std::string FindHelpFile(const std::string& programDir) {
    for (const std::string& path : HelpFileCandidates(programDir)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}
