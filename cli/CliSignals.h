#pragma once
// Interruption of long-running commands (dial, monitor): SIGINT, SIGTERM and SIGHUP signal an
// event that the command waits on.
#include "platform/base/Event.h"

// Installs the handlers once; the event is set on each of those signals.
platform::Event& InterruptEvent();
