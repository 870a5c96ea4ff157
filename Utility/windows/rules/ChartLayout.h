#pragma once
// Where the history chart's rows go, from the font's line height: the title, the legend, the
// axis titles, the plot and the period labels under it. A tick label is centred on its grid
// line, so the plot starts half a line below the axis titles' row plus a gap: the top tick
// label never runs into the titles.
#include <string>

struct ChartRows {
    int titleTop = 0;
    int legendTop = 0;
    int axisTitlesTop = 0;
    int plotTop = 0;
    int plotBottom = 0;  // the period labels (and the years below them) follow
};

inline constexpr int kChartRowGap = 4;

// areaTop/areaBottom: the drawing area; line: the font's line height; labelLines: the lines of
// period labels under the plot (2 where a year may stand below the day).
ChartRows LayOutChartRows(int areaTop, int areaBottom, int line, int labelLines);

// A tick label: a whole number with commas between thousands ("12,000"), a small fraction with
// one decimal ("2.5").
std::string ChartTickText(double value);
