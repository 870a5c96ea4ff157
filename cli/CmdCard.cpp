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

struct CardArgs {
    std::string port;
    std::vector<std::string> words;  // the command's own arguments
    std::vector<std::string> codes;  // PIN, PUK, new PIN: read from standard input
};

using CardAction = int (*)(CCardModem& modem, const CardArgs& args);

struct CardCliCommand {
    const char* name;
    const char* usage;
    int minWords, maxWords;
    int codes;            // codes to read from standard input (enter-pin: 1 or 2)
    bool stateIsSuccess;  // a state code (0x2001-0x2007, 0x3000/0x3001) is a successful read
    CardAction action;
};

// A code line; blanks typed after the code do not count.
bool ReadCodeLine(const char* prompt, std::string& line) {
    const bool got = ReadHiddenLine(prompt, line);
    line.resize(platform::TrimEnd(line, " ").size());
    return got;
}

// Codes come one a line on standard input, never on the command line (where every user of the
// machine could read them). prompts[i] names code i; codes past `wanted` are optional.
bool ReadCodes(const std::vector<const char*>& prompts, int wanted,
               std::vector<std::string>& codes) {
    for (std::size_t i = 0; i < prompts.size(); ++i) {
        std::string line;
        if (!ReadCodeLine(prompts[i], line) || line.empty()) break;
        codes.push_back(line);
    }
    if (static_cast<int>(codes.size()) < wanted) return false;
    for (const auto& c : codes)
        if (!IsValidCode(c)) return false;
    return true;
}

const char* SimStateName(int result) {
    switch (result) {
        case cardlink::kSimBusy:
            return "busy";
        case cardlink::kSimReady:
            return "ready";
        case cardlink::kSimPinRequired:
            return "pin";
        case cardlink::kSimPukRequired:
            return "puk";
        case cardlink::kSimFailure:
            return "failure";
        case cardlink::kSimWrong:
            return "wrong";
        case cardlink::kSimNotInserted:
            return "absent";
        default:
            return nullptr;
    }
}

int DoNothing(CCardModem&, const CardArgs&) {
    return 0;
}

int Identity(CCardModem& modem, const CardArgs&) {
    std::string maker, model;
    int result = modem.GetIdentity0(maker);
    if (result == 0) std::printf("manufacturer=%s\n", maker.c_str());
    if (result == 0) result = modem.GetIdentity1(model);
    if (result == 0) std::printf("model=%s\n", model.c_str());
    return result;
}

int PinStatus(CCardModem& modem, const CardArgs&) {
    const int result = modem.GetPinStatus();
    if (const char* name = SimStateName(result)) std::printf("state=%s\n", name);
    return result;
}

int Retries(CCardModem& modem, const CardArgs&) {
    int count = 0;
    const int result = modem.GetPinRetryCount(count);
    if (result == 0) std::printf("retries=%d\n", count);
    return result;
}

int EnterPin(CCardModem& modem, const CardArgs& args) {
    if (args.codes.size() == 2) return modem.EnterPin(args.codes[0], &args.codes[1]);
    return modem.EnterPin(args.codes[0]);
}

int LockState(CCardModem& modem, const CardArgs&) {
    const int result = modem.GetPinLockState();
    if (result == cardlink::kPinLockOn) std::printf("lock=on\n");
    if (result == cardlink::kPinLockOff) std::printf("lock=off\n");
    return result;
}

int SetLock(CCardModem& modem, const CardArgs& args) {
    return modem.SetPinLock(args.words[0] == "on" ? 1 : 0, args.codes[0]);
}

int ChangePin(CCardModem& modem, const CardArgs& args) {
    return modem.ChangePin(args.codes[0], args.codes[1]);
}

int Signal(CCardModem& modem, const CardArgs&) {
    int level = 0;
    const int result = modem.GetSignalLevel(level);
    if (result == 0) std::printf("level=%d\n", level);
    return result;
}

int Number(CCardModem& modem, const CardArgs&) {
    std::string number;
    int type = 0;
    const int result = modem.GetPhoneNumber(number, type);
    if (result == 0) std::printf("number=%s\ntype=%d\n", number.c_str(), type);
    return result;
}

int Version(CCardModem& modem, const CardArgs&) {
    std::string version;
    const int result = modem.GetSoftwareVersion(version);
    if (result == 0) std::printf("version=%s\n", version.c_str());
    return result;
}

