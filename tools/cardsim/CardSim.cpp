#include "CardSim.h"

#include <grp.h>
#include <sys/stat.h>

#include <cerrno>
#include <iterator>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ControlChannel.h"
#include "StateFile.h"

namespace cardsim {

namespace {

constexpr int kEchoGapMs = 3;  // a card echoes at once and answers a little later
// Characters kept of one command line; ReadBytes turns a longer one into a line that fails.
constexpr std::size_t kMaxLine = 4096;
// The longest sleep of the loop, so the extensions' ticks keep coming when nothing happens.
constexpr int kTickMs = 100;
constexpr int kCloseDelayMs = 200;
constexpr int kLineLookMs = 10;  // where the port's openings cannot be watched

// Puts any bytes on one printable log line. The backslash is doubled, so an escape cannot be
// confused with text that looks like one.
std::string Escape(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

// A baud of 0 or less means no line time at all.
std::chrono::nanoseconds ByteTime(int baud) {
    // 10 bits a byte on an 8N1 line: 87 us at 115200.
    return std::chrono::nanoseconds(baud > 0 ? 10'000'000'000LL / baud : 0);
}

}  // namespace

// The model built here is replaced in Start, once the state file has been read.
CardSim::CardSim(SimOptions options)
    : options_(std::move(options)), model_(options_.config, options_.initial) {}

CardSim::~CardSim() {
    Stop();
}

void CardSim::Log(const char* direction, const std::string& text) {
    if (!log_) return;
    std::fprintf(log_, "%s %s\n", direction, text.c_str());
    // Flushed line by line, so the log is complete up to the moment the process ends, however it
    // ends.
    std::fflush(log_);
}

void CardSim::SaveStateIfChanged() {
    // The flag is taken first, so it is cleared even when no state file is set.
    if (!model_.TakeStateChanged() || options_.stateFile.empty()) return;
    if (!SaveState(options_.stateFile, model_.State()))
        std::fprintf(stderr, "zr5ka-cardsim: cannot write %s\n", options_.stateFile.c_str());
}

// On false, whatever was already opened is left for Stop, which Run calls in that case.
bool CardSim::Start(std::string& error) {
    PersistentState state = options_.initial;
    if (!options_.stateFile.empty() && !LoadState(options_.stateFile, state, error)) return false;
    model_ = CardModel(options_.config, state);
    // Set after the assignment above, since the new model comes without a handler. The first
    // extension that accepts the dial supplies the result.
    model_.SetDialHandler([this](int id, const std::string& apn) {
        for (auto& ext : SimExtensions()) {
            std::string result;
            if (ext.dial && ext.dial(*this, id, apn, result)) return result;
        }
        return std::string("NO CARRIER");
    });
    if (!options_.logFile.empty()) {
        const int fd = ::open(options_.logFile.c_str(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        // The stream takes over the descriptor and fclose will close it. If fdopen fails, the
        // descriptor is still ours to close.
        log_ = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
        if (!log_) {
            error = "cannot open log " + options_.logFile;
            if (fd >= 0) ::close(fd);
            return false;
        }
    }
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    // The three signals are blocked, so they no longer end the process by themselves. They become
    // readable here, and the loop can leave in order through Stop.
    signalFd_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    for (auto& ext : SimExtensions())
        if (ext.start && !ext.start(*this, error)) return false;
    if (!options_.link.empty()) {
        listenFd_ = ListenControl(ControlSocketPath(options_.link), error);
        if (listenFd_ < 0) return false;
    }
    // The link appears last: once it exists, the card answers and takes control commands.
    return Insert(error);
}

// Runs after a failed Start, at the end of Run and again from the destructor, so handles are
// tested before closing and reset afterwards. The extensions are told while the port still exists.
void CardSim::Stop() {
    if (port_.Present())
        for (auto& ext : SimExtensions())
            if (ext.portDown) ext.portDown(*this);
    port_.Destroy();
    for (auto& c : clients_) ::close(c.fd);
    clients_.clear();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(ControlSocketPath(options_.link).c_str());
        listenFd_ = -1;
    }
    if (signalFd_ >= 0) ::close(signalFd_);
    signalFd_ = -1;
    SaveStateIfChanged();
    if (log_) std::fclose(log_);
    log_ = nullptr;
}

bool CardSim::Remove(std::string& error) {
    if (!port_.Present()) {
        error = "already removed";
        return false;
    }
    for (auto& ext : SimExtensions())
        if (ext.portDown) ext.portDown(*this);
    port_.Destroy();
    out_.clear();
    outOffset_ = 0;
    owed_.clear();
    line_.clear();
    removeWhenSent_ = false;
    removeAt_ = {};
    handedOver_ = false;
    lineOpen_ = false;
    Log("--", "removed");
    return true;
}

// Powers the card up and calls the extensions before it prints the port, so whoever waits for that
// output finds them done.
bool CardSim::Insert(std::string& error) {
    if (port_.Present()) {
        error = "already inserted";
        return false;
    }
    if (!port_.Create(options_.link, error)) return false;
    // As the card's udev rule gives its ports to the dialling group: before the announcement,
    // since a port changed after it no longer matches its device file.
    if (!options_.portGroup.empty()) {
        const group* gr = ::getgrnam(options_.portGroup.c_str());
        // A uid of -1 leaves the owner unchanged; only the group is set.
        if (!gr || ::chown(port_.PtyPath().c_str(), static_cast<uid_t>(-1), gr->gr_gid) != 0 ||
            ::chmod(port_.PtyPath().c_str(), 0660) != 0) {
            // The text is built before Destroy, whose own system calls could overwrite errno.
            error = "port group " + options_.portGroup + ": " +
                    (gr ? std::strerror(errno) : "no such group");
            port_.Destroy();
            return false;
        }
    }
    // Counted per insertion, so closeAfter starts afresh with each new port.
    commands_ = 0;
    lineOpen_ = false;
    model_.PowerUp(Clock::now());
    for (auto& ext : SimExtensions())
        if (ext.portUp) ext.portUp(*this);
    std::printf("port=%s\n", port_.PtyPath().c_str());
    // stdout is fully buffered when it is a pipe, so without this the reader would wait for the
    // port name.
    std::fflush(stdout);
    Log("--", "inserted " + port_.PtyPath());
    return true;
}

void CardSim::Queue(const std::string& bytes, int delayMs, int gapMs) {
    if (bytes.empty() || !port_.Present()) return;
    // With --baud an answer takes its time on the line and arrives whole when its last byte
    // would have: a pseudo-terminal delivers separate writes with millisecond jitter, which
    // would break one answer into several bursts.
    Clock::time_point start = Clock::now() + std::chrono::milliseconds(delayMs);
    // The line keeps its order; a card working off a backlog answers one line at a time.
    const Clock::time_point previous = lastDue_ + std::chrono::milliseconds(gapMs);
    if (start < previous) start = previous;
    const Clock::time_point due = start + ByteTime(options_.baud) * static_cast<long>(bytes.size());
    lastDue_ = due;
    InsertByTime({due, bytes});
}

void CardSim::InsertByTime(Segment segment) {
    // Answers sent out of turn may be due later than this one; bytes already half written stay
    // first.
    auto at = out_.end();
    const auto first = out_.begin() + (outOffset_ > 0 && !out_.empty() ? 1 : 0);
    while (at != first && std::prev(at)->due > segment.due) --at;
    out_.insert(at, std::move(segment));
}

void CardSim::QueueOutOfTurn(const std::string& bytes, int delayMs) {
    if (bytes.empty() || !port_.Present()) return;
    InsertByTime({Clock::now() + std::chrono::milliseconds(delayMs), bytes});
}

// Writes what is due by now and stops at the first segment that is not, or when the port takes no
// more.
void CardSim::PumpOutput(Clock::time_point now) {
    while (!out_.empty() && port_.Present()) {
        Segment& seg = out_.front();
        if (seg.due > now) return;
        const std::size_t left = seg.bytes.size() - outOffset_;
        const ssize_t n = ::write(port_.Master(), seg.bytes.data() + outOffset_, left);
        if (n < 0) return;  // full (EAGAIN): poll for room
        outOffset_ += static_cast<std::size_t>(n);
        // A short write: outOffset_ remembers how far the front segment got, and the next pass
        // goes on from there.
        if (outOffset_ < seg.bytes.size()) return;
        out_.pop_front();
        outOffset_ = 0;
    }
    // The port goes a little after the last answer, so that its user has read it.
    if (out_.empty() && removeWhenSent_) {
        // A zero removeAt_ means no moment is set yet. The first pass with an empty queue sets it
        // 200 ms ahead, and a later one removes the port.
        if (removeAt_ == Clock::time_point{})
            removeAt_ = now + std::chrono::milliseconds(kCloseDelayMs);
        if (now >= removeAt_) {
            std::string error;
            Remove(error);
        }
    }
}

timespec CardSim::NextWake(Clock::time_point now) const {
    std::chrono::nanoseconds wait = std::chrono::milliseconds(kTickMs);
    if (out_.empty() && removeWhenSent_) wait = std::chrono::milliseconds(10);
    // Nobody on the line: its master is not watched (it reports the hang-up at once), so an
    // answer due now is tried again soon, as is the line where its openings are not watched.
    const bool lineUnwatched = port_.Present() && !handedOver_ && !lineOpen_;
    if (lineUnwatched && port_.OpenWatch() < 0)
        wait = std::min(wait, std::chrono::nanoseconds(std::chrono::milliseconds(kLineLookMs)));
    if (!out_.empty()) {
        // A segment due in 4 ms makes the loop sleep 4 ms. One already due means no sleep with a
        // user on the line, and 10 ms without.
        const std::chrono::nanoseconds untilDue = out_.front().due - now;
        wait = std::min(wait, untilDue > std::chrono::nanoseconds(0) ? untilDue
                              : lineUnwatched ? std::chrono::milliseconds(kLineLookMs)
                                              : std::chrono::nanoseconds(0));
    }
    const long long ns = wait.count();
    // ppoll takes nanoseconds, so due times that fall between milliseconds are not rounded.
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

void CardSim::WatchLine() {
    const LineLook look = port_.Look();
    const LineSteps steps = ReadLineLook(lineOpen_, look);
    if (steps.opened) Log("--", "opened");
    // An answer the card still owed the port's last user goes to its next one.
    if (steps.opened && !owed_.empty()) {
        for (const Burst& b : owed_) QueueOutOfTurn(b.bytes, options_.faults.owed.ms + b.delayMs);
        owed_.clear();
    }
    // A user that has closed the port may have left its last lines behind: all are read.
    if (look.bytesWaiting) ReadLine(look.hungUp);
    if (handedOver_) {
        lineOpen_ = true;  // a dial: the line is the call's now, looked at again after it
        return;
    }
    if (steps.closed) Log("--", "closed");
    lineOpen_ = !look.hungUp;
}

// With toTheEnd false one read is enough, as the loop comes back for more. After a hang-up it
// reads on until nothing comes or a dial hands the line over.
void CardSim::ReadLine(bool toTheEnd) {
    char buf[4096];
    ssize_t n;
    do {
        n = ::read(port_.Master(), buf, sizeof buf);
        if (n > 0) ReadBytes(buf, static_cast<std::size_t>(n));
    } while (toTheEnd && n > 0 && !handedOver_);
}

// Cuts the stream into command lines at each CR; line_ keeps an unfinished one for the next read.
// LF is skipped, so CR LF counts as CR.
void CardSim::ReadBytes(const char* buf, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const char c = buf[i];
        if (c == '\n') continue;
        if (c != '\r') {
            if (line_.size() < kMaxLine)
                line_ += c;
            else
                lineTooLong_ = true;
            continue;
        }
        // No command begins with this byte, so the model answers with an error and the overlong
        // text is neither run nor logged.
        const std::string line = lineTooLong_ ? std::string("AT\x01") : line_;
        line_.clear();
        lineTooLong_ = false;
        // The echo goes out before the command runs, so ATE0 is itself still echoed.
        if (model_.Echo()) Queue(line + "\r", 0, 0);
        HandleCommandLine(line);
        if (handedOver_) return;  // the rest belongs to the data call
    }
}

void CardSim::HandleCommandLine(const std::string& line) {
    Log("<", MaskSecrets(line));
    ++commands_;
    const Faults& f = options_.faults;
    const auto holds = [&line](const std::string& text) {
        return !text.empty() && line.find(text) != std::string::npos;
    };
    if (holds(f.vanish)) {
        Log(">", "(the port goes away)");
        std::string error;
        Remove(error);
        return;
    }
    bool silent = false;
    for (const auto& s : f.silent) silent = silent || line.find(s) != std::string::npos;
    bool refused = false;
    for (const auto& r : f.refused) refused = refused || line.find(r) != std::string::npos;
    const bool echoed = model_.Echo();
    std::string answer = refused ? model_.Refusal() : model_.Execute(line, Clock::now());
    SaveStateIfChanged();
    if (silent || answer.empty()) {
        Log(">", silent ? "(silent)" : "(nothing)");
    } else {
        std::string noise;
        for (std::size_t i = 0; i < f.garbageBytes; ++i) {
            noise_ = noise_ * 1103515245u + 12345u;
            noise += static_cast<char>(noise_ >> 24);
        }
        int delay = echoed ? kEchoGapMs : 0;
        int gap = 0;  // from the answer before, while the card works off a backlog
        const auto now = Clock::now();
        if (holds(f.slow.text)) delay += f.slow.ms;
        const bool overtaken = holds(f.overtaken.text);
        const bool owed = holds(f.owed.text);
        if (overtaken || owed) {
            const auto bursts = ShapeAnswer(f, answer, noise, delay);
            std::string logged;
            for (const auto& b : bursts) logged += b.bytes;
            Log(">", std::string(owed ? "(owed) " : "(overtaken) ") + Escape(logged));
            for (const auto& b : bursts) {
                if (owed)
                    owed_.push_back(b);
                else
                    QueueOutOfTurn(b.bytes, b.delayMs + f.overtaken.ms);
            }
            // Once: the card was late with one answer, not broken.
            (owed ? options_.faults.owed : options_.faults.overtaken).text.clear();
            if (f.closeAfter > 0 && commands_ >= f.closeAfter) removeWhenSent_ = true;
            return;
        }
        if (f.stallMs > 0 && line.find(f.stallText) != std::string::npos) {
            delay += f.stallMs;
            options_.faults.stallMs = 0;  // once: the card was busy, not broken
            catchingUp_ = true;
        } else if (catchingUp_ && lastDue_ > now) {
            gap = kBacklogGapMs;
        } else {
            catchingUp_ = false;
        }
        const auto bursts = ShapeAnswer(f, answer, noise, delay);
        std::string logged;
        for (const auto& b : bursts) logged += b.bytes;
        Log(">", f.garbageBytes > 0 ? "(" + std::to_string(f.garbageBytes) + " noise bytes) " +
                                          Escape(logged.substr(f.garbageBytes))
                                    : Escape(logged));
        for (const auto& b : bursts) {
            Queue(b.bytes, b.delayMs, gap);
            gap = 0;
        }
    }
    if (f.closeAfter > 0 && commands_ >= f.closeAfter) removeWhenSent_ = true;
}

// Answers one control line. The built-in verbs come first, so an extension cannot replace them;
// for other verbs it gets the whole line, not just the rest.
std::string CardSim::HandleControl(const std::string& line) {
    const std::size_t space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    std::string error;
    if (verb == "remove" || verb == "insert") {
        const bool ok = verb == "remove" ? Remove(error) : Insert(error);
        return ok ? "OK" : "ERROR " + error;
    }
    if (verb == "fault") {
        return ApplyFault(options_.faults, rest, error) ? "OK" : "ERROR " + error;
    }
    if (verb == "send") {
        if (!port_.Present()) return "ERROR removed";
        // Unasked text framed like a verbose result. It lines up behind whatever is already
        // queued.
        Queue("\r\n" + rest + "\r\n", 0, 0);
        return "OK";
    }
    if (verb == "status") {
        const auto& s = model_.State();
        return "OK present=" + std::to_string(port_.Present() ? 1 : 0) + " pty=" + port_.PtyPath() +
               " lock=" + (s.lock ? "1" : "0") + " pin_left=" + std::to_string(s.pinLeft) +
               " puk_left=" + std::to_string(s.pukLeft) + " commands=" + std::to_string(commands_);
    }
    if (verb == "quit") {
        // Run tests this at the top of its loop, so the reply still goes out.
        quit_ = true;
        return "OK";
    }
    for (auto& ext : SimExtensions()) {
        std::string reply;
        if (ext.control && ext.control(*this, line, reply)) return reply;
    }
    return "ERROR unknown command '" + verb + "'";
}

void CardSim::AcceptClient() {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) clients_.push_back({fd, {}});
}

void CardSim::ServeClient(Client& client) {
    char buf[1024];
    const ssize_t n = ::read(client.fd, buf, sizeof buf);
    // End of input, a read error or 65536 characters without a finished line all cost the client
    // its connection.
    if (n <= 0 || client.input.size() > 65536) {
        ::close(client.fd);
        // Only marked here: erasing it now would shift the clients Run is still stepping through
        // by index.
        client.fd = -1;
        return;
    }
    client.input.append(buf, static_cast<std::size_t>(n));
    // One read may bring half a line or several. Each complete one is answered in turn, and the
    // rest waits in input.
    for (std::size_t nl; (nl = client.input.find('\n')) != std::string::npos;) {
        std::string line = client.input.substr(0, nl);
        client.input.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string reply = HandleControl(line) + "\n";
        ::send(client.fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
}

int CardSim::Run() {
    std::string error;
    if (!Start(error)) {
        std::fprintf(stderr, "zr5ka-cardsim: %s\n", error.c_str());
        Stop();
        return 1;
    }
    while (!quit_) {
        // The places are fixed: 0 signals, 1 control socket, 2 port, 3 openings of the port,
        // clients from 4. poll skips a descriptor of -1, so an unused place can stay in the list.
        std::vector<pollfd> fds;
        fds.push_back({signalFd_, POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        short portEvents = 0;
        const bool watchLine = port_.Present() && !handedOver_;
        if (port_.Present() && (lineOpen_ || handedOver_)) {
            if (!handedOver_) portEvents |= POLLIN;
            // Asked for only when a segment is due; a port with room would otherwise wake the loop
            // at once while the answer still has to wait.
            if (!out_.empty() && out_.front().due <= Clock::now()) portEvents |= POLLOUT;
        }
        fds.push_back({portEvents ? port_.Master() : -1, portEvents, 0});
        // While nobody holds the port, its openings wake the card instead.
        fds.push_back({watchLine && !lineOpen_ ? port_.OpenWatch() : -1, POLLIN, 0});
        for (const auto& c : clients_) fds.push_back({c.fd, POLLIN, 0});
        timespec ts = NextWake(Clock::now());
        const int ready = ::ppoll(fds.data(), fds.size(), &ts, nullptr);
        if (ready < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) break;  // SIGTERM, SIGINT, SIGHUP
        // Runs on each pass, whatever woke the loop, since openings and closings are found by
        // looking.
        if (watchLine) WatchLine();
        // Clients are served before the list is thinned and before a new one is accepted, so
        // clients_[i] still matches fds[4 + i].
        for (std::size_t i = 0; i + 4 < fds.size(); ++i)
            if (fds[4 + i].revents & (POLLIN | POLLHUP | POLLERR)) ServeClient(clients_[i]);
        std::erase_if(clients_, [](const Client& c) { return c.fd < 0; });
        if (fds[1].revents & POLLIN) AcceptClient();
        PumpOutput(Clock::now());
        for (auto& ext : SimExtensions())
            if (ext.tick) ext.tick(*this);
    }
    Stop();
    return 0;
}

}  // namespace cardsim
