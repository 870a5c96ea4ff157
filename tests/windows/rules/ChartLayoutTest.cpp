// The history chart's rows and tick labels.
#include <gtest/gtest.h>

#include "windows/rules/ChartLayout.h"

namespace {

// Every font size the chart may meet: the top tick label, centred on the plot's top, starts
// below the axis titles' row, and each row starts after the one above it has ended.
TEST(ChartLayout, TheTopTickLabelNeverMeetsTheAxisTitles) {
    for (int line = 6; line <= 48; ++line) {
        const ChartRows rows = LayOutChartRows(6, 600, line, 2);
        const int topLabelTop = rows.plotTop - (line + 1) / 2;
        EXPECT_GE(topLabelTop, rows.axisTitlesTop + line + 1) << "line height " << line;
        EXPECT_GE(rows.legendTop, rows.titleTop + line) << "line height " << line;
        EXPECT_GE(rows.axisTitlesTop, rows.legendTop + line) << "line height " << line;
        // The period labels (and the years below them) fit under the plot.
        EXPECT_LE(rows.plotBottom + 2 * line, 600) << "line height " << line;
    }
}

TEST(ChartLayout, TickLabelsSeparateThousandsAsTheOtherYenFigures) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},          {2.5, "2.5"},         {0.5, "0.5"},   {10, "10"},
        {999, "999"},      {1000, "1,000"},      {12000, "12,000"},
        {1250000, "1,250,000"},                  {-3, "0"},      {1.0 / 0.0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(ChartTickText(c.value), c.text) << c.value;
}

}  // namespace
