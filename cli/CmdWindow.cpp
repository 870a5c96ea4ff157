// zr5ka-cli card-presence 1|0: tells the running utility that the card came or went.
#include <cstdio>
#include <string>

#include "CliCommand.h"
#include "platform/process/SessionChannel.h"
#include "platform/process/SessionMessages.h"

namespace {

int CardPresence(CliContext& ctx) {
    // Anything but a single 0 or 1 ends here, so the message below is built from a known value.
    if (ctx.args.size() != 1 || (ctx.args[0] != "0" && ctx.args[0] != "1"))
        return CliUsageError("card-presence");
    const std::string path = platform::SessionChannelPath(kMainWindowClass);
    // The first number of the message carries the state: "1" becomes 1 and "0" becomes 0.
    const bool sent =
        platform::PostSessionMessage(path, {WM_CARD_PRESENCE, ctx.args[0] == "1" ? 1 : 0, 0});
    std::printf("sent=%d\n", sent ? 1 : 0);
    if (!sent) std::fprintf(stderr, "zr5ka-cli: the utility does not run in this session\n");
    // Scripts can tell a message that was not sent (1) from one that was (0).
    return sent ? 0 : 1;
}

CliRegistration cardPresence({"card-presence", "1|0  tell the running utility the card came (1) or went (0)",
                              CardPresence, 90, CliGroup::Utility});

}  // namespace
