// The virtual card's log of its line: the program on the other side opening and closing the
// port, in order with the commands it sent, and a card that waits for it without spinning.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "CardSimProcess.h"

namespace {

// The line's events and the commands received, from the card's log.
std::vector<std::string> LineEvents(const std::string& logPath) {
    std::ifstream in(logPath);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line == "-- opened" || line == "-- closed" || line.rfind("< ", 0) == 0)
            out.push_back(line);
    return out;
}

class CardSimLine : public ::testing::Test {
protected:
    TempDir logs_;
    std::string log_ = logs_.path() + "/card.log";
    CardSimProcess card_{{"--log", log_}};

    std::string Log() const {
        std::ifstream in(log_);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    int Open() { return ::open(card_.link().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC); }
    // Waits until the log holds n events; the events.
    std::vector<std::string> WaitEvents(std::size_t n) {
        for (int i = 0; i < 500 && LineEvents(log_).size() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return LineEvents(log_);
    }
    // Reads the answer up to its final OK.
    static void ReadAnswer(int fd) {
        std::string got;
        for (int i = 0; i < 100 && got.find("OK\r\n") == std::string::npos; ++i) {
            pollfd p{fd, POLLIN, 0};
            char buf[256];
            if (::poll(&p, 1, 50) > 0) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0) got.append(buf, static_cast<std::size_t>(n));
            }
        }
        EXPECT_NE(got.find("OK\r\n"), std::string::npos) << got;
    }
    // The card's processor time in the next half second, in clock ticks (100 a second).
    long TicksInHalfASecond() const {
        const long before = CpuTicks();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return CpuTicks() - before;
    }
    long CpuTicks() const {
        std::ifstream in("/proc/" + std::to_string(card_.pid()) + "/stat");
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string skip;
        for (int i = 0; i < 11; ++i) fields >> skip;  // state ... cmajflt
        long user = 0, system = 0;
        fields >> user >> system;
        return user + system;
    }
};

TEST_F(CardSimLine, LogsEachOpeningAndLastClosingAroundTheCommands) {
    // One user with a command.
    int a = Open();
    ASSERT_GE(a, 0);
    ASSERT_EQ(::write(a, "AT\r", 3), 3);
    ReadAnswer(a);
    ::close(a);
    WaitEvents(3);
    // Two users at once: the line is dropped with the last.
    a = Open();
    const int b = Open();
    ASSERT_GE(b, 0);
    ::close(a);
    ASSERT_EQ(WaitEvents(4).size(), 4u) << Log();
    ::close(b);
    WaitEvents(5);
    // Opened and closed at once, with nothing sent.
    ::close(Open());
    WaitEvents(7);
    // A command left behind by a user that is gone before the card reads it.
    a = Open();
    ASSERT_EQ(::write(a, "ATI0\r", 5), 5);
    ::close(a);
    EXPECT_EQ(WaitEvents(10),
              (std::vector<std::string>{"-- opened", "< AT", "-- closed", "-- opened", "-- closed",
                                        "-- opened", "-- closed", "-- opened", "< ATI0",
                                        "-- closed"}))
        << Log();
}

// A pseudo-terminal with nobody on its slave reports a hang-up at once and for ever: the card
// waits for an opening instead. A loop that spins takes a whole processor, 50 ticks here.
TEST_F(CardSimLine, WaitsOnADroppedOrHeldLineWithoutSpinning) {
    ::close(Open());
    ASSERT_EQ(WaitEvents(2), (std::vector<std::string>{"-- opened", "-- closed"})) << Log();
    EXPECT_LT(TicksInHalfASecond(), 10) << "spins on a dropped line";
    const int held = Open();
    ASSERT_EQ(WaitEvents(3), (std::vector<std::string>{"-- opened", "-- closed", "-- opened"}))
        << Log();
    EXPECT_LT(TicksInHalfASecond(), 10) << "spins on a held line";
    ::close(held);
}

}  // namespace
