#pragma once
// SIGINT, SIGTERM and SIGHUP as something to read: the handler only writes a byte to a pipe
// whose read end the caller watches, so the program ends in its own turn, not inside the
// handler.
namespace platform {

// Installs the handler of the three signals (the pipe is made once per process) and gives the
// pipe's read end (non-blocking), or -1 when it cannot.
int WatchQuitSignals();
// Empties the pipe; true when a signal had come.
bool TakeQuitSignals(int fd);
// The default actions again; the pipe stays for the next watch.
void UnwatchQuitSignals();

}  // namespace platform
