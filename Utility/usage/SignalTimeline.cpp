#include "usage/SignalTimeline.h"

bool IsReadingDue(std::optional<platform::LocalTime> lastKept, platform::LocalTime now) {
    return !lastKept || now < *lastKept || now - *lastKept >= kTimelineEvery;
}

platform::LocalTime TimelinePruneBefore(platform::LocalTime now) {
    return now - std::chrono::days(kTimelineKeepDays);
}

bool IsStoredReadingValid(long long level, long long registration) {
    return level >= 0 && level <= 9 && registration >= 0 && registration <= 5;
}
