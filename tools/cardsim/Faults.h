#pragma once
// Fault switches of the virtual card, for tests of how the utility copes with a bad card.
#include <cstddef>
#include <string>
#include <vector>

namespace cardsim {

struct Faults {
    std::vector<std::string> silent;  // command lines containing one of these get no answer
    int lateMs = 0;                   // every answer this much later
    int splitMs = 0;                  // answers split into two bursts with this gap
    std::string unsolicited;          // a line sent in front of every answer
    std::size_t garbageBytes = 0;     // noise bytes sent in front of every answer
    int closeAfter = 0;               // the port goes away after this many command lines
};

// Applies one switch: "silent=TEXT", "late=MS", "split=MS", "unsolicited=TEXT", "garbage=N",
// "close-after=N", or "clear" (all off). False with a message for anything else.
bool ApplyFault(Faults& faults, const std::string& text, std::string& error);

inline constexpr const char* kFaultUsage =
    "silent=TEXT | late=MS | split=MS | unsolicited=TEXT | garbage=BYTES | close-after=N | clear";

}  // namespace cardsim
