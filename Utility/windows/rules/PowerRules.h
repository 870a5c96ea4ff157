#pragma once
// What the main window does on the machine's sleep and shutdown signals, decided from its state
// alone, so that every case can be checked without a bus or a card.
#include <cstdint>

// The reason of the block on sleep the window holds now: 0 for none, else the string id whose
// text tells the user why the machine will not sleep (a PIN command 239, the dial-up settings
// with the port open 240, without it 241).
int SleepBlockReason(bool portOpen, bool pinCommandRunning, bool dialupSettingsOpen);

// A PrepareForSleep signal read against what the window believes: a start while already
// suspended, or an end without a start, is logind's (or another sender's) fault and changes
// nothing.
enum class SleepSignal { Suspend, Resume, RepeatedSuspend, ResumeWithoutSuspend };
SleepSignal ReadSleepSignal(bool start, bool suspending);

// The steps before sleep.
struct SuspendSteps {
    bool stopSignalWatch = false;  // the display ends (and with it the port) before anything else
    bool resumePending = false;    // the port was held open: reopen it and restore the state
    bool clearArrival = false;     // a card arrival seen before this sleep no longer counts
};
SuspendSteps PlanSuspend(bool portOpen, std::int32_t state, bool alreadySuspending);

// The end of the session (logind's shutdown, the session manager, SIGTERM) with a connection.
struct SessionEndSteps {
    bool record = false;  // recorded now, with the current time as its end
    bool hangUp = false;  // hung up at once, no waiting, no dialog
};
SessionEndSteps PlanSessionEnd(bool connected, std::int32_t state, bool alreadyRecorded);
