#pragma once
// The channel from pppd's hooks (the connect script and ip-up, zr5ka-ppp-hook) to the dialer:
// datagrams to an abstract Unix socket whose name the dial passes to pppd. Only messages from
// root or from the dialer's own user are taken.
#include <string>
#include <string_view>

#include "platform/UniqueFd.h"

namespace platform {

struct PppNotification {
    enum class Kind { State, Chat, Interface };
    Kind kind = Kind::State;
    int value = 0;          // the state, or chat's exit status
    std::string interface;  // Kind::Interface
};

// "state 2", "chat 4", "ifname ppp0". False for anything else.
bool ParsePppNotification(std::string_view message, PppNotification& out);
// A notification name is 32 lower-case hex digits.
bool IsNotifyName(std::string_view name);

class PppNotifyChannel {
public:
    PppNotifyChannel() = default;
    ~PppNotifyChannel();
    PppNotifyChannel(const PppNotifyChannel&) = delete;
    PppNotifyChannel& operator=(const PppNotifyChannel&) = delete;

    bool Open();  // binds a fresh random name; false when no socket could be made
    const std::string& Name() const { return name_; }
    int fd() const { return fd_.get(); }
    // One waiting message (non-blocking); false when none or it was not acceptable.
    bool Receive(PppNotification& out, bool& more);

private:
    UniqueFd fd_;
    std::string name_;
};

// Sends one message; false when nobody listens.
bool SendPppNotification(std::string_view name, std::string_view message);

}  // namespace platform
