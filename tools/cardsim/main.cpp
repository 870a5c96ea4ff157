// zr5ka-cardsim: the virtual ZR5KA card on a pseudo-terminal (see --help).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include "CardSim.h"
#include "ControlChannel.h"
#include "Faults.h"
#include "SimExtension.h"
#include "cardlink/KnownModems.h"

namespace {

using namespace cardsim;

void PrintHelp() {
    std::printf(
        "usage: zr5ka-cardsim [OPTIONS]\n"
        "       zr5ka-cardsim --control LINK COMMAND [ARGS...]\n\n"
        "A virtual ZR5KA card on a pseudo-terminal; runs until killed. Prints port=PTY.\n\n"
        "  --link PATH              symbolic link to the port; control socket at PATH.ctl\n"
        "  --identity MAKER,MODEL   answers of ATI0 and ATI1 (VOLANTE,ZR5KA)\n"
        "  --sim ready|absent|wrong|failure\n"
        "  --busy-ms N              \"SIM busy\" for N ms after power-up (0)\n"
        "  --pin CODE --puk CODE    the USIM's codes (0000, 12345678)\n"
        "  --lock on|off            PIN check at power-on (off)\n"
        "  --context N=APN          a defined PDP context (repeatable)\n"
        "  --number NUMBER          own number (none)\n"
        "  --number-name TEXT       the name in front of it, in quotes (\"\" too; none)\n"
        "  --version TEXT           firmware version\n"
        "  --signal N               signal level 0-9 (3)\n"
        "  --registration STATE     home, roaming, searching, denied, none, unknown (home)\n"
        "  --state FILE             keep PIN, lock, counters and contexts across restarts\n"
        "  --log FILE               every command line received and answer sent (codes masked),\n"
        "                           and the port opened and closed by its user\n"
        "  --baud N                 pace answers as a line of N baud would (off)\n"
        "  --fault FAULT            %s (repeatable)\n"
        "  --exit-with-parent       end when the process that started it ends (tests)\n"
        "  --port-group GROUP       the port belongs to GROUP, mode 0660, as udev gives a card's\n"
        "  --ids CHOICE             hardware IDs announced: card, qualcomm3197, qualcomm3100,\n"
        "                           VVVV:PPPP (whole device) or VVVV:PPPP:NN (interface) (card)\n"
        "  --device-dir DIR         virtual device folder ($ZR5KA_DEVICE_DIR, else\n"
        "                           $XDG_RUNTIME_DIR/zr5ka/devices)\n"
        "  --no-announce            keep no device file\n\n"
        "Control commands: remove, insert, fault FAULT, send TEXT, status, quit",
        kFaultUsage);
    for (const auto& ext : SimExtensions())
        if (ext.usage && *ext.usage) std::printf(", %s", ext.usage);
    std::printf("\n");
}

// An unknown word returns false and leaves sim as it was.
bool ParseSim(const std::string& v, SimSetting& sim) {
    if (v == "ready")
        sim = SimSetting::Ready;
    else if (v == "absent")
        sim = SimSetting::Absent;
    else if (v == "wrong")
        sim = SimSetting::Wrong;
    else if (v == "failure")
        sim = SimSetting::Failure;
    else
        return false;
    return true;
}

bool ParseNumber(const std::string& v, int min, int max, int& out) {
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    // An empty string needs its own test, because strtol turns it into 0 with nothing left over. A
    // non-zero *end means trailing text, so "12x" is refused. Digits too long for a long are
    // clamped by strtol and then fail the range test. out is written only on success.
    if (v.empty() || *end || n < min || n > max) return false;
    out = static_cast<int>(n);
    return true;
}

// One option with its value; false when it is unknown or its value is bad.
bool ApplyOption(SimOptions& o, const std::string& name, const std::string& v) {
    int n = 0;
    std::string error;
    if (name == "--link")
        o.link = v;
    else if (name == "--identity") {
        // Splits at the first comma: "VOLANTE,ZR5KA" gives "VOLANTE" and "ZR5KA". Further commas
        // stay in the model, and either half may be empty.
        const std::size_t comma = v.find(',');
        if (comma == std::string::npos) return false;
        o.config.manufacturer = v.substr(0, comma);
        o.config.model = v.substr(comma + 1);
    } else if (name == "--sim")
        return ParseSim(v, o.config.sim);
    else if (name == "--busy-ms") {
        // The upper limit is one hour in milliseconds.
        if (!ParseNumber(v, 0, 3600000, o.config.busyMs)) return false;
    } else if (name == "--pin") {
        if (!IsValidPin(v)) return false;
        o.initial.pin = v;
    } else if (name == "--puk") {
        if (v.size() != 8 || !IsValidPin(v.substr(0, 8))) return false;
        o.initial.puk = v;
    } else if (name == "--lock") {
        if (v != "on" && v != "off") return false;
        o.initial.lock = v == "on";
    } else if (name == "--context") {
        const std::size_t eq = v.find('=');
        // For "1=internet" eq is 1, n becomes 1 and the APN is what follows. "1=" is refused
        // because nothing follows the '='. Giving the same number again replaces the earlier APN.
        if (eq == std::string::npos || !ParseNumber(v.substr(0, eq), 1, kMaxContextId, n) ||
            eq + 1 == v.size())
            return false;
        o.initial.contexts[n] = v.substr(eq + 1);
    } else if (name == "--number") {
        o.config.number = v;
    } else if (name == "--number-name") {
        // The name is shown between quotes, so it may not contain one itself.
        if (v.find('"') != std::string::npos) return false;
        o.config.numberName = v;
    } else if (name == "--version")
        o.config.version = v;
    else if (name == "--signal")
        return ParseNumber(v, 0, 9, o.config.signal);
    else if (name == "--state")
        o.stateFile = v;
    else if (name == "--log")
        o.logFile = v;
    else if (name == "--baud")
        return ParseNumber(v, 0, 4000000, o.baud);
    else if (name == "--fault") {
        // The specific reason is printed here; main then adds its general "bad option" message, so
        // a bad fault gives two lines.
        if (!ApplyFault(o.faults, v, error)) {
            std::fprintf(stderr, "zr5ka-cardsim: %s\n", error.c_str());
            return false;
        }
    } else
        return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    cardlink::RegisterKnownModems();
    // Client mode is recognised only as the first argument; it passes one command to a running
    // card and never builds one here.
    if (argc >= 2 && std::strcmp(argv[1], "--control") == 0) {
        if (argc < 4) {
            std::fprintf(stderr, "usage: zr5ka-cardsim --control LINK COMMAND [ARGS...]\n");
            return 2;
        }
        std::string command = argv[3];
        // The shell has already split the words, so they are joined again with single spaces:
        // send, AT, OK becomes "send AT OK". Wider spacing survives only inside one quoted
        // argument.
        for (int i = 4; i < argc; ++i) command += std::string(" ") + argv[i];
        return RunControlClient(argv[2], command);
    }
    SimOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            PrintHelp();
            return 0;
        }
        // Without a value this falls through to the general handling below, which reports it as a
        // bad option.
        if (name == "--port-group" && i + 1 < argc) {
            options.portGroup = argv[++i];
            continue;
        }
        if (name == "--exit-with-parent") {
            // A test that crashes must not leave its card running.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // The death signal covers only a parent that ends after the prctl call. One that ended
            // just before it would never trigger the signal, so adoption by process 1 is checked
            // afterwards; in the other order a parent could end unnoticed between the two.
            if (::getppid() == 1) return 0;  // it ended already
            continue;
        }
        int used = 0;
        // Extensions are asked before the built-in options, in registration order, and the first
        // non-zero answer settles it. An extension could therefore take over a built-in name
        // handled by ApplyOption.
        for (auto& ext : SimExtensions()) {
            if (!ext.parseOption) continue;
            used = ext.parseOption(argc, argv, i);
            if (used != 0) break;
        }
        // No message here: the extension that returned a negative number is expected to have
        // explained itself, as the "ppp" one does.
        if (used < 0) return 2;
        if (used > 0) {
            // The loop adds one more. With --ppp-user at i = 3 and its value at 4, used is 2, i
            // becomes 4 and the next round starts at 5.
            i += used - 1;
            continue;
        }
        // Options that reach this point all take a value, so a last argument standing alone is
        // refused before its name is even looked up.
        if (i + 1 >= argc || !ApplyOption(options, name, argv[i + 1])) {
            std::fprintf(stderr, "zr5ka-cardsim: bad option %s (see --help)\n", name.c_str());
            return 2;
        }
        // Steps over the value just used, or it would be read as the next option.
        ++i;
    }
    // The card is built only after the whole command line was accepted. Its options are moved in,
    // so they must not be read afterwards, and what Run returns becomes the exit status.
    CardSim sim(std::move(options));
    return sim.Run();
}
