#pragma once
// The virtual card's AT side: command lines in, answer bytes out, with the state of a real
// card (identity, USIM with PIN and PUK, PIN lock, PDP contexts). Pure: time comes in as a value.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cardsim {

using Clock = std::chrono::steady_clock;

enum class SimSetting { Ready, Absent, Wrong, Failure };

// What the card keeps across power cycles (--state).
struct PersistentState {
    std::string pin = "0000";
    std::string puk = "12345678";
    bool lock = false;
    int pinLeft = 3;
    int pukLeft = 10;
    std::map<int, std::string> contexts;  // id 1-16 -> APN
};

struct CardConfig {
    std::string manufacturer = "VOLANTE";
    std::string model = "ZR5KA";
    std::string version = "1.00.000";
    std::optional<std::string> number;
    // The name written in front of the number: none leaves the field empty ("+CNUM: ,"), a
    // name goes in quotes ("" as many cards write an empty one).
    std::optional<std::string> numberName;
    int signal = 3;
    SimSetting sim = SimSetting::Ready;
    int busyMs = 0;
    // The network registration "+CREG?" reports: 27.007's <stat> (1 home, 5 roaming, ...).
    int registration = 1;
};

// --registration and the control command: home, roaming, searching, denied, none (not
// registered), unknown; the <stat> number, or -1 for another word.
int RegistrationOfName(const std::string& name);

inline constexpr int kPinAttempts = 3;
inline constexpr int kPukAttempts = 10;
inline constexpr int kMaxContextId = 16;

class CardModel {
public:
    // ATD*99***n#: the final result ("CONNECT", "NO CARRIER") for a defined context n.
    using DialHandler = std::function<std::string(int contextId, const std::string& apn)>;

    CardModel(CardConfig config, PersistentState state);

    // Power-up (start, insert): echo on, verbose results, SIM busy for busyMs, PIN state from
    // the lock and the attempt counters.
    void PowerUp(Clock::time_point now);
    // Runs one command line (without its CR) and returns the answer bytes; "" for a line that
    // is not a command.
    std::string Execute(const std::string& line, Clock::time_point now);
    // The answer to a command the card refuses, in the error mode set: "ERROR", or
    // "+CME ERROR: 4" (operation not supported).
    std::string Refusal() const;

    bool Echo() const { return echo_; }
    // True once since the persistent state last changed.
    bool TakeStateChanged();
    const PersistentState& State() const { return state_; }
    CardConfig& Config() { return config_; }
    void SetDialHandler(DialHandler handler) { dial_ = std::move(handler); }
    // The registration changes (the control command): the unsolicited "+CREG: stat" to send
    // when the host asked for reports (AT+CREG=1 or 2) and the state changed, else "".
    std::string SetRegistration(int stat);

private:
    enum class Pin { Ready, NeedPin, NeedPuk, Failed };
    struct Outcome;

    Outcome RunBasic(char letter, int value);
    Outcome RunExtended(const std::string& name, char op, const std::string& args);
    Outcome Dial(const std::string& dialString);
    int SimGate(bool needReady) const;  // a "+CME ERROR: " number, 0 when the SIM may be used
    bool CheckPin(const std::string& code);
    std::string Format(const Outcome& outcome) const;

    Outcome CmdCpin(char op, const std::vector<std::string>& args);
    Outcome CmdClck(char op, const std::vector<std::string>& args);
    Outcome CmdCpwd(char op, const std::vector<std::string>& args);
    Outcome CmdCgdcont(char op, const std::vector<std::string>& args);
    Outcome CmdCreg(char op, const std::vector<std::string>& args);

    CardConfig config_;
    PersistentState state_;
    Pin pin_ = Pin::Ready;
    bool echo_ = true;
    bool verbose_ = true;
    bool quiet_ = false;
    int cmee_ = 0;
    int cregMode_ = 0;  // AT+CREG=n: 0 no reports, 1 "+CREG: stat", 2 with the location
    Clock::time_point busyUntil_{};
    Clock::time_point now_{};
    bool changed_ = false;
    DialHandler dial_;
};

// Splits "a,"b,c",3" into a, b,c and 3; quotes are removed.
std::vector<std::string> SplitArguments(const std::string& args);

// The line with the codes of PIN commands masked, for the log.
std::string MaskSecrets(const std::string& line);

// 4 to 8 decimal digits, as the card admits for a PIN.
bool IsValidPin(const std::string& pin);

}  // namespace cardsim
