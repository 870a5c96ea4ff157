#pragma once
// The signal timeline chart without its window: the time axis of the chosen span, the readings
// and the connections on it as fractions of its width, so a drop shows beside the signal
// before it.
#include <string>
#include <vector>

#include "platform/base/AutomationDate.h"
#include "usage/SignalTimeline.h"

// A connection of the history on the time axis (its row's start and end).
struct ConnectionSpan {
    platform::LocalTime start;
    platform::LocalTime end;
    std::string entry;
};

// The spans the chart offers: 6 hours, 24 hours, 7 days, 31 days.
inline constexpr int kTimelineSpanHours[] = {6, 24, 24 * 7, 24 * kTimelineKeepDays};

struct TimelinePoint {
    double x = 0;  // 0 at the axis' start, 1 at now
    int level = 0;
    int registration = 4;
};
struct TimelineBar {
    double from = 0, to = 0;  // clipped to 0-1
};
struct TimelineChart {
    platform::LocalTime start, end;
    std::vector<TimelinePoint> points;  // in time order, only those on the axis
    std::vector<TimelineBar> connections;
    int topLevel = 3;  // the highest level shown: 3, or the highest reading above it
};

TimelineChart BuildTimelineChart(const std::vector<SignalReading>& readings,
                                 const std::vector<ConnectionSpan>& connections,
                                 platform::LocalTime now, int spanHours);

// The axis' labels: the time of each of `ticks` + 1 evenly spaced marks, "HH:MM" within a day's
// span, "M/D HH:MM" for longer ones.
std::vector<std::string> TimelineAxisLabels(const TimelineChart& chart, int ticks);
