#pragma once
// The running virtual card: its port, the AT model, output pacing, faults, the log and the
// control channel, in one poll loop.
#include <cstdio>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "CardModel.h"
#include "Faults.h"
#include "SimExtension.h"
#include "SimPort.h"

namespace cardsim {

struct SimOptions {
    CardConfig config;
    PersistentState initial;  // a new card's state; a --state file that exists replaces it
    std::string link;
    std::string stateFile;
    std::string logFile;
    int baud = 0;  // 0: answers go out at once
    Faults faults;
    std::string portGroup;  // the port given to this group (0660) before it is announced
};

class CardSim : public SimServices {
public:
    explicit CardSim(SimOptions options);
    ~CardSim() override;

    // Runs until SIGTERM, SIGINT or the control command "quit"; the exit status.
    int Run();

    // SimServices
    bool Present() const override { return port_.Present(); }
    const std::string& PtyPath() const override { return port_.PtyPath(); }
    const std::string& LinkPath() const override { return options_.link; }
    int MasterFd() const override { return port_.Master(); }
    CardModel& Model() override { return model_; }
    bool Remove(std::string& error) override;
    bool Insert(std::string& error) override;
    // The card does not hold the port's slave, so the dialler's last close reads as EIO on the
    // master: the call drops, as a modem's does when DTR goes.
    void HandOverLine(bool handedOver) override { handedOver_ = handedOver; }
    void Send(const std::string& bytes) override { Queue(bytes, 0, 0); }

private:
    struct Segment {
        Clock::time_point due;
        std::string bytes;
    };
    struct Client {
        int fd;
        std::string input;
    };

    bool Start(std::string& error);
    void Stop();
    // What the user sent; toTheEnd: all there is, else one read's worth.
    void ReadLine(bool toTheEnd);
    void ReadBytes(const char* buf, std::size_t n);
    // The opening and closing of the port by the program on the other side, in the log.
    void WatchLine();
    void HandleCommandLine(const std::string& line);
    std::string HandleControl(const std::string& line);
    // Bytes out delayMs from now, and gapMs after whatever is queued before them.
    void Queue(const std::string& bytes, int delayMs, int gapMs);
    // Bytes out delayMs from now whatever is queued: later answers may go out before them.
    void QueueOutOfTurn(const std::string& bytes, int delayMs);
    void InsertByTime(Segment segment);
    void PumpOutput(Clock::time_point now);
    timespec NextWake(Clock::time_point now) const;
    void AcceptClient();
    void ServeClient(Client& client);
    void Log(const char* direction, const std::string& text);
    void SaveStateIfChanged();

    SimOptions options_;
    CardModel model_;
    SimPort port_;
    std::deque<Segment> out_;
    std::size_t outOffset_ = 0;
    Clock::time_point lastDue_{};
    bool catchingUp_ = false;  // answering the lines that came during a stall
    std::vector<Burst> owed_;  // an answer kept for the port's next opening (the owed fault)
    std::string line_;
    bool lineTooLong_ = false;
    int commands_ = 0;
    bool removeWhenSent_ = false;
    Clock::time_point removeAt_{};
    bool handedOver_ = false;
    bool lineOpen_ = false;  // the port held by the program on the other side, as last seen
    bool quit_ = false;
    int listenFd_ = -1;
    int signalFd_ = -1;
    std::vector<Client> clients_;
    std::FILE* log_ = nullptr;
    std::uint32_t noise_ = 0x2545F491u;
};

}  // namespace cardsim