int Contexts(CCardModem& modem, const CardArgs&) {
    std::array<std::string, cardlink::kContextSlots> slots;
    const int result = modem.ReadContextList(slots);
    if (result == 0)
        for (int i = 0; i < cardlink::kContextSlots; ++i)
            std::printf("slot%d=%s\n", i, slots[i].c_str());
    return result;
}

int WriteContext(CCardModem& modem, const CardArgs& args) {
    const int id = std::stoi(args.words[0]);
    if (args.words.size() == 2) return modem.WriteContext(id, &args.words[1]);
    return modem.WriteContext(id);
}

int ClearContexts(CCardModem& modem, const CardArgs&) {
    return modem.WriteContext(0);
}

const CardCliCommand kCardCommands[] = {
    {"init", "[--port PATH]  open the card and prepare it (echo off, numeric errors)", 0, 0, 0,
     false, DoNothing},
    {"identity", "[--port PATH]  manufacturer= and model=", 0, 0, 0, false, Identity},
    {"pin-status", "[--port PATH]  state= (ready, pin, puk, busy, failure, wrong, absent)", 0, 0, 0,
     true, PinStatus},
    {"retries", "[--port PATH]  retries= left for the code the card expects", 0, 0, 0, false,
     Retries},
    {"enter-pin", "[--port PATH]  stdin: PIN, or PUK and new PIN (one a line)", 0, 0, 1, false,
     EnterPin},
    {"lock-state", "[--port PATH]  lock=on|off", 0, 0, 0, true, LockState},
    {"set-lock", "[--port PATH] on|off  stdin: PIN", 1, 1, 1, false, SetLock},
    {"change-pin", "[--port PATH]  stdin: old PIN, new PIN (one a line)", 0, 0, 2, false,
     ChangePin},
    {"signal", "[--port PATH]  level=", 0, 0, 0, false, Signal},
    {"number", "[--port PATH]  number= and type=", 0, 0, 0, false, Number},
    {"version", "[--port PATH]  version=", 0, 0, 0, false, Version},
    {"contexts", "[--port PATH]  slot0= ... slot9=", 0, 0, 0, false, Contexts},
    {"write-context", "[--port PATH] N [APN]  define context N (undefine without APN)", 1, 2, 0,
     false, WriteContext},
    {"clear-contexts", "[--port PATH]  undefine every context", 0, 0, 0, false, ClearContexts},
};

bool IsStateCode(int result) {
    return (result >= cardlink::kSimBusy && result <= cardlink::kSimNotInserted) ||
           result == cardlink::kPinLockOff || result == cardlink::kPinLockOn;
}

bool ValidWords(const CardCliCommand& command, const CardArgs& args) {
    const int n = static_cast<int>(args.words.size());
    if (n < command.minWords || n > command.maxWords) return false;
    if (command.action == SetLock) return args.words[0] == "on" || args.words[0] == "off";
    if (command.action == WriteContext) {
        const std::string& id = args.words[0];
        if (id.empty() || id.size() > 2 || id.find_first_not_of("0123456789") != std::string::npos)
            return false;
        return std::stoi(id) >= 1 && std::stoi(id) <= cardlink::kContextSlots;
    }
    return true;
}

int PrintResult(int result) {
    std::printf("result=0x%04X\n", static_cast<unsigned>(result));
    return result;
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
        PrintResult(cardlink::kSerialOpenFailed);
        return 1;
    }

    CCardModem modem;
    int result = modem.OpenPort(port);
    if (result != 0) {
        std::fprintf(stderr, "zr5ka-cli %s: cannot open %s\n", command.name, port.c_str());
        PrintResult(result);
        return 1;
    }
    result = modem.InitModem();
    if (result == 0) result = modem.SetErrorMode(1);
    if (result == 0) result = command.action(modem, args);
    modem.ClosePort();
    PrintResult(result);
    return result == 0 || (command.stateIsSuccess && IsStateCode(result)) ? 0 : 1;
}

template <int Index>
int Handler(CliContext& ctx) {
    return RunCardCommand(kCardCommands[Index], ctx);
}

template <int... I>
std::vector<CliRegistration> RegisterAll(std::integer_sequence<int, I...>) {
    std::vector<CliRegistration> out;
    (out.emplace_back(
         CliCommand{kCardCommands[I].name, kCardCommands[I].usage, &Handler<I>, 30 + I}),
     ...);
    return out;
}

const auto registrations =
    RegisterAll(std::make_integer_sequence<int, static_cast<int>(std::size(kCardCommands))>{});

}  // namespace
