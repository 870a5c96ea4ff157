#include "StateFile.h"

#include <sstream>

#include "platform/files/FileIo.h"

namespace cardsim {

namespace {
// At most six digits, so v stays below 1000000 and cannot overflow. Signs and spaces are refused,
// "007" gives 7, and value is untouched on failure.
bool ReadSmallInt(const std::string& text, int min, int max, int& value) {
    if (text.empty() || text.size() > 6) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < min || v > max) return false;
    value = v;
    return true;
}
}  // namespace

std::string FormatState(const PersistentState& state) {
    std::ostringstream out;
    out << "pin=" << state.pin << "\npuk=" << state.puk << "\nlock=" << (state.lock ? 1 : 0)
        << "\npin_left=" << state.pinLeft << "\npuk_left=" << state.pukLeft << "\n";
    for (const auto& [id, apn] : state.contexts) out << "context." << id << "=" << apn << "\n";
    return out.str();
}

bool ParseState(const std::string& text, PersistentState& state) {
    PersistentState parsed;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // Splits at the first '=', so an APN may itself contain one.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) return false;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        int n = 0;
        if (key == "pin" && IsValidPin(value)) {
            parsed.pin = value;
        } else if (key == "puk" && value.size() == 8 && IsValidPin(value.substr(0, 8))) {
            parsed.puk = value;
        } else if (key == "lock" && ReadSmallInt(value, 0, 1, n)) {
            parsed.lock = n == 1;
        } else if (key == "pin_left" && ReadSmallInt(value, 0, kPinAttempts, n)) {
            parsed.pinLeft = n;
        } else if (key == "puk_left" && ReadSmallInt(value, 0, kPukAttempts, n)) {
            parsed.pukLeft = n;
        } else if (key.rfind("context.", 0) == 0 &&
                   ReadSmallInt(key.substr(8), 1, kMaxContextId, n) && !value.empty() &&
                   value.size() <= 100) {
            // The condition left the id in n: "context.3=internet" stores "internet" under 3, and
            // a repeated id keeps the last value.
            parsed.contexts[n] = value;
        } else {
            return false;
        }
    }
    state = parsed;
    return true;
}

bool LoadState(const std::string& path, PersistentState& state, std::string& error) {
    std::string text;
    switch (platform::ReadWholeFile(path, text, 64 * 1024)) {
        case platform::ReadStatus::Missing:
            // Success with state untouched, so whatever the caller had put there stays in force.
            return true;  // a new card
        case platform::ReadStatus::Ok:
            break;
        default:
            error = "cannot read state file " + path;
            return false;
    }
    if (!ParseState(text, state)) {
        error = "damaged state file " + path;
        return false;
    }
    return true;
}

bool SaveState(const std::string& path, const PersistentState& state) {
    return platform::ReplaceFileAtomically(path, FormatState(state), 0600);
}

}  // namespace cardsim
