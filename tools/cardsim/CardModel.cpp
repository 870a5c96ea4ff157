#include "CardModel.h"

#include <cctype>

namespace cardsim {

// What one command leaves behind: its information lines and how it ended. Ok lets the rest of the
// line run, any other kind ends it. The number counts only for Cme, the final text only for Final.
struct CardModel::Outcome {
    enum Kind { Ok, Error, Cme, Final } kind = Ok;
    int cme = 0;
    std::string final;  // Final: "CONNECT", "NO CARRIER"
    std::vector<std::string> info;

    static Outcome Fail() { return {Error, 0, {}, {}}; }
    static Outcome CmeError(int n) { return {Cme, n, {}, {}}; }
    static Outcome Lines(std::vector<std::string> lines) { return {Ok, 0, {}, std::move(lines)}; }
};

namespace {

std::string Upper(std::string s) {
    // toupper is undefined for negative values, so a char with its top bit set goes through
    // unsigned char first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The texts of +CMEE=2 for the numbers this card reports.
const char* CmeText(int n) {
    switch (n) {
        case 3:
            return "operation not allowed";
        case 4:
            return "operation not supported";
        case 10:
            return "SIM not inserted";
        case 11:
            return "SIM PIN required";
        case 12:
            return "SIM PUK required";
        case 13:
            return "SIM failure";
        case 14:
            return "SIM busy";
        case 15:
            return "SIM wrong";
        case 16:
            return "incorrect password";
        default:
            return "unknown";
    }
}

// Takes plain decimal digits: no sign, no blank, no empty text. On failure value keeps what it
// had.
bool ParseInt(const std::string& text, int& value) {
    // Nine digits at most: 999999999 fits a 32-bit int, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// The end of an extended command: the first ';' outside quotes, or the end of the line.
std::size_t ExtendedEnd(const std::string& s, std::size_t from) {
    bool quoted = false;
    for (std::size_t i = from; i < s.size(); ++i) {
        // A ';' inside quotes belongs to the argument. With a quote left open, the rest of the
        // line is one command.
        if (s[i] == '"') quoted = !quoted;
        if (s[i] == ';' && !quoted) return i;
    }
    return s.size();
}

}  // namespace

// Yields at least one element, so callers may read index 0 unchecked: an empty string gives one
// empty argument, and "1," gives 1 and an empty one.
std::vector<std::string> SplitArguments(const std::string& args) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false;
    for (char c : args) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            out.push_back(current);
            current.clear();
        } else if (quoted || c != ' ') {
            // Blanks are kept inside quotes and dropped outside them.
            current += c;
        }
    }
    out.push_back(current);
    return out;
}

// Works on the quoted texts of a line that holds one of the three PIN commands:
// AT+CLCK="SC",0,"1234" becomes AT+CLCK="SC",0,"****".
std::string MaskSecrets(const std::string& line) {
    const std::string upper = Upper(line);
    if (upper.find("+CPIN=") == std::string::npos && upper.find("+CLCK=") == std::string::npos &&
        upper.find("+CPWD=") == std::string::npos)
        return line;
    std::string out;
    bool quoted = false;
    std::string inside;
    for (char c : line) {
        if (c != '"') {
            (quoted ? inside : out) += c;
            continue;
        }
        if (quoted) out += (Upper(inside) == "SC" ? inside : std::string("****"));
        out += c;
        inside.clear();
        quoted = !quoted;
    }
    // A quote left open hides what follows it too: AT+CPIN="12 is written as AT+CPIN="****.
    if (quoted) out += "****";
    return out;
}

bool IsValidPin(const std::string& pin) {
    if (pin.size() < 4 || pin.size() > 8) return false;
    for (char c : pin)
        if (c < '0' || c > '9') return false;
    return true;
}

CardModel::CardModel(CardConfig config, PersistentState state)
    : config_(std::move(config)), state_(std::move(state)) {}

void CardModel::PowerUp(Clock::time_point now) {
    echo_ = true;
    verbose_ = true;
    quiet_ = false;
    cmee_ = 0;
    now_ = now;
    // Until this moment SimGate answers 14.
    busyUntil_ = now + std::chrono::milliseconds(config_.busyMs);
    // A used-up counter wins over the lock: with pinLeft at 0 the card asks for the PUK even if
    // the lock is off.
    if (state_.pukLeft <= 0)
        pin_ = Pin::Failed;
    else if (state_.pinLeft <= 0)
        pin_ = Pin::NeedPuk;
    else
        pin_ = state_.lock ? Pin::NeedPin : Pin::Ready;
}

