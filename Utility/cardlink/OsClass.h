#pragma once
// The operating-system class: a small number the card functions and start-up compare.
#include "platform/process/OsVersion.h"

using platform::OsVersionInfo;

// Classes from 7 up are systems the utility runs on; 9 is never returned (the command line
// prints 9 for the card functions' OsUnsupported).
inline constexpr int kOsClassMinimumSupported = 7;

// The class of a version record:
//   9x family: minor < 10 -> 1; minor 10-89 -> 2, or 3 with a service-pack text; minor >= 90 -> 4
//   NT family: major 0-2 -> 0; 3 -> 5; 4 -> 6; 5.0 -> 7; 5.x -> 8; 6 -> 10; above 6 -> 8
//   any other platform -> 0
[[nodiscard]] int GetOsClassFor(const OsVersionInfo& info);

// The class of this system (0 when its version cannot be read).
[[nodiscard]] int GetOsClass();
