#pragma once
// The modem dialogue of a dial, as chat(8) arguments: the abort answers in the order the error
// table counts them (status 4 = the first), a short AT to wake the modem, the dial command.
#include <string>
#include <vector>

namespace platform {

std::vector<std::string> BuildChatArguments(const std::string& phoneNumber);

}  // namespace platform