// Reading the flag clears it, so a caller that gets true has to save the state then.
bool CardModel::TakeStateChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

// The order decides which number is reported: the configured SIM setting, then busy, then the PIN
// state. With needReady false a SIM that waits for its PIN or PUK passes, which lets +CPIN and
// ##ERCN work on a locked one.
int CardModel::SimGate(bool needReady) const {
    switch (config_.sim) {
        case SimSetting::Absent:
            return 10;
        case SimSetting::Failure:
            return 13;
        case SimSetting::Wrong:
            return 15;
        case SimSetting::Ready:
            break;
    }
    // now_ is the time of the running command line. With busyMs at 2000, a command 1999 ms after
    // power-up gets 14 and one at 2000 ms passes.
    if (now_ < busyUntil_) return 14;
    if (pin_ == Pin::Failed) return 13;
    if (needReady && pin_ == Pin::NeedPin) return 11;
    if (needReady && pin_ == Pin::NeedPuk) return 12;
    return 0;
}

// Compares a PIN and books the try. On a match the caller sets the PIN state itself, since +CLCK
// and +CPWD come here with the SIM already ready.
bool CardModel::CheckPin(const std::string& code) {
    // Set before the comparison because both results write the counter, and a wrong try has to
    // outlast a power cycle.
    changed_ = true;
    if (code == state_.pin) {
        state_.pinLeft = kPinAttempts;
        return true;
    }
    // From 3, the third miss in a row reaches 0. That try is still answered with 16; commands that
    // need a ready SIM get 12 afterwards.
    if (--state_.pinLeft <= 0) {
        state_.pinLeft = 0;
        pin_ = Pin::NeedPuk;  // blocked after the last wrong try
    }
    return false;
}

// Uses the modes as they are after the line has run, so ATV0 is already answered in the numeric
// form, "0\r".
std::string CardModel::Format(const Outcome& outcome) const {
    std::string out;
    if (!outcome.info.empty()) {
        if (verbose_) out += "\r\n";
        for (const auto& line : outcome.info) out += line + "\r\n";
    }
    // Quiet mode drops the final result but still sends the information lines.
    if (quiet_) return out;
    std::string final;
    int numeric = 0;
    switch (outcome.kind) {
        case Outcome::Ok:
            final = "OK";
            break;
        case Outcome::Error:
            final = "ERROR", numeric = 4;
            break;
        case Outcome::Final:
            final = outcome.final;
            // In numeric form CONNECT is 1, and any other text from the dial handler is 3.
            numeric = outcome.final == "CONNECT" ? 1 : 3;
            break;
        case Outcome::Cme:
            // Mode 0 hides the number behind a plain ERROR. For 11, mode 1 gives "+CME ERROR: 11"
            // and mode 2 "+CME ERROR: SIM PIN required".
            if (cmee_ == 0) {
                final = "ERROR", numeric = 4;
            } else {
                // Not a final result code: the same text in either form.
                const std::string text =
                    "+CME ERROR: " +
                    (cmee_ == 2 ? std::string(CmeText(outcome.cme)) : std::to_string(outcome.cme));
                return out + (verbose_ ? "\r\n" + text + "\r\n" : text + "\r\n");
            }
            break;
    }
    if (verbose_) return out + "\r\n" + final + "\r\n";
    return out + std::to_string(numeric) + "\r";
}

std::string CardModel::Refusal() const {
    return Format(Outcome::CmeError(4));
}

