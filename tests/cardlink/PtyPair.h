#pragma once
// A pseudo-terminal whose master side the test holds: the test plays the card.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

class PtyPair {
public:
    PtyPair() {
        char name[128];
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) ADD_FAILURE() << "openpty";
        path_ = name;
    }
    ~PtyPair() {
        CloseMaster();
        if (slave_ >= 0) close(slave_);
    }
    void CloseMaster() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }
    // Closes our own slave too, so that the master sees the port's user alone.
    void DropOwnSlave() {
        if (slave_ >= 0) close(slave_);
        slave_ = -1;
    }
    const std::string& path() const { return path_; }
    void Send(const std::string& bytes) {
        if (bytes.empty()) return;
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads from the master until want bytes came or 10 s passed.
    std::string Receive(std::size_t want) {
        std::string got;
        while (got.size() < want) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 10000) != 1) break;
            char buf[256];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

    // One command line from the user of the port, with its CR; "" when none came within
    // timeoutMs (a part of a line waits for the next call).
    std::string ReceiveLine(int timeoutMs = 10000) {
        while (pending_.empty() || pending_.back() != '\r') {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) != 1) return "";
            char c;
            if (read(master_, &c, 1) != 1) return "";
            pending_ += c;
        }
        std::string line;
        line.swap(pending_);
        return line;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::string pending_;
};
