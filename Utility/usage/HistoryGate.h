#pragma once
// The password gate of the history database. As with the system's database password it guards
// the open, it does not encrypt: the file keeps a random salt and a salted, iterated hash of the
// password (PBKDF2-HMAC-SHA256), never the password itself.
#include <string>
#include <string_view>

struct HistoryGate {
    std::string salt;  // raw bytes
    int iterations = 0;
    std::string hash;  // raw bytes
};

inline constexpr int kHistoryGateIterations = 10000;

// A new gate for the password with a fresh random salt; false when no random bytes are available.
[[nodiscard]] bool MakeHistoryGate(std::string_view password, HistoryGate& gate);

// True when the password gives the gate's hash (compared in constant time).
[[nodiscard]] bool HistoryGateAccepts(const HistoryGate& gate, std::string_view password);
