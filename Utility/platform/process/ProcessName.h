#pragma once
// Whether a process is running under a name (its /proc comm), e.g. that a link's pppd is still up.
#include <cstdint>
#include <string_view>

namespace platform {

bool IsProcessNamed(std::int64_t pid, std::string_view name);

}  // namespace platform
