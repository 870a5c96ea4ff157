#pragma once
// What a dial-up result code means, in words, for the command line's "reason=" line.
#include <string>

// The dial-up side's own codes (DialupResults.h) and the remote access layer's numbers that an
// entry operation returns; empty for 0 and for a code without a text.
std::string DialupResultText(int code);
