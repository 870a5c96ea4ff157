#include "windows/rules/VersionText.h"

#include <cstdio>

std::string FormatUtilityVersion(std::string_view dotted) {
    int parts[2] = {0, 0};
    std::size_t i = 0;
    for (int& part : parts) {
        while (i < dotted.size() && dotted[i] >= '0' && dotted[i] <= '9' && part < 100000)
            part = part * 10 + (dotted[i++] - '0');
        while (i < dotted.size() && dotted[i] != '.') ++i;
        if (i < dotted.size()) ++i;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", parts[0], parts[1]);
    return text;
}
