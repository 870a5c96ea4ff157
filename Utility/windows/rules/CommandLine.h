#pragma once
// The utility's command line: only the switch AutoStart (exact case, after "/" or "-") counts.
#include <string_view>

class CUtilityCommandLineInfo {
public:
    // One parameter, with its leading "/" or "-" already stripped when isFlag.
    void ParseParam(std::string_view param, bool isFlag, bool isLast);
    bool m_bAutoStart = false;
};

// Walks argv[1..] as the platform's parser does and feeds each parameter to info.
void ParseCommandLine(int argc, const char* const* argv, CUtilityCommandLineInfo& info);
