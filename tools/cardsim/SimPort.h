#pragma once
// The virtual card's serial port: a pseudo-terminal, with a symbolic link to its slave side.
#include <string>

namespace cardsim {

class SimPort {
public:
    SimPort() = default;
    ~SimPort() { Destroy(); }
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    // Opens a new pseudo-terminal in raw mode and points linkPath (when given) at it.
    bool Create(const std::string& linkPath, std::string& error);
    // Closes both sides (the user of the port sees a hang-up) and removes the link.
    void Destroy();

    // During a data call the card lets go of its own hold on the slave, so that the dialler's
    // last close reads as EIO on the master: the line drops, as a modem's does when DTR goes.
    // Hold takes it again once the card is back in command mode.
    void LetGo();
    void Hold();

    bool Present() const { return master_ >= 0; }
    int Master() const { return master_; }
    const std::string& PtyPath() const { return ptyPath_; }

private:
    int master_ = -1;
    int slave_ = -1;  // kept open so that the master never reads EIO between users of the port
    bool OpenSlave();
    std::string ptyPath_;
    std::string linkPath_;
};

}  // namespace cardsim
