#pragma once
// A dial's request and its pppd command line, as a pure function of the request. pppd gets every
// option as its own argument (no shell). Options that pppd takes from a user other than root
// only out of a privileged file (plugin, noauth, the scripts) are in the peers file named with
// `call`; the password is never an argument: it comes over a pipe (passwordfd).
#include <string>
#include <string_view>
#include <vector>

#include "platform/ppp/RasResults.h"

namespace platform {

struct PppDialRequest {
    std::string port;          // the modem's device node, "/dev/ttyUSB0"
    std::string phoneNumber;   // the dial string, "*99***1#"
    std::string userName;      // empty: no user option
    bool hasPassword = false;  // the password waits on passwordFd
    int passwordFd = 3;
    std::string peersName = "zr5ka";  // /etc/ppp/peers/<peersName>
    std::string notifyName;           // the dial's notification channel (hex)
    std::string entryName;
    bool defaultRoute = true;
    bool ipHeaderCompression = true;
    bool swCompression = true;
    bool usePeerDns = true;
    int baudRate = 115200;
    // Not on the command line: what the layer's connection list tells of the dial.
    std::string deviceName;  // the modem's RAS device name
    std::string phonebook;   // the phonebook the entry is in
};

// The marker that names our links in pppd's ip parameter: "zr5ka:<entry name>".
inline constexpr std::string_view kIpParamPrefix = "zr5ka:";

// Dial characters only: digits, * # + and the dial modifiers , ; ! @ W P T (either case), A-D.
bool IsDialString(std::string_view s);
// A device node path: "/dev/" followed by [A-Za-z0-9_./-], no "..".
bool IsPortPath(std::string_view s);

// Success and the arguments after the program name, or InvalidParameter when a field is not
// acceptable (a phone number with other than dial characters, a port that is not a device
// node, a name with control characters).
[[nodiscard]] RasResult BuildPppdArguments(const PppDialRequest& request,
                                           std::vector<std::string>& args);

}  // namespace platform
