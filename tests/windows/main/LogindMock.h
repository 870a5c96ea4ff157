#pragma once
// A system bus of the test's own (dbus-daemon) with logind stood in by python-dbusmock's logind
// template. Started once per test program, before the first use of the system bus, because Qt
// keeps its system-bus connection for the life of the process.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QTest>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "TempDir.h"

extern char** environ;

struct Inhibitor {
    std::string what, who, why, mode;
};

class LogindMock {
public:
    static LogindMock& Get() {
        static LogindMock mock;
        return mock;
    }
    ~LogindMock() {
        for (pid_t p : {mock_, daemon_})
            if (p > 0) {
                ::kill(p, SIGTERM);
                ::waitpid(p, nullptr, 0);
            }
    }
    bool Ready() const { return ready_; }

    // Back to the template's own methods and no inhibitors of earlier tests.
    void Reset() {
        Call("org.freedesktop.DBus.Mock", "Reset", {});
        QTest::qWait(50);
    }
    // A method of logind's replaced by this Python code (dbusmock's AddMethod).
    void Replace(const char* name, const char* in, const char* out, const char* code) {
        Call("org.freedesktop.DBus.Mock", "AddMethod",
             {QString("org.freedesktop.login1.Manager"), QString(name), QString(in),
              QString(out), QString(code)});
    }
    void EmitSleep(bool start) { Emit("PrepareForSleep", start); }
    void EmitShutdown(bool start) { Emit("PrepareForShutdown", start); }

    std::vector<Inhibitor> Inhibitors() {
        std::vector<Inhibitor> out;
        const QDBusMessage reply = Call("org.freedesktop.login1.Manager", "ListInhibitors", {});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return out;
        const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            arg.beginStructure();
            arg >> what >> who >> why >> mode >> uid >> pid;
            arg.endStructure();
            out.push_back({what.toStdString(), who.toStdString(), why.toStdString(),
                           mode.toStdString()});
        }
        arg.endArray();
        return out;
    }
    // How many inhibitors of the utility's of this kind are held now.
    int Count(const std::string& what, const std::string& mode, std::string* why = nullptr) {
        int n = 0;
        for (const auto& i : Inhibitors())
            if (i.who == "ZR5KA Utility" && i.what == what && i.mode == mode) {
                ++n;
                if (why) *why = i.why;
            }
        return n;
    }
    // Waits (running the event loop) until pred holds; false after the time-out.
    template <class P>
    static bool WaitFor(P pred, int timeoutMs = 10000) {
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            if (pred()) return true;
            QTest::qWait(20);
        }
        return pred();
    }

private:
    LogindMock() {
        const std::string socket = dir_.path() + "/system_bus";
        const std::string address = "unix:path=" + socket;
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
        daemon_ = Spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                         "--address=" + address});
        struct stat st {};
        for (int i = 0; i < 500 && ::stat(socket.c_str(), &st) != 0; ++i) ::usleep(10000);
        mock_ = Spawn({"/usr/bin/python3", "-m", "dbusmock", "--template", "logind"});
        QDBusConnection bus = QDBusConnection::systemBus();
        for (int i = 0; i < 1000 && bus.isConnected() && !ready_; ++i) {
            ready_ = bus.interface()->isServiceRegistered("org.freedesktop.login1").value();
            if (!ready_) ::usleep(10000);
        }
    }
    static pid_t Spawn(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    QDBusMessage Call(const char* iface, const char* method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            "org.freedesktop.login1", "/org/freedesktop/login1", iface, method);
        m.setArguments(args);
        return QDBusConnection::systemBus().call(m, QDBus::Block, 5000);
    }
    void Emit(const char* signal, bool start) {
        const QDBusMessage r =
            Call("org.freedesktop.DBus.Mock", "EmitSignal",
                 {QString("org.freedesktop.login1.Manager"), QString(signal), QString("b"),
                  QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(start))})});
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage) << r.errorMessage().toStdString();
    }

    TempDir dir_;
    pid_t daemon_ = -1;
    pid_t mock_ = -1;
    bool ready_ = false;
};
