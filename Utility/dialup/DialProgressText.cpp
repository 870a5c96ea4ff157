#include "dialup/DialProgressText.h"

#include "res/StringIds.h"

namespace {

struct StepText {
    platform::DialStep step;
    int text;
};

constexpr StepText kTexts[] = {
    {platform::DialStep::OpenPort, IDS_DIAL_OPEN_PORT},
    {platform::DialStep::ConnectDevice, IDS_DIAL_CONNECT_DEVICE},
    {platform::DialStep::DeviceConnected, IDS_DIAL_DEVICE_CONNECTED},
    {platform::DialStep::Authenticate, IDS_DIAL_AUTHENTICATE},
    {platform::DialStep::Authenticated, IDS_DIAL_AUTHENTICATED},
    {platform::DialStep::Connected, IDS_DIAL_CONNECTED},
};

}  // namespace

int DialProgressText(platform::DialStep step) {
    for (const StepText& t : kTexts)
        if (t.step == step) return t.text;
    return 0;
}
