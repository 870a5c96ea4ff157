#include "usage/TimelineChart.h"

#include <algorithm>

using platform::LocalTime;

namespace {

double Fraction(LocalTime t, const TimelineChart& c) {
    const double span = static_cast<double>((c.end - c.start).count());
    return span > 0 ? static_cast<double>((t - c.start).count()) / span : 0.0;
}

}  // namespace

TimelineChart BuildTimelineChart(const std::vector<SignalReading>& readings,
                                 const std::vector<ConnectionSpan>& connections, LocalTime now,
                                 int spanHours) {
    TimelineChart c;
    c.end = now;
    c.start = now - std::chrono::hours(std::clamp(spanHours, 1, 24 * kTimelineKeepDays));
    for (const SignalReading& r : readings) {
        if (r.time < c.start || r.time > c.end) continue;
        c.points.push_back({Fraction(r.time, c), r.level, r.registration});
        c.topLevel = std::max(c.topLevel, std::clamp(r.level, 0, 9));
    }
    for (const ConnectionSpan& s : connections) {
        if (s.end < c.start || s.start > c.end || s.end < s.start) continue;
        c.connections.push_back({std::clamp(Fraction(s.start, c), 0.0, 1.0),
                                 std::clamp(Fraction(s.end, c), 0.0, 1.0)});
    }
    return c;
}

std::vector<std::string> TimelineAxisLabels(const TimelineChart& c, int ticks) {
    std::vector<std::string> out;
    ticks = std::max(ticks, 1);
    const bool withDay = c.end - c.start > std::chrono::hours(24);
    for (int i = 0; i <= ticks; ++i) {
        const LocalTime t = c.start + (c.end - c.start) * i / ticks;
        std::string label = platform::FormatLocalTime(t, "%H:%M");
        if (withDay) {
            const std::string day = platform::FormatLocalTime(t, "%m/%d");
            label = std::to_string(std::stoi(day.substr(0, 2))) + "/" +
                    std::to_string(std::stoi(day.substr(3, 2))) + " " + label;
        }
        out.push_back(label);
    }
    return out;
}
