#pragma once
// Runs zr5ka-cardsim from the build folder for one test, on a link in the test's own temporary
// folder, and stops it afterwards. A test fails (it does not skip) when the card cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TempDir.h"

extern char** environ;

class CardSimProcess {
public:
    static std::string Binary() { return std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cardsim"; }

    explicit CardSimProcess(std::vector<std::string> args = {}) : link_(dir_.path() + "/card") {
        Start(std::move(args));
    }
    ~CardSimProcess() { Stop(); }

    const std::string& link() const { return link_; }
    const std::string& dir() const { return dir_.path(); }
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    void Start(std::vector<std::string> args) {
        // Its own device file stays in a folder of this test that no discovery looks at unless
        // a test points ZR5KA_DEVICE_DIR there.
        args.insert(args.begin(), {Binary(), "--exit-with-parent", "--link", link_, "--device-dir",
                                   dir_.path() + "/announced"});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(access(Binary().c_str(), X_OK), 0) << "zr5ka-cardsim not built: " << Binary();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // Ready once the link exists (it is made last); generous for a loaded machine.
        for (int i = 0; i < 2000 && !Present(); ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                FAIL() << "zr5ka-cardsim ended at start, status " << status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(Present()) << "zr5ka-cardsim made no link " << link_;
    }

    bool Present() const {
        struct stat st {};
        return stat(link_.c_str(), &st) == 0;
    }

    // Runs "zr5ka-cardsim --control LINK COMMAND"; its exit status.
    int Control(const std::string& command) const {
        const std::string cmd = Binary() + " --control '" + link_ + "' " + command + " >/dev/null";
        return WEXITSTATUS(std::system(cmd.c_str()));
    }

    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    TempDir dir_;
    std::string link_;
    pid_t pid_ = -1;
};
