/*
 * Makes and checks the salted password hash kept with the history database. MakeHistoryGate draws
 * a salt and fills the gate; HistoryGateAccepts derives the hash again from the stored salt and
 * iteration count and compares. As the count travels with the gate, a changed
 * kHistoryGateIterations still leaves existing gates checkable.
 */
#include "usage/HistoryGate.h"

#include <nettle/memops.h>
#include <nettle/pbkdf2.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// Far above anything kHistoryGateIterations will become; keeps a damaged row from stalling an open.
constexpr int kMaxIterations = 1000000;

std::string Derive(std::string_view password, std::string_view salt, int iterations) {
    std::string out(kHashBytes, '\0');
    pbkdf2_hmac_sha256(password.size(), reinterpret_cast<const std::uint8_t*>(password.data()),
                       static_cast<unsigned>(iterations), salt.size(),
                       reinterpret_cast<const std::uint8_t*>(salt.data()), out.size(),
                       reinterpret_cast<std::uint8_t*>(out.data()));
    return out;
}

}  // namespace

bool MakeHistoryGate(std::string_view password, HistoryGate& gate) {
    std::string salt(kSaltBytes, '\0');
    std::size_t got = 0;
    while (got < salt.size()) {
        // getrandom may be interrupted or return fewer bytes than asked, so the loop collects the
        // rest. The gate is written only after it, and stays untouched on failure.
        ssize_t n = ::getrandom(salt.data() + got, salt.size() - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    gate.salt = salt;
    gate.iterations = kHistoryGateIterations;
    gate.hash = Derive(password, salt, gate.iterations);
    return true;
}

bool HistoryGateAccepts(const HistoryGate& gate, std::string_view password) {
    // Must precede Derive and the comparison: the count is cast to unsigned there, and memeql_sec
    // reads kHashBytes from both hashes.
    if (gate.iterations < 1 || gate.iterations > kMaxIterations || gate.salt.empty() ||
        gate.hash.size() != kHashBytes)
        return false;
    const std::string hash = Derive(password, gate.salt, gate.iterations);
    return memeql_sec(hash.data(), gate.hash.data(), kHashBytes) != 0;
}
