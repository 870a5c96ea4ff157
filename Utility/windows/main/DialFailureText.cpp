#include "windows/main/DialFailureText.h"

#include "BuildSettings.h"
#include "common/DataFolderAccess.h"
#include "platform/ppp/Ras.h"
#include "windows/kit/ResText.h"
#include "windows/rules/SetUpMessage.h"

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

QString WithSetUpHint(const QString& text, platform::RasResult error, bool pppdRan) {
    const std::string hint = DialSetUpHint(error, pppdRan, CurrentUserName(),
                                           ZR5KA_BUILD_DIAL_GROUP, platform::RasPeersName());
    return hint.empty() ? text : text + QStringLiteral("\n\n") + QString::fromStdString(hint);
}
