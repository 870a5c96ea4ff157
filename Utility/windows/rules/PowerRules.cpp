#include "windows/rules/PowerRules.h"

#include "windows/rules/CardState.h"
#include "res/StringIds.h"

int SleepBlockReason(bool portOpen, bool pinCommandRunning, bool dialupSettingsOpen) {
    if (dialupSettingsOpen) return portOpen ? IDS_STANDBY_DIALUP_PORT_TEXT : IDS_STANDBY_DIALUP_TEXT;
    if (pinCommandRunning) return IDS_STANDBY_PIN_TEXT;
    return 0;
}

SleepSignal ReadSleepSignal(bool start, bool suspending) {
    if (start) return suspending ? SleepSignal::RepeatedSuspend : SleepSignal::Suspend;
    return suspending ? SleepSignal::Resume : SleepSignal::ResumeWithoutSuspend;
}

SuspendSteps PlanSuspend(bool portOpen, std::int32_t state, bool alreadySuspending) {
    SuspendSteps s;
    // Stopping the display closes the port, so there is nothing to reopen afterwards.
    s.stopSignalWatch = portOpen && state == SignalWatch;
    s.resumePending = portOpen && !s.stopSignalWatch;
    s.clearArrival = !alreadySuspending;
    return s;
}

SessionEndSteps PlanSessionEnd(bool connected, std::int32_t state, bool alreadyRecorded) {
    SessionEndSteps s;
    // Another program's connection is its own business; the session ends around it.
    if (!connected || state != OwnConnection) return s;
    s.record = !alreadyRecorded;
    s.hangUp = true;
    return s;
}
