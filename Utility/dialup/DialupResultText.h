#pragma once
// What a dial-up result means, in words, for the command line's "reason=" line.
#include <string>

#include "dialup/DialupResults.h"

// The dial-up side's own outcomes and the remote access layer's failures that an entry
// operation returns; empty for Success and for a result without a text.
std::string DialupResultText(const DialupResult& result);
