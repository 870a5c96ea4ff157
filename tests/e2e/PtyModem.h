/*
 * Opens a pseudo-terminal pair and lets a thread play the modem on the master side, while a dialer
 * uses the slave side by its path. The thread parses commands until a dial it connects, then hands
 * the master to the PPP peer and ends. Destruction stops the thread before the peer and closes
 * both descriptors last.
 */
#pragma once
// A modem on a pseudo-terminal for the dialing tests below the card: answers AT with OK and the
// dial with CONNECT (then a PPP peer carries the call), NO CARRIER, or nothing at all.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "PppPeer.h"

class PtyModem {
public:
    enum class Answer { Connect, NoCarrier, Silent };

    explicit PtyModem(Answer answer, cardsim::PppPeer::Options options = {})
        : answer_(answer), options_(std::move(options)) {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        // Raw mode keeps the terminal from echoing the modem's answers back as commands and from
        // translating PPP bytes.
        termios t;
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave_, TCSANOW, &t);
        char name[64];
        ::ttyname_r(slave_, name, sizeof name);
        path_ = name;
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        thread_ = std::thread([this] { Run(); });
    }
    ~PtyModem() {
        // Joined before Hangup, so Run cannot start the peer afterwards; an idle thread sees the
        // flag within about 100 ms.
        stop_ = true;
        thread_.join();
        peer_.Hangup();
        ::close(master_);
        ::close(slave_);
    }
    const std::string& Path() const { return path_; }
    bool CallUp() const { return peer_.Running(); }
    const std::string& Error() const { return error_; }
    // The far end ends the call.
    void DropCall() { peer_.Hangup(); }

private:
    void Run() {
        std::string line;
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c;
            // The master is non-blocking, so this drains what has arrived and falls back to poll,
            // where stop_ is checked.
            while (::read(master_, &c, 1) == 1) {
                if (c != '\r') {
                    if (c != '\n') line += c;
                    continue;
                }
                // A prefix test: "ATD*99***1#" is a dial, "AT" is not and gets OK. A Silent dial
                // matches no branch below.
                const bool dial = line.rfind("ATD", 0) == 0;
                line.clear();
                if (!dial) {
                    Say("\r\nOK\r\n");
                } else if (answer_ == Answer::NoCarrier) {
                    Say("\r\nNO CARRIER\r\n");
                } else if (answer_ == Answer::Connect) {
                    Say("\r\nCONNECT\r\n");
                    if (!peer_.Start(master_, options_, nullptr, error_)) Say("\r\nNO CARRIER\r\n");
                    // The peer now uses the master; reading on here would steal its bytes.
                    return;
                }
            }
        }
    }
    void Say(const char* s) { (void)!::write(master_, s, std::char_traits<char>::length(s)); }

    Answer answer_;
    cardsim::PppPeer::Options options_;
    int master_ = -1, slave_ = -1;
    std::string path_, error_;
    std::atomic<bool> stop_{false};
    cardsim::PppPeer peer_;
    std::thread thread_;
};
