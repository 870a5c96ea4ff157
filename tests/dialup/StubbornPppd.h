#pragma once
// A process the dialing layer takes for a pppd (its name is "pppd") that does not end on the
// hang-up's SIGTERM: its connection stays until the test ends it.
#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ppp/RasTypes.h"

class StubbornPppd {
public:
    StubbornPppd() {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_NAME, "pppd");
            sigset_t term;
            sigemptyset(&term);
            sigaddset(&term, SIGTERM);
            ::sigprocmask(SIG_BLOCK, &term, nullptr);
            (void)!::write(ready[1], "r", 1);
            for (;;) ::pause();
        }
        char c;
        if (pid_ > 0 && ::read(ready[0], &c, 1) != 1) End();
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~StubbornPppd() { End(); }
    platform::HRasConn Handle() const { return static_cast<platform::HRasConn>(pid_); }
    // Killed and reaped: its handle is no connection from now on.
    void End() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};
