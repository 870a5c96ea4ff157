#include "windows/rules/CommandLine.h"

void CUtilityCommandLineInfo::ParseParam(std::string_view param, bool isFlag, bool /*isLast*/) {
    if (isFlag && param == "AutoStart") m_bAutoStart = true;
}

void ParseCommandLine(int argc, const char* const* argv, CUtilityCommandLineInfo& info) {
    for (int i = 1; i < argc; ++i) {
        std::string_view p = argv[i] ? argv[i] : "";
        bool isFlag = !p.empty() && (p.front() == '/' || p.front() == '-');
        if (isFlag) p.remove_prefix(1);
        info.ParseParam(p, isFlag, i + 1 == argc);
    }
}
