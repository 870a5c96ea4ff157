// The virtual card's data calls: on ATD*99***n# with context n defined, CONNECT and a PPP peer
// (PppPeer) behind the line until the call ends; `hangup` on the control channel ends it from
// outside. Options --ppp-user, --ppp-password (the credentials the peer asks for) and --ppp-log.
#include <atomic>
#include <cstdio>
#include <cstring>

#include "PppPeer.h"
#include "SimExtension.h"

namespace cardsim {
namespace {

struct PeerState {
    PppPeer::Options options;
    PppPeer peer;
    bool startPending = false;  // CONNECT is on its way; the peer starts on the next tick
    bool inCall = false;
    std::atomic<bool> ended{false};  // set by the relay thread
};

PeerState& State() {
    static PeerState state;
    return state;
}

void EndCall(SimServices& sim) {
    PeerState& s = State();
    s.peer.Hangup();
    s.inCall = s.startPending = false;
    s.ended = false;
    sim.HandOverLine(false);  // back to command mode
}

SimExtensionRegistration registration({
    .name = "ppp",
    .usage = "hangup",
    .parseOption = [](int argc, char** argv, int i) -> int {
        PeerState& s = State();
        const std::string name = argv[i];
        std::string* target = name == "--ppp-user"       ? &s.options.user
                              : name == "--ppp-password" ? &s.options.password
                              : name == "--ppp-log"      ? &s.options.logPath
                                                         : nullptr;
        if (!target) return 0;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "zr5ka-cardsim: %s needs a value\n", argv[i]);
            return -1;
        }
        *target = argv[i + 1];
        return 2;
    },
    .start = nullptr,
    .portUp = nullptr,
    .portDown =
        [](SimServices& sim) {
            if (State().inCall || State().startPending) EndCall(sim);
        },
    .control =
        [](SimServices& sim, const std::string& line, std::string& reply) {
            if (line != "hangup") return false;
            PeerState& s = State();
            if (!s.inCall && !s.startPending) {
                reply = "ERROR no call";
                return true;
            }
            EndCall(sim);
            reply = "OK";
            return true;
        },
    .dial =
        [](SimServices& sim, int, const std::string&, std::string& result) {
            PeerState& s = State();
            std::string why;
            if (s.inCall || s.startPending || !PppPeer::Available(why)) {
                if (!why.empty())
                    std::fprintf(stderr, "zr5ka-cardsim: no data call: %s\n", why.c_str());
                result = "NO CARRIER";
                return true;
            }
            s.startPending = true;
            sim.HandOverLine(true);
            result = "CONNECT";
            return true;
        },
    .tick =
        [](SimServices& sim) {
            PeerState& s = State();
            if (s.startPending) {
                s.startPending = false;
                std::string error;
                if (!s.peer.Start(
                        sim.MasterFd(), s.options, [] { State().ended = true; }, error)) {
                    std::fprintf(stderr, "zr5ka-cardsim: PPP peer: %s\n", error.c_str());
                    sim.HandOverLine(false);
                    sim.Send("\r\nNO CARRIER\r\n");
                    return;
                }
                s.inCall = true;
            }
            // The call is over (the dialler hung up or the peer ended): command mode again.
            if (s.inCall && s.ended) {
                // Nobody hears NO CARRIER once the dialler has let go; a later user of the
                // port would read it as the answer to its first command.
                const bool diallerGone = s.peer.DiallerHungUp();
                EndCall(sim);
                if (!diallerGone) sim.Send("\r\nNO CARRIER\r\n");
            }
        },
});

}  // namespace
}  // namespace cardsim
