#pragma once
// A hang-up that waits until the dialing layer has let the link go (its port is free then).
#include "platform/base/Event.h"
#include "platform/ppp/RasTypes.h"

// Hangs up `conn` and waits, bounded, until its handle is gone. stopped: the wait of a worker,
// cut short when that event is set (false then: the handle is still there); without it the
// calling thread pauses the way it was given (platform::PauseFor), as the windows' thread must.
bool HangUpAndRelease(platform::HRasConn conn, platform::Event* stopped = nullptr);