// Commands run from left to right up to the first that is not Ok, and the lines gathered until
// then are still sent. AT alone runs nothing and ends in OK.
std::string CardModel::Execute(const std::string& line, Clock::time_point now) {
    now_ = now;
    if (line.size() < 2 || Upper(line.substr(0, 2)) != "AT") return "";
    Outcome total;
    std::size_t i = 2;
    while (i < line.size() && total.kind == Outcome::Ok) {
        const char c = line[i];
        Outcome step;
        if (c == ' ' || c == ';') {
            ++i;
            continue;
        } else if (c == '+' || c == '#' || c == '$') {
            // In AT+CMEE=1;+CPIN? this first takes +CMEE=1, and the next round starts behind the
            // ';'.
            const std::size_t end = ExtendedEnd(line, i);
            const std::string command = line.substr(i, end - i);
            const std::size_t opAt = command.find_first_of("=?");
            const std::string name = Upper(command.substr(0, opAt));
            // 'x' is the bare command, 't' the form "=?", and '=' and '?' stand for themselves.
            // "=?" is tested first, since its first character alone would read as a set.
            char op = 'x';
            std::string args;
            if (opAt != std::string::npos) {
                if (command.compare(opAt, 2, "=?") == 0) {
                    op = 't';
                } else {
                    op = command[opAt];
                    args = command.substr(opAt + 1);
                }
            }
            step = RunExtended(name, op, args);
            // Steps over the ';'. At the end of the line this is one past the size, which ends the
            // loop as well.
            i = end + 1;
        } else if (std::toupper(static_cast<unsigned char>(c)) == 'D') {
            // A dial takes the whole rest of the line, any ';' included.
            step = Dial(line.substr(i + 1));
            i = line.size();
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '&') {
            // A basic command is a letter and its digits: ATE0V1 runs E with 0, then V with 1.
            // Without digits the value is 0, so ATE turns the echo off.
            std::size_t j = i + 1;
            if (c == '&' && j < line.size()) ++j;  // &F, &C1, &D2 ...
            std::size_t k = j;
            while (k < line.size() && std::isdigit(static_cast<unsigned char>(line[k]))) ++k;
            int value = 0;
            if (k > j && !ParseInt(line.substr(j, k - j), value)) value = -1;
            // The & commands are accepted without effect.
            step = c == '&' ? Outcome{} : RunBasic(static_cast<char>(std::toupper(c)), value);
            i = k;
        } else {
            // The index stays where it is; the Error is what ends the loop.
            step = Outcome::Fail();
        }
        total.kind = step.kind;
        total.cme = step.cme;
        total.final = step.final;
        for (auto& l : step.info) total.info.push_back(std::move(l));
    }
    return Format(total);
}

CardModel::Outcome CardModel::RunBasic(char letter, int value) {
    switch (letter) {
        case 'E':
            echo_ = value != 0;
            return {};
        case 'Q':
            quiet_ = value != 0;
            return {};
        case 'V':
            verbose_ = value != 0;
            return {};
        case 'Z':
            // The same modes as after PowerUp, but the PIN state and the busy time are left alone.
            echo_ = true, verbose_ = true, quiet_ = false, cmee_ = 0;
            return {};
        case 'H':
        case 'X':
        case 'L':
        case 'M':
            return {};
        case 'I':
            if (value == 0) return Outcome::Lines({config_.manufacturer});
            if (value == 1) return Outcome::Lines({config_.model});
            if (value == 3) return Outcome::Lines({config_.version});
            return Outcome::Fail();
        default:
            return Outcome::Fail();
    }
}

CardModel::Outcome CardModel::Dial(const std::string& dialString) {
    // *99***n# dials packet data over context n.
    const std::string prefix = "*99***";
    int id = 0;
    // The prefix and the final '#' prove at least seven characters, so the length for substr
    // cannot go below zero: *99***12# has 9, and 9 - 6 - 1 leaves the two digits.
    if (dialString.compare(0, prefix.size(), prefix) != 0 || dialString.empty() ||
        dialString.back() != '#' ||
        !ParseInt(dialString.substr(prefix.size(), dialString.size() - prefix.size() - 1), id))
        return {Outcome::Final, 0, "NO CARRIER", {}};
    // Without a ready USIM there is no packet service: the network gives no carrier.
    const auto ctx = state_.contexts.find(id);
    // Calling an empty std::function throws, so a model without a dial handler is caught here.
    if (SimGate(true) != 0 || ctx == state_.contexts.end() || !dial_)
        return {Outcome::Final, 0, "NO CARRIER", {}};
    return {Outcome::Final, 0, dial_(id, ctx->second), {}};
}

