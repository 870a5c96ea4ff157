#pragma once
// What each card command takes from the card's answer: pure functions over the raw bytes of one
// pass. The command runner (CCardModem) only sends, collects and repeats passes.
#include <array>
#include <string>

namespace cardlink {

enum class AnswerKind {
    Plain,        // final result only
    Code,         // a PIN, PUK or lock operation: "+CME ERROR: n" gives 0x4000 + n
    SignalLevel,  // information line: its first digit
    Text,         // information line: the line itself
    RetryCount,   // information line: its leading digits
    PhoneNumber,  // "+CNUM: ,"number",type"
    PinStatus,    // "+CPIN: ..." or a SIM "+CME ERROR: "
    LockState,    // "+CLCK: 0|1"
    ContextList,  // "+CGDCONT: " lines, not parsed for the final result
};

inline constexpr int kContextSlots = 10;

// Everything a command can read; each kind writes only its own fields, and only on success.
struct CardAnswer {
    std::string text;  // Text: the line; PhoneNumber: the number
    int value = 0;     // SignalLevel, RetryCount: the value; PhoneNumber: the type
    std::array<std::string, kContextSlots> slots;  // ContextList
};

struct PassOutcome {
    int code;     // the command's result after this pass
    bool onlyOk;  // the card answered only "OK": another pass may bring the information
};

// Interprets one pass's raw response. When onlyOk is set and passes remain, the caller repeats;
// after the last pass the code stands (5 for the information queries, 4 for the state queries).
PassOutcome InterpretAnswer(AnswerKind kind, std::string raw, CardAnswer& answer);

// The context table of a "+CGDCONT?" answer (raw, unparsed): ids 1-10, quotes removed, later
// duplicates (without regard to case) emptied. Lines with an id outside 1-10 or without an APN
// field are skipped.
std::array<std::string, kContextSlots> ParseContextList(const std::string& raw);

}  // namespace cardlink
