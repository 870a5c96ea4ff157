#pragma once
// The far end of the virtual card's data calls: a pppd in server mode on a pseudo-terminal of
// its own, in a network of its own (so the traffic really crosses the link), with a small echo
// service behind it, and a relay that carries the bytes between the card's line and that pppd.
// Needs root and a kernel with PPP.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace cardsim {

class PppPeer {
public:
    struct Options {
        std::string user;  // with a user: CHAP or PAP with this name and password
        std::string password;
        std::string localAddress = "10.64.0.1";   // the peer's own address
        std::string remoteAddress = "10.64.0.2";  // given to the dialler
        std::string pppd = "/usr/sbin/pppd";
        std::string logPath;  // pppd's messages, when set
    };
    // The echo service: everything sent to it comes back.
    static constexpr int kServicePort = 7;

    PppPeer() = default;
    ~PppPeer();
    PppPeer(const PppPeer&) = delete;
    PppPeer& operator=(const PppPeer&) = delete;

    // Whether a peer can run here; `why` says what is missing.
    static bool Available(std::string& why);

    // Carries PPP between `lineFd` (the card side of the port's pseudo-terminal) and a new
    // server pppd. `onEnd` runs on the relay thread once the call is over (the pppd ended, the
    // line failed or Hangup); it must not call Hangup. False when the peer could not start.
    bool Start(int lineFd, const Options& options, std::function<void()> onEnd, std::string& error);
    // Ends the call as a network does: the server pppd ends the link (the dialler sees the
    // peer terminate), then the relay, the service and the pppd are waited for.
    void Hangup();
    bool Running() const { return running_.load(); }
    // The call ended because the dialler let go of the line (its last close of the port).
    bool DiallerHungUp() const { return diallerGone_.load(); }

private:
    void Relay(std::function<void()> onEnd);
    void Service();
    void Stop();

    std::mutex mutex_;
    std::atomic<bool> running_{false};
    std::atomic<bool> diallerGone_{false};
    int lineFd_ = -1;
    int master_ = -1;
    int stopFd_ = -1;  // eventfd: ends the relay and the service
    int netns_ = -1;
    std::atomic<int> pid_{0};
    std::string secretsDir_;
    std::thread relay_, service_;
};

}  // namespace cardsim
