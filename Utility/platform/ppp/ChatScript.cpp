#include "platform/ppp/ChatScript.h"

#include "platform/ppp/PppdErrors.h"

namespace platform {

std::vector<std::string> BuildChatArguments(const std::string& phoneNumber) {
    std::vector<std::string> args;
    for (const char* abort : kChatAbortStrings) args.insert(args.end(), {"ABORT", abort});
    // A card that is still busy after power-up answers late; the dial itself waits longer.
    args.insert(args.end(), {"TIMEOUT", "10", "", "AT", "OK", "ATD" + phoneNumber, "TIMEOUT", "60",
                             "CONNECT", "\\c"});
    return args;
}

}  // namespace platform
