#include "windows/main/DialFailureText.h"

#include "windows/kit/ResText.h"

namespace {
// The code in the text is the layer's own number (also one the layer does not name).
int ShownCode(platform::RasResult error) {
    return static_cast<int>(error);
}
}  // namespace

QString DialFailedText(platform::RasResult error) {
    return ResFormat(IDS_DIAL_FAILED_TEXT, ShownCode(error));
}

QString DialAbortedText(platform::RasResult error) {
    return ResFormat(IDS_DIAL_ABORTED_TEXT, ShownCode(error));
}
