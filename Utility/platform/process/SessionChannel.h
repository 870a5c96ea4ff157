#pragma once
// The per-session channel through which other programs reach the running utility's main window:
// a Unix socket in the user's runtime folder, named after the window class. A second copy sends
// the tray message through it, zr5ka-cli the card-presence message. Only the same user (or root)
// is heard.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct WindowMessage {
    std::uint32_t message = 0;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
};

// Where the channel lives, and what was passed over to find it.
struct SessionChannelPlace {
    std::string path;  // "<folder>/<windowClass>.sock"; empty when no private folder can be had
    std::string note;  // the folders passed over and why, in words; empty when none was
};

// The folder is base (created 0700 when missing) when it is this user's own, 0700 and not a link;
// otherwise the first of base.1 to base.3 that is, or can be made so, and the note says why.
// Every program of the user finds the same one, as they go through the same names.
SessionChannelPlace SessionChannelPlaceIn(const std::string& base, const std::string& windowClass);

// base = "$XDG_RUNTIME_DIR/zr5ka", or /tmp/zr5ka-<uid> when that is unset.
SessionChannelPlace FindSessionChannel(const std::string& windowClass);
// FindSessionChannel's path.
std::string SessionChannelPath(const std::string& windowClass);

// One message as a line of text, and back. Parse returns false on a malformed line.
std::string FormatWindowMessage(const WindowMessage& m);
bool ParseWindowMessage(const std::string& line, WindowMessage& m);

class SessionChannelServer {
public:
    SessionChannelServer() = default;
    ~SessionChannelServer();
    SessionChannelServer(const SessionChannelServer&) = delete;
    SessionChannelServer& operator=(const SessionChannelServer&) = delete;

    // Listens at path, taking over a socket file that no one listens on any more.
    bool Listen(const std::string& path);
    void Close();
    int fd() const { return fd_; }
    // Accepts the waiting connections and reads their messages (each connection sends lines and
    // closes; a sender of another user is dropped). Bounded: never blocks for long.
    std::vector<WindowMessage> TakeMessages();

private:
    int fd_ = -1;
    std::string path_;
};

// Sends one message to the window listening at path. False when no one listens there.
bool PostSessionMessage(const std::string& path, const WindowMessage& m);

}  // namespace platform
