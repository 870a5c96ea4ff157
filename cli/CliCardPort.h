#pragma once
// The port the card commands of zr5ka-cli talk to.
#include <string>

// portArg when given (--port), else the PortName setting, else the card's port as discovery
// finds it (PelicanMode from the settings file); empty when there is none.
std::string ResolveCardPort(const std::string& portArg);
