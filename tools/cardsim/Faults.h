#pragma once
// Fault switches of the virtual card, for tests of how the utility copes with a bad card, and
// the bursts an answer goes out in under them.
#include <cstddef>
#include <string>
#include <vector>

namespace cardsim {

// Where the unsolicited line goes relative to each answer.
enum class UnsolicitedAt {
    Front,   // in front of the answer, in the same burst
    Inside,  // after the answer's first information line, in the same burst
    Alone,   // a burst of its own, kUnsolicitedGapMs before the answer
    After,   // a burst of its own, kUnsolicitedGapMs after the answer (between answers)
};

inline constexpr int kUnsolicitedGapMs = 30;
// After a stall the card works off the lines it got meanwhile one at a time, this far apart.
inline constexpr int kBacklogGapMs = 100;

// A fault of the command lines that contain a text, with its time.
struct LineFault {
    int ms = 0;
    std::string text;  // empty: off
};

struct Faults {
    std::vector<std::string> silent;  // command lines containing one of these get no answer
    int lateMs = 0;                   // every answer this much later
    int splitMs = 0;                  // answers split into two bursts with this gap
    int splitLinesMs = 0;             // every line of an answer a burst of its own, this far apart
    std::string unsolicited;          // a line sent with every answer
    UnsolicitedAt unsolicitedAt = UnsolicitedAt::Front;
    std::size_t garbageBytes = 0;  // noise bytes sent in front of every answer
    int closeAfter = 0;            // the port goes away after this many command lines
    int stallMs = 0;               // the first line containing stallText is answered this late,
    std::string stallText;         // and the lines that come meanwhile after it, in order
    // The first line containing the text is answered ms late, and the lines after it are
    // answered at their own time, before it: a card that answers out of order.
    LineFault overtaken;
    // Every line containing the text is answered ms late, in turn: a card checking a code.
    LineFault slow;
    // The answer to the first line containing the text is not sent while the port stays open:
    // it goes out ms after the port's next opening, to whoever opened it.
    LineFault owed;
    // Lines containing one of these are refused: "ERROR", or "+CME ERROR: 4" in error mode 1.
    std::vector<std::string> refused;
    // The port goes away when a line containing this comes, before any answer.
    std::string vanish;
};

// Applies one switch: "silent=TEXT", "late=MS", "split=MS", "split-lines=MS", "unsolicited=TEXT",
// "unsolicited-at=front|inside|alone|after", "garbage=N", "close-after=N", "stall=MS,TEXT",
// "overtaken=MS,TEXT", "slow=MS,TEXT", "owed=MS,TEXT", "refuse=TEXT", "vanish=TEXT", or "clear"
// (all off). False with a message for anything else.
bool ApplyFault(Faults& faults, const std::string& text, std::string& error);

inline constexpr const char* kFaultUsage =
    "silent=TEXT | late=MS | split=MS | split-lines=MS | unsolicited=TEXT | "
    "unsolicited-at=front|inside|alone|after | garbage=BYTES | close-after=N | stall=MS,TEXT | "
    "overtaken=MS,TEXT | slow=MS,TEXT | owed=MS,TEXT | refuse=TEXT | vanish=TEXT | clear";

// One burst of an answer and how long after the command line it goes out.
struct Burst {
    int delayMs;
    std::string bytes;
};

// The bursts of one answer under the faults (late, split, split-lines, unsolicited, garbage):
// noise goes in front, then the answer; delayMs is the card's own delay before answering.
std::vector<Burst> ShapeAnswer(const Faults& faults, const std::string& answer,
                               const std::string& noise, int delayMs);

}  // namespace cardsim
