#pragma once
// The channel from pppd's hooks (the connect script and ip-up, zr5ka-ppp-hook) to the dialer:
// datagrams to an abstract Unix socket whose name the dial passes to pppd. That name is public
// (it is on pppd's command line), so a message is taken only from the process tree of the pppd
// this dialer started: the sender's process id, from the socket's credentials, walked up its
// parents. The sender waits for the dialer's acknowledgement, so it is still there to be
// looked at.
#include <string>
#include <string_view>

#include "platform/base/UniqueFd.h"
#include "platform/ppp/RasTypes.h"

namespace platform {

struct PppNotification {
    enum class Kind { State, Chat, Interface };
    Kind kind = Kind::State;
    int value = 0;          // the state, or chat's exit status
    std::string interface;  // Kind::Interface
};

// The message that tells the dialer a dial has reached `step`: "state" and its number.
std::string PppStateMessage(DialStep step);
// "state 2", "chat 4", "ifname ppp0". False for anything else.
bool ParsePppNotification(std::string_view message, PppNotification& out);
// A notification name is 32 lower-case hex digits.
bool IsNotifyName(std::string_view name);
// The parent process id in a /proc/<pid>/stat line; -1 when the line is not of that form.
int ParentFromStat(std::string_view statLine);
// True when pid is ancestor or one of its descendants, by /proc.
bool IsInProcessTree(int pid, int ancestor);

class PppNotifyChannel {
public:
    PppNotifyChannel() = default;
    ~PppNotifyChannel();
    PppNotifyChannel(const PppNotifyChannel&) = delete;
    PppNotifyChannel& operator=(const PppNotifyChannel&) = delete;

    bool Open();  // binds a fresh random name; false when no socket could be made
    const std::string& Name() const { return name_; }
    int fd() const { return fd_.get(); }
    // The pppd whose process tree may send; until it is set nothing is taken.
    void TrustProcessTree(int pid) { trusted_ = pid; }
    // One waiting message (non-blocking), acknowledged to its sender when it is taken; false
    // when none or it was not acceptable. A message from outside the tree is said once on
    // standard error.
    bool Receive(PppNotification& out, bool& more);

private:
    UniqueFd fd_;
    int trusted_ = 0;
    bool forgerySaid_ = false;
    std::string name_;
};

// Sends one message and waits (at most waitMs) for its acknowledgement; false when nobody
// listens or nobody took it.
bool SendPppNotification(std::string_view name, std::string_view message, int waitMs = 2000);

}  // namespace platform