CardModel::Outcome CardModel::RunExtended(const std::string& name, char op,
                                          const std::string& args) {
    const auto argv = SplitArguments(args);
    if (name == "+CMEE") {
        int mode = 0;
        if (op == '?') return Outcome::Lines({"+CMEE: " + std::to_string(cmee_)});
        if (op == 't') return Outcome::Lines({"+CMEE: (0-2)"});
        if (op != '=' || !ParseInt(argv[0], mode) || mode > 2) return Outcome::Fail();
        cmee_ = mode;
        return {};
    }
    if (name == "+CREG") return CmdCreg(op, argv);
    if (op != 'x' && op != 't' &&
        (name == "+CGMI" || name == "+GMI" || name == "+CGMM" || name == "+GMM" ||
         name == "+CGMR" || name == "+GMR" || name == "##EANT" || name == "+CNUM" ||
         name == "##ERCN"))
        return Outcome::Fail();
    if (op == 't' && name != "+CGDCONT" && name != "+CPIN" && name != "+CLCK") return {};
    if (name == "+CGMI" || name == "+GMI") return Outcome::Lines({config_.manufacturer});
    if (name == "+CGMM" || name == "+GMM") return Outcome::Lines({config_.model});
    if (name == "+CGMR" || name == "+GMR") return Outcome::Lines({config_.version});
    if (name == "##EANT") return Outcome::Lines({std::to_string(config_.signal)});
    if (name == "+CSQ")
        return Outcome::Lines({"+CSQ: " + std::to_string(config_.signal * 6) + ",99"});
    if (name == "+CNUM") {
        if (const int gate = SimGate(true)) return Outcome::CmeError(gate);
        if (!config_.number) return {};
        const std::string& n = *config_.number;
        const std::string name = config_.numberName ? "\"" + *config_.numberName + "\"" : "";
        return Outcome::Lines(
            {"+CNUM: " + name + ",\"" + n + "\"," + (n[0] == '+' ? "145" : "129")});
    }
    if (name == "##ERCN") {
        if (const int gate = SimGate(false)) return Outcome::CmeError(gate);
        return Outcome::Lines(
            {std::to_string(pin_ == Pin::NeedPuk ? state_.pukLeft : state_.pinLeft)});
    }
    if (name == "+CPIN") return CmdCpin(op, argv);
    if (name == "+CLCK") return CmdClck(op, argv);
    if (name == "+CPWD") return CmdCpwd(op, argv);
    if (name == "+CGDCONT") return CmdCgdcont(op, argv);
    return Outcome::Fail();
}

// Reads the PIN state or enters a code. What it expects follows that state: one argument while the
// PIN is due, the PUK and a new PIN once it is blocked.
CardModel::Outcome CardModel::CmdCpin(char op, const std::vector<std::string>& args) {
    if (op == 't') return {};
    if (const int gate = SimGate(false)) return Outcome::CmeError(gate);
    if (op == '?') {
        switch (pin_) {
            case Pin::Ready:
                return Outcome::Lines({"+CPIN: READY"});
            case Pin::NeedPin:
                return Outcome::Lines({"+CPIN: SIM PIN"});
            case Pin::NeedPuk:
                return Outcome::Lines({"+CPIN: SIM PUK"});
            // SimGate has already answered 13 for this state; the case completes the switch.
            case Pin::Failed:
                return Outcome::CmeError(13);
        }
    }
    if (op != '=' || args.size() > 2 || args[0].empty()) return Outcome::Fail();
    if (pin_ == Pin::Ready) return Outcome::CmeError(3);
    if (pin_ == Pin::NeedPin) {
        // Tested before CheckPin, so a wrong number of arguments costs no try.
        if (args.size() != 1) return Outcome::CmeError(3);
        if (!CheckPin(args[0])) return Outcome::CmeError(16);
        pin_ = Pin::Ready;
        return {};
    }
    // PUK expected: the PUK and the new PIN.
    if (args.size() != 2) return Outcome::CmeError(12);
    // Tested before the PUK, so a malformed new PIN costs none of its tries.
    if (!IsValidPin(args[1])) return Outcome::CmeError(3);
    changed_ = true;
    if (args[0] != state_.puk) {
        if (--state_.pukLeft <= 0) {
            state_.pukLeft = 0;
            pin_ = Pin::Failed;  // the USIM is lost after the last wrong PUK
        }
        return Outcome::CmeError(16);
    }
    // The SIM is open at once, but the lock stays as it was: if it is on, the next power-up asks
    // for this new PIN.
    state_.pin = args[1];
    state_.pinLeft = kPinAttempts;
    state_.pukLeft = kPukAttempts;
    pin_ = Pin::Ready;
    return {};
}

// Mode 2 reads the lock; 0 and 1 switch it and need the PIN as third argument. Even reading takes
// a ready SIM.
CardModel::Outcome CardModel::CmdClck(char op, const std::vector<std::string>& args) {
    if (op == 't') return Outcome::Lines({"+CLCK: (\"SC\")"});
    if (op != '=' || args.size() < 2) return Outcome::Fail();
    if (Upper(args[0]) != "SC") return Outcome::CmeError(4);
    int mode = 0;
    if (!ParseInt(args[1], mode) || mode > 2) return Outcome::Fail();
    if (const int gate = SimGate(true)) return Outcome::CmeError(gate);
    if (mode == 2) return Outcome::Lines({std::string("+CLCK: ") + (state_.lock ? "1" : "0")});
    if (args.size() != 3) return Outcome::Fail();
    if (!CheckPin(args[2])) return Outcome::CmeError(16);
    // The SIM stays ready now; the lock counts at the next PowerUp.
    state_.lock = mode == 1;
    return {};
}

