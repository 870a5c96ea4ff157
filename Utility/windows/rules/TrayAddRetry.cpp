#include "windows/rules/TrayAddRetry.h"

TrayAddStep NextTrayAddStep(int attempt, bool trayAvailable) {
    if (trayAvailable) return TrayAddStep::Added;
    return attempt < kTrayAddAttempts ? TrayAddStep::RetryLater : TrayAddStep::GiveUp;
}
