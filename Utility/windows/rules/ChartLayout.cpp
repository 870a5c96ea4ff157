#include "windows/rules/ChartLayout.h"

#include <cmath>
#include <cstdio>

#include "common/Format.h"

ChartRows LayOutChartRows(int areaTop, int areaBottom, int line, int labelLines) {
    ChartRows rows;
    rows.titleTop = areaTop;
    rows.legendTop = rows.titleTop + line + kChartRowGap;
    rows.axisTitlesTop = rows.legendTop + line + 2;
    // The top tick label reaches half a line above the plot's top (rounded up).
    rows.plotTop = rows.axisTitlesTop + line + kChartRowGap + (line + 1) / 2;
    rows.plotBottom = areaBottom - labelLines * line - kChartRowGap;
    return rows;
}

std::string ChartTickText(double value) {
    if (!std::isfinite(value) || value < 0) return "0";
    if (value < 10 && value != std::floor(value)) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", value);
        return text;
    }
    std::string out;
    FormatByteCount64(out, static_cast<std::uint64_t>(std::llround(value)), false, false);
    return out;
}
