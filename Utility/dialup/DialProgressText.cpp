#include "dialup/DialProgressText.h"

#include "platform/ppp/RasTypes.h"
#include "res/StringIds.h"

namespace {

struct StateText {
    unsigned state;
    int text;
};

constexpr StateText kTexts[] = {
    {platform::kRasStateOpenPort, IDS_DIAL_OPEN_PORT},
    {platform::kRasStateConnectDevice, IDS_DIAL_CONNECT_DEVICE},
    {platform::kRasStateDeviceConnected, IDS_DIAL_DEVICE_CONNECTED},
    {platform::kRasStateAuthenticate, IDS_DIAL_AUTHENTICATE},
    {platform::kRasStateAuthenticated, IDS_DIAL_AUTHENTICATED},
    {platform::kRasStateConnected, IDS_DIAL_CONNECTED},
};

}  // namespace

int DialProgressText(unsigned state) {
    for (const StateText& t : kTexts)
        if (t.state == state) return t.text;
    return 0;
}
