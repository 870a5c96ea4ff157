#pragma once
// What each card command takes from the card's answer: pure functions from the raw bytes of one
// pass to the command's value or a CardError. The command table (CardCommands.cpp) gives each
// row its parser and the prefixes of its information lines; the engine (CCardModem) only sends,
// collects and repeats passes.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "cardlink/CardError.h"

namespace cardlink {

// The prefixes an answer's information lines begin with, as a row of the table gives them.
using InfoPrefixes = std::span<const std::string_view>;

// The USIM's state, as "+CPIN?" reports it (a few states come as "+CME ERROR: n").
enum class SimState { Ready, PinRequired, PukRequired, Busy, Failure, Wrong, NotInserted };
inline constexpr std::array kAllSimStates = {
    SimState::Ready,   SimState::PinRequired, SimState::PukRequired, SimState::Busy,
    SimState::Failure, SimState::Wrong,       SimState::NotInserted,
};

// The mobile-equipment error a command meets in this state (27.007: "SIM PIN required" ...);
// Unknown for Ready.
MobileEquipmentError SimStateError(SimState state);

// Whether the card asks for the PIN at power-up.
enum class PinLock { Off, On };
inline constexpr std::array kAllPinLocks = {PinLock::Off, PinLock::On};

// The USIM's own number: empty with type 0 when none is stored.
struct PhoneNumber {
    std::string number;
    int type = 0;  // the number's type of address (129 national, 145 international)
    friend bool operator==(const PhoneNumber&, const PhoneNumber&) = default;
};

inline constexpr int kContextSlots = 10;
using ContextSlots = std::array<std::string, kContextSlots>;

// The parsers. When only "OK" came where information was expected, they give OnlyOk: the engine
// then runs another pass while the row allows, and after the last one the row says what it means.

// Final result only.
CardStatus ParsePlainAnswer(std::string_view raw, InfoPrefixes prefixes);
// A PIN, PUK or lock operation: "+CME ERROR: n" is a mobile-equipment error.
CardStatus ParseCodeAnswer(std::string_view raw, InfoPrefixes prefixes);
// The information line's first digit (0 when it is no digit).
CardOutcome<int> ParseSignalLevel(std::string_view raw, InfoPrefixes prefixes);
// The first information line itself.
CardOutcome<std::string> ParseTextLine(std::string_view raw, InfoPrefixes prefixes);
// The information line's leading digits (0 when there are none).
CardOutcome<int> ParseRetryCount(std::string_view raw, InfoPrefixes prefixes);
// "<prefix>"number",type" with the name empty (each prefix is one way of writing "no name").
CardOutcome<PhoneNumber> ParsePhoneNumber(std::string_view raw, InfoPrefixes prefixes);
// "<prefix>READY", "<prefix>SIM PIN", "<prefix>SIM PUK", or the SIM's "+CME ERROR: n" states.
CardOutcome<SimState> ParseSimState(std::string_view raw, InfoPrefixes prefixes);
// "<prefix>0" or "<prefix>1".
CardOutcome<PinLock> ParsePinLock(std::string_view raw, InfoPrefixes prefixes);
// The context table (ParseContextList) of an answer that ended in OK; "ERROR" or "+CME ERROR: n"
// is the read's failure, never a table without contexts.
CardOutcome<ContextSlots> ParseContextAnswer(std::string_view raw, InfoPrefixes prefixes);

inline constexpr std::string_view kContextPrefix = "+CGDCONT: ";

// The network registration, as "+CREG?" reports it: its numbers are 27.007's <stat>.
enum class Registration {
    NotRegistered = 0,  // not registered, not searching (圏外)
    Home = 1,
    Searching = 2,
    Denied = 3,
    Unknown = 4,  // also any answer of a form not known here: never taken for home
    Roaming = 5,
};
inline constexpr std::array kAllRegistrations = {
    Registration::NotRegistered, Registration::Home,    Registration::Searching,
    Registration::Denied,        Registration::Unknown, Registration::Roaming,
};
// "<prefix>n,stat[,...]" (the read command's answer) or "<prefix>stat[,...]" (the unsolicited
// report). A line of another form, or a <stat> outside 0-5, is Unknown; "+CME ERROR: n" an
// equipment error.
CardOutcome<Registration> ParseRegistration(std::string_view raw, InfoPrefixes prefixes);

// The context table of a "+CGDCONT?" answer (raw, unparsed): ids 1-10, quotes removed, later
// duplicates (without regard to case) emptied. Lines with an id outside 1-10 or without an APN
// field are skipped.
ContextSlots ParseContextList(std::string_view raw, std::string_view prefix = kContextPrefix);

}  // namespace cardlink
