#include "windows/main/PowerEvents.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <cstdio>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kWho = "ZR5KA Utility";
constexpr const char* kDelayWhy = "The card's port is closed and the connection recorded first";
// logind answers in milliseconds; one that takes longer is not waited for.
constexpr int kCallTimeoutMs = 5000;

}  // namespace

CPowerEvents::CPowerEvents(QObject* parent) : QObject(parent) {}

CPowerEvents::~CPowerEvents() {
    for (Hold* h : {&m_sleepDelay, &m_shutdownDelay, &m_sleepBlock}) {
        h->wanted = false;
        Drop(*h);
    }
}

bool CPowerEvents::Start() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        // Normal in a session without one (a container, a bare X server): information, once.
        static bool told = false;
        if (!std::exchange(told, true))
            std::fprintf(stderr,
                         "zr5ka-utility: note: without a system bus here, the utility does not "
                         "see the machine go to sleep or shut down (%s)\n",
                         qPrintable(bus.lastError().message()));
        return false;
    }
    QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon || !daemon->isServiceRegistered(kService).value()) {
        static bool told = false;
        if (!std::exchange(told, true))
            std::fprintf(stderr,
                         "zr5ka-utility: note: without logind on the system bus, the utility does "
                         "not see the machine go to sleep or shut down\n");
        return false;
    }
    const bool sleep = bus.connect(kService, kPath, kManager, "PrepareForSleep", this,
                                   SLOT(OnPrepareForSleep(bool)));
    const bool shutdown = bus.connect(kService, kPath, kManager, "PrepareForShutdown", this,
                                      SLOT(OnPrepareForShutdown(bool)));
    if (!sleep || !shutdown) {
        std::fprintf(stderr, "zr5ka-utility: logind's signals cannot be watched (%s)\n",
                     qPrintable(bus.lastError().message()));
        return false;
    }
    m_watching = true;
    TakeSleepDelay();
    Request(m_shutdownDelay, "shutdown", "delay", QString::fromUtf8(kDelayWhy));
    return true;
}

void CPowerEvents::OnPrepareForSleep(bool start) {
    Q_EMIT sleepSignal(start);
}

void CPowerEvents::OnPrepareForShutdown(bool start) {
    Q_EMIT shutdownSignal(start);
}

void CPowerEvents::ReleaseSleepDelay() {
    m_sleepDelay.wanted = false;
    if (m_sleepDelay.fd >= 0) Q_EMIT sleepDelayReleasing();
    Drop(m_sleepDelay);
}

void CPowerEvents::TakeSleepDelay() {
    if (!m_watching || m_sleepDelay.fd >= 0) return;
    Request(m_sleepDelay, "sleep", "delay", QString::fromUtf8(kDelayWhy));
}

void CPowerEvents::ReleaseShutdownDelay() {
    m_shutdownDelay.wanted = false;
    Drop(m_shutdownDelay);
}

void CPowerEvents::SetSleepBlock(const QString& reason) {
    if (!m_watching) return;
    if (reason.isEmpty()) {
        m_sleepBlock.wanted = false;
        m_sleepBlock.why.clear();
        Drop(m_sleepBlock);
        return;
    }
    if (m_sleepBlock.wanted && m_sleepBlock.why == reason) return;
    // The block with the old reason stays until the new one is held: no gap in between.
    Request(m_sleepBlock, "sleep", "block", reason);
}

void CPowerEvents::Drop(Hold& hold) {
    if (hold.fd >= 0) ::close(hold.fd);
    hold.fd = -1;
}

void CPowerEvents::Request(Hold& hold, const char* what, const char* mode, const QString& why) {
    hold.wanted = true;
    hold.why = why;
    const unsigned generation = ++hold.generation;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, "Inhibit");
    call << QString::fromUtf8(what) << QString::fromUtf8(kWho) << why << QString::fromUtf8(mode);
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::systemBus().asyncCall(call, kCallTimeoutMs), this);
    const QString label = QStringLiteral("%1 %2").arg(QString::fromUtf8(mode), QString::fromUtf8(what));
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, &hold, generation, label](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
                if (reply.isError()) {
                    std::fprintf(stderr, "zr5ka-utility: logind gave no %s inhibitor: %s\n",
                                 qPrintable(label), qPrintable(reply.error().message()));
                    return;
                }
                const QDBusUnixFileDescriptor got = reply.value();
                const int fd = got.isValid() ? ::fcntl(got.fileDescriptor(), F_DUPFD_CLOEXEC, 0) : -1;
                if (fd < 0) {
                    std::fprintf(stderr, "zr5ka-utility: logind's %s inhibitor came without a "
                                         "descriptor\n", qPrintable(label));
                    return;
                }
                if (!hold.wanted || generation != hold.generation) {
                    ::close(fd);  // no longer wanted, or a newer request replaces it
                    return;
                }
                Drop(hold);
                hold.fd = fd;
            });
}
