#include "usage/TimelineChart.h"

#include <gtest/gtest.h>

#include "HistoryTestUtil.h"

namespace {

using std::chrono::hours;
using std::chrono::minutes;

TEST(TimelineChart, ReadingsAndConnectionsOnOneAxis) {
    const platform::LocalTime now = TimeAt("2027/01/10 12:00:00");
    const std::vector<SignalReading> readings = {
        {now - hours(30), 3, 1},    // before the 24 hours: left out
        {now - hours(24), 3, 1},    // the axis' start
        {now - hours(6), 2, 5},     // a quarter from the end, roaming
        {now - minutes(90), 7, 1},  // above 3: the top follows it
        {now + hours(1), 1, 1},     // after now (a clock set back): left out
    };
    const std::vector<ConnectionSpan> connections = {
        {now - hours(26), now - hours(23), "clipped at the start"},
        {now - hours(12), now - hours(6), "half to three quarters"},
        {now - hours(40), now - hours(30), "before: left out"},
        {now - hours(2), now - hours(3), "ends before it starts: left out"},
    };
    const TimelineChart c = BuildTimelineChart(readings, connections, now, 24);
    EXPECT_EQ(TimeText(c.start), "2027/01/09 12:00:00");
    ASSERT_EQ(c.points.size(), 3u);
    EXPECT_DOUBLE_EQ(c.points[0].x, 0.0);
    EXPECT_DOUBLE_EQ(c.points[1].x, 0.75);
    EXPECT_EQ(c.points[1].registration, 5);
    EXPECT_DOUBLE_EQ(c.points[2].x, 22.5 / 24);
    EXPECT_EQ(c.topLevel, 7);
    ASSERT_EQ(c.connections.size(), 2u);
    EXPECT_DOUBLE_EQ(c.connections[0].from, 0.0);
    EXPECT_DOUBLE_EQ(c.connections[0].to, 1.0 / 24);
    EXPECT_DOUBLE_EQ(c.connections[1].from, 0.5);
    EXPECT_DOUBLE_EQ(c.connections[1].to, 0.75);
    EXPECT_EQ(TimelineAxisLabels(c, 4),
              (std::vector<std::string>{"12:00", "18:00", "00:00", "06:00", "12:00"}));
}

TEST(TimelineChart, LongSpansLabelTheDayAndSpansAreBounded) {
    const platform::LocalTime now = TimeAt("2027/01/10 12:00:00");
    TimelineChart c = BuildTimelineChart({}, {}, now, 24 * 7);
    EXPECT_EQ(TimelineAxisLabels(c, 1), (std::vector<std::string>{"1/3 12:00", "1/10 12:00"}));
    EXPECT_EQ(c.topLevel, 3);
    c = BuildTimelineChart({}, {}, now, 100000);  // held at 31 days
    EXPECT_EQ(TimeText(c.start), "2026/12/10 12:00:00");
    c = BuildTimelineChart({}, {}, now, -5);  // at least an hour
    EXPECT_EQ(TimeText(c.start), "2027/01/10 11:00:00");
}

}  // namespace
