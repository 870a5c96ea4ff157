// The virtual card's network registration: --registration home|roaming|searching|denied (also
// none, unknown) at the start, and `registration STATE` on the control channel while it runs,
// which sends "+CREG: stat" when the host asked for reports (AT+CREG=1 or 2).
#include <cstdio>
#include <optional>

#include "CardModel.h"
#include "SimExtension.h"

namespace cardsim {
namespace {

std::optional<int>& Initial() {
    static std::optional<int> stat;
    return stat;
}

SimExtensionRegistration registration({
    .name = "registration",
    .usage = "registration home|roaming|searching|denied|none|unknown",
    .parseOption = [](int argc, char** argv, int i) -> int {
        if (std::string(argv[i]) != "--registration") return 0;
        const int stat = i + 1 < argc ? RegistrationOfName(argv[i + 1]) : -1;
        if (stat < 0) {
            std::fprintf(stderr,
                         "zr5ka-cardsim: --registration takes home, roaming, searching, denied, "
                         "none or unknown\n");
            return -1;
        }
        Initial() = stat;
        return 2;
    },
    .start =
        [](SimServices& sim, std::string&) {
            if (Initial()) (void)sim.Model().SetRegistration(*Initial());  // no host yet
            return true;
        },
    .portUp = nullptr,
    .portDown = nullptr,
    .control =
        [](SimServices& sim, const std::string& line, std::string& reply) {
            const std::string verb = "registration";
            if (line.compare(0, verb.size(), verb) != 0 ||
                (line.size() > verb.size() && line[verb.size()] != ' '))
                return false;
            const std::string word = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
            const int stat = RegistrationOfName(word);
            if (stat < 0) {
                reply = "ERROR registration takes home, roaming, searching, denied, none or "
                        "unknown";
                return true;
            }
            const std::string report = sim.Model().SetRegistration(stat);
            if (!report.empty() && sim.Present()) sim.Send(report);
            reply = "OK registration=" + std::to_string(stat);
            return true;
        },
});

}  // namespace
}  // namespace cardsim
