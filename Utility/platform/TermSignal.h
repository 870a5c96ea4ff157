#pragma once
// SIGTERM as something to read: the handler writes a byte to a pipe whose read end the caller
// watches, so the program ends in its own turn instead of inside the handler.
namespace platform {

// The read end (non-blocking), or -1; installs the handler once per process.
int WatchTermSignal();
// Empties the pipe after a SIGTERM.
void TakeTermSignal(int fd);

}  // namespace platform
