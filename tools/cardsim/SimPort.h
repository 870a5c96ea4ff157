#pragma once
// The virtual card's serial port: a pseudo-terminal, with a symbolic link to its slave side.
// The card holds only the master: the slave is held by whoever uses the port, so the master
// reports a hang-up whenever its last user has closed it (as a card sees its host drop DTR).
#include <string>

#include "LineWatch.h"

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

    // Looks at the line without waiting; what opened it since the last look is taken.
    LineLook Look();
    // Readable when the port was opened (-1 where that cannot be watched: look again soon).
    int OpenWatch() const { return watch_; }

    bool Present() const { return master_ >= 0; }
    int Master() const { return master_; }
    const std::string& PtyPath() const { return ptyPath_; }

private:
    bool SetRaw();
    void WatchOpenings();

    int master_ = -1;
    int watch_ = -1;  // inotify: the slave's openings
    std::string ptyPath_;
    std::string linkPath_;
};

}  // namespace cardsim