// Takes the facility, the old PIN and the new one. CheckPin comes last, so a request refused for
// another reason uses up no try.
CardModel::Outcome CardModel::CmdCpwd(char op, const std::vector<std::string>& args) {
    if (op == 't') return Outcome::Lines({"+CPWD: (\"SC\",8)"});
    if (op != '=' || args.size() != 3) return Outcome::Fail();
    if (Upper(args[0]) != "SC") return Outcome::CmeError(4);
    if (const int gate = SimGate(true)) return Outcome::CmeError(gate);
    if (!state_.lock) return Outcome::CmeError(3);  // the PIN is off: nothing to change
    if (!IsValidPin(args[2])) return Outcome::CmeError(3);
    if (!CheckPin(args[1])) return Outcome::CmeError(16);
    // CheckPin has already raised changed_, so the new PIN gets saved too.
    state_.pin = args[2];
    return {};
}

// Does not ask SimGate, so contexts can be defined while the SIM is locked or absent; Dial checks
// the SIM itself.
CardModel::Outcome CardModel::CmdCgdcont(char op, const std::vector<std::string>& args) {
    if (op == 't') return Outcome::Lines({"+CGDCONT: (1-16),\"IP\",,,(0),(0)"});
    if (op == '?') {
        std::vector<std::string> lines;
        for (const auto& [id, apn] : state_.contexts)
            lines.push_back("+CGDCONT: " + std::to_string(id) + ",\"IP\",\"" + apn +
                            "\",\"0.0.0.0\",0,0");
        return Outcome::Lines(std::move(lines));
    }
    if (op != '=') return Outcome::Fail();
    if (args.size() == 1 && args[0].empty()) {
        // An empty list sets no flag, and a change not yet taken by the caller is kept.
        changed_ = changed_ || !state_.contexts.empty();
        state_.contexts.clear();
        return {};
    }
    int id = 0;
    if (!ParseInt(args[0], id) || id < 1 || id > kMaxContextId) return Outcome::CmeError(3);
    // AT+CGDCONT=3 removes context 3; if there is none, the answer is still OK.
    if (args.size() == 1) {
        if (state_.contexts.erase(id) > 0) changed_ = true;
        return {};
    }
    if (args.size() < 3 || args[2].size() > 100) return Outcome::CmeError(3);
    // An empty APN deletes as well: AT+CGDCONT=3,"IP","" leaves no context 3.
    if (args[2].empty()) {
        state_.contexts.erase(id);
    } else {
        state_.contexts[id] = args[2];
    }
    changed_ = true;
    return {};
}

// The network registration: AT+CREG? reads it, AT+CREG=n asks for reports of its changes.
CardModel::Outcome CardModel::CmdCreg(char op, const std::vector<std::string>& args) {
    if (op == 't') return Outcome::Lines({"+CREG: (0-2)"});
    if (op == '?') {
        std::string line = "+CREG: " + std::to_string(cregMode_) + "," +
                           std::to_string(config_.registration);
        if (cregMode_ == 2) line += ",\"00C3\",\"A1B2\"";
        return Outcome::Lines({line});
    }
    int mode = 0;
    if (op != '=' || args.empty() || !ParseInt(args[0], mode) || mode > 2) return Outcome::Fail();
    cregMode_ = mode;
    return {};
}

std::string CardModel::SetRegistration(int stat) {
    const bool changed = stat != config_.registration;
    config_.registration = stat;
    if (!changed || cregMode_ == 0) return {};
    std::string line = "+CREG: " + std::to_string(stat);
    if (cregMode_ == 2) line += ",\"00C3\",\"A1B2\"";
    return "\r\n" + line + "\r\n";
}

int RegistrationOfName(const std::string& name) {
    static const std::pair<const char*, int> kNames[] = {
        {"none", 0},   {"home", 1},    {"searching", 2},
        {"denied", 3}, {"unknown", 4}, {"roaming", 5},
    };
    for (const auto& [word, stat] : kNames)
        if (name == word) return stat;
    return -1;
}

}  // namespace cardsim
