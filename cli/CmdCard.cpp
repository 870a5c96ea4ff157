// zr5ka-cli card commands: each runs as the utility runs a card command (open the port,
// initialise, error mode 1, the command, close) and ends with "result=0xHHHH".
#include <cstdio>
#include <iostream>
#include <termios.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "HiddenLine.h"
#include "ResultNumbers.h"
#include "common/DataPaths.h"
#include "common/SettingsFile.h"
#include "cardlink/CCardModem.h"
#include "cardlink/CardPortDiscovery.h"
#include "platform/base/Trim.h"
#include "common/CodeRule.h"
#include <array>
#include <utility>

namespace {

using cardlink::CCardModem;

// Turns the rows of kCardCommands into commands of the program and runs them against the card's
// modem. During static initialisation each row is registered with its own Handler, which passes
// the row to RunCardCommand. That function sorts the arguments, checks the words, reads any codes,
// chooses the port, and only then opens the modem and calls the row's action. Because the checks
// come first, the actions index words and codes without testing their sizes. An action prints its
// values and returns the modem's code, which becomes the result line and decides the exit status.
struct CardArgs {
    std::string port;
    std::vector<std::string> words;  // the command's own arguments
    std::vector<std::string> codes;  // PIN, PUK, new PIN: read from standard input
};

// What a command came to: the number printed after "result=", and whether it succeeded (a
// state query succeeds with the state it read).
struct CardRun {
    int number;
    bool ok;
};

template <class T>
CardRun Report(const cardlink::CardOutcome<T>& outcome) {
    return {ResultNumber(outcome), outcome.has_value()};
}

using CardAction = CardRun (*)(CCardModem& modem, const CardArgs& args);

struct CardCliCommand {
    const char* name;
    const char* usage;
    int minWords, maxWords;
    int codes;  // codes to read from standard input (enter-pin: 1 or 2)
    CardAction action;
};

// A code line; blanks typed after the code do not count.
bool ReadCodeLine(const char* prompt, std::string& line) {
    const bool got = ReadHiddenLine(prompt, line);
    // Cuts the line to its length without trailing blanks, so "1234  " becomes "1234". A line of
    // blanks alone becomes empty, which ReadCodes takes as the end of the codes.
    line.resize(platform::TrimEnd(line, " ").size());
    return got;
}

// Codes come one a line on standard input, never on the command line (where every user of the
// machine could read them). prompts[i] names code i; codes past `wanted` are optional.
bool ReadCodes(const std::vector<const char*>& prompts, int wanted,
               std::vector<std::string>& codes) {
    for (std::size_t i = 0; i < prompts.size(); ++i) {
        std::string line;
        // End of input and an empty line both stop the reading without an error; the count below
        // decides whether that was enough. One code followed by an empty line satisfies enter-pin,
        // which wants 1, but not change-pin, which wants 2.
        if (!ReadCodeLine(prompts[i], line) || line.empty()) break;
        codes.push_back(line);
    }
    if (static_cast<int>(codes.size()) < wanted) return false;
    // Optional codes are checked too, so a malformed second code rejects the input even when one
    // code would have been enough.
    for (const auto& c : codes)
        if (!IsValidCode(c)) return false;
    return true;
}

const char* SimStateName(cardlink::SimState state) {
    using cardlink::SimState;
    switch (state) {
        case SimState::Busy:
            return "busy";
        case SimState::Ready:
            return "ready";
        case SimState::PinRequired:
            return "pin";
        case SimState::PukRequired:
            return "puk";
        case SimState::Failure:
            return "failure";
        case SimState::Wrong:
            return "wrong";
        case SimState::NotInserted:
            return "absent";
    }
    return "";
}

CardRun DoNothing(CCardModem&, const CardArgs&) {
    return {0, true};
}

CardRun Identity(CCardModem& modem, const CardArgs&) {
    const auto maker = modem.GetIdentity0();
    if (!maker) return Report(maker);
    std::printf("manufacturer=%s\n", maker.value().c_str());
    const auto model = modem.GetIdentity1();
    if (model) std::printf("model=%s\n", model.value().c_str());
    return Report(model);
}

CardRun PinStatus(CCardModem& modem, const CardArgs&) {
    const auto state = modem.GetPinStatus();
    if (state) std::printf("state=%s\n", SimStateName(state.value()));
    return Report(state);
}

CardRun Retries(CCardModem& modem, const CardArgs&) {
    const auto count = modem.GetPinRetryCount();
    if (count) std::printf("retries=%d\n", count.value());
    return Report(count);
}

CardRun EnterPin(CCardModem& modem, const CardArgs& args) {
    if (args.codes.size() == 2)
        return Report(modem.EnterPinConfirmed(args.codes[0], &args.codes[1]));
    return Report(modem.EnterPinConfirmed(args.codes[0]));
}

CardRun LockState(CCardModem& modem, const CardArgs&) {
    const auto lock = modem.GetPinLockState();
    if (lock) std::printf(lock.value() == cardlink::PinLock::On ? "lock=on\n" : "lock=off\n");
    return Report(lock);
}

CardRun SetLock(CCardModem& modem, const CardArgs& args) {
    return Report(modem.SetPinLockConfirmed(args.words[0] == "on" ? 1 : 0, args.codes[0]));
}

CardRun ChangePin(CCardModem& modem, const CardArgs& args) {
    return Report(modem.ChangePinSynchronised(args.codes[0], args.codes[1]));
}

CardRun Signal(CCardModem& modem, const CardArgs&) {
    const auto level = modem.GetSignalLevel();
    if (level) std::printf("level=%d\n", level.value());
    return Report(level);
}

CardRun Number(CCardModem& modem, const CardArgs&) {
    const auto number = modem.GetPhoneNumber();
    if (number)
        std::printf("number=%s\ntype=%d\n", number.value().number.c_str(), number.value().type);
    return Report(number);
}

CardRun Version(CCardModem& modem, const CardArgs&) {
    const auto version = modem.GetSoftwareVersion();
    if (version) std::printf("version=%s\n", version.value().c_str());
    return Report(version);
}

CardRun Contexts(CCardModem& modem, const CardArgs&) {
    const auto slots = modem.ReadContextList();
    if (slots)
        for (int i = 0; i < cardlink::kContextSlots; ++i)
            std::printf("slot%d=%s\n", i, slots.value()[i].c_str());
    return Report(slots);
}

CardRun WriteContext(CCardModem& modem, const CardArgs& args) {
    const int id = std::stoi(args.words[0]);
    if (args.words.size() == 2) return Report(modem.WriteContext(id, &args.words[1]));
    return Report(modem.WriteContext(id));
}

CardRun ClearContexts(CCardModem& modem, const CardArgs&) {
    return Report(modem.WriteContext(0));
}

const CardCliCommand kCardCommands[] = {
    {"init", "[--port PATH]  open the card and prepare it (echo off, numeric errors)", 0, 0, 0,
     DoNothing},
    {"identity", "[--port PATH]  manufacturer= and model=", 0, 0, 0, Identity},
    {"pin-status", "[--port PATH]  state= (ready, pin, puk, busy, failure, wrong, absent)", 0, 0, 0,
     PinStatus},
    {"retries", "[--port PATH]  retries= left for the code the card expects", 0, 0, 0, Retries},
    {"enter-pin", "[--port PATH]  stdin: PIN, or PUK and new PIN (one a line)", 0, 0, 1, EnterPin},
    {"lock-state", "[--port PATH]  lock=on|off", 0, 0, 0, LockState},
    {"set-lock", "[--port PATH] on|off  stdin: PIN", 1, 1, 1, SetLock},
    {"change-pin", "[--port PATH]  stdin: old PIN, new PIN (one a line)", 0, 0, 2, ChangePin},
    {"signal", "[--port PATH]  level=", 0, 0, 0, Signal},
    {"number", "[--port PATH]  number= and type=", 0, 0, 0, Number},
    {"version", "[--port PATH]  version=", 0, 0, 0, Version},
    {"contexts", "[--port PATH]  slot0= ... slot9=", 0, 0, 0, Contexts},
    {"write-context", "[--port PATH] N [APN]  define context N (undefine without APN)", 1, 2, 0,
     WriteContext},
    {"clear-contexts", "[--port PATH]  undefine every context", 0, 0, 0, ClearContexts},
};

bool ValidWords(const CardCliCommand& command, const CardArgs& args) {
    const int n = static_cast<int>(args.words.size());
    if (n < command.minWords || n > command.maxWords) return false;
    if (command.action == SetLock) return args.words[0] == "on" || args.words[0] == "off";
    if (command.action == WriteContext) {
        const std::string& id = args.words[0];
        // The length is limited before stoi is called, so the number cannot overflow. "100" fails
        // on length, "-1" on its sign, and "0" on the range below, while "07" passes as 7.
        if (id.empty() || id.size() > 2 || id.find_first_not_of("0123456789") != std::string::npos)
            return false;
        return std::stoi(id) >= 1 && std::stoi(id) <= cardlink::kContextSlots;
    }
    return true;
}

void PrintResult(int number) {
    std::printf("result=0x%04X\n", static_cast<unsigned>(number));
}

int RunCardCommand(const CardCliCommand& command, CliContext& ctx) {
    CardArgs args;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == "--port" && i + 1 < ctx.args.size()) {
            args.port = ctx.args[++i];
        } else if (ctx.args[i].rfind("--", 0) == 0) {
            return CliUsageError(command.name);
        } else {
            args.words.push_back(ctx.args[i]);
        }
    }
    if (!ValidWords(command, args)) return CliUsageError(command.name);
    std::vector<const char*> prompts;
    if (command.action == EnterPin) prompts = {"PIN or PUK", "new PIN (after a PUK; else empty)"};
    if (command.action == SetLock) prompts = {"PIN"};
    if (command.action == ChangePin) prompts = {"old PIN", "new PIN"};
    if (command.codes > 0 && !ReadCodes(prompts, command.codes, args.codes)) {
        std::fprintf(stderr,
                     "zr5ka-cli %s: codes are 4 to 8 digits, one a line on standard input\n",
                     command.name);
        return 2;
    }

    const DataPaths paths = CurrentDataPaths();
    CUtilityConfig config;
    LoadUtilityConfig(paths.ini, config);
    const std::string port =
        cardlink::ChooseCardPort(args.port, LoadPortName(paths.ini), config.AcceptOtherModems != 0);
    if (port.empty()) {
        std::fprintf(stderr, "zr5ka-cli %s: no card port (give --port or set PortName)\n",
                     command.name);
        PrintResult(ResultNumber(cardlink::EngineResult::OpenFailed));
        return 1;
    }

    CCardModem modem;
    const cardlink::EngineResult opened = modem.OpenSynchronised(port);
    if (opened != cardlink::EngineResult::Ok) {
        std::fprintf(stderr, "zr5ka-cli %s: cannot open %s\n", command.name, port.c_str());
        PrintResult(ResultNumber(opened));
        return 1;
    }
    CardRun run = Report(modem.InitModem());
    if (run.ok) run = Report(modem.SetErrorMode(1));
    if (run.ok) run = command.action(modem, args);
    (void)modem.ClosePort();  // the command's answer stands; the port is closed either way
    PrintResult(run.number);
    return run.ok ? 0 : 1;
}

// CliHandler is a plain function pointer and can carry no data, so the row index is a template
// argument and each row gets a function of its own.
template <int Index>
int Handler(CliContext& ctx) {
    return RunCardCommand(kCardCommands[Index], ctx);
}

template <int... I>
std::vector<CliRegistration> RegisterAll(std::integer_sequence<int, I...>) {
    std::vector<CliRegistration> out;
    (out.emplace_back(
         CliCommand{kCardCommands[I].name, kCardCommands[I].usage, &Handler<I>, 30 + I,
                    CliGroup::Card}),
     ...);
    return out;
}

// Initialised before main() runs, which is how the commands are already known when main() looks
// one up.
const auto registrations =
    RegisterAll(std::make_integer_sequence<int, static_cast<int>(std::size(kCardCommands))>{});

}  // namespace
