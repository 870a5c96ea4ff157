#pragma once
// Every pppd link of the machine, also those other programs started: found in /proc (the pppd
// processes, their command line and descriptors), /sys/class/net (the ppp interfaces) and the
// interface pid files pppd writes in /run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PppdCommandLine {
    std::string port;      // the device argument, "/dev/ttyUSB0" ("ttyUSB0" is completed)
    std::string ipParam;   // the ipparam option's value
    std::string callName;  // the call option's value
};

// What pppd's arguments (argv[1]...) name; options that take a value are skipped with it.
PppdCommandLine ParsePppdCommandLine(const std::vector<std::string>& args);
// A /proc/PID/cmdline: arguments separated by NUL bytes, argv[0] first.
std::vector<std::string> SplitCommandLine(std::string_view raw);

struct PppLink {
    int pid = 0;
    std::string port;
    std::string interface;  // empty while pppd has no interface yet
    std::string ipParam;
    std::string callName;
    bool connected = false;         // the interface is up and has its IPv4 address
    std::int64_t linkUpUnixMs = 0;  // when the interface came (its pid file), 0 unknown
};

std::vector<PppLink> EnumeratePppLinks();
// Only the links that have an interface (a connected link has one): cheaper, no /proc scan.
std::vector<PppLink> EnumeratePppLinksWithInterface();
// The link of one pppd process; false when pid is no pppd.
bool ReadPppLink(int pid, PppLink& out);

// The interface's byte counters as the kernel keeps them (64-bit).
bool ReadInterfaceCounters(const std::string& interface, std::uint64_t& sent,
                           std::uint64_t& received);
bool IsInterfaceConnected(const std::string& interface);

}  // namespace platform
