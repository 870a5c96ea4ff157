// Entry commands run at once take turns: many zr5ka-cli started together into the nine free
// slots each either saves (and its entry stays) or is refused for its true reason.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "CliProcess.h"
#include "TempDir.h"

namespace {

// One zr5ka-cli started without waiting for it; Finish reads its output and waits.
class StartedCli {
public:
    StartedCli(const std::string& commonAppData, const std::vector<std::string>& args,
               const std::string& input) {
        int in[2], out[2];
        // Close-on-exec, so that no other child started meanwhile keeps this one's pipes open.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        std::vector<std::string> full{std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cli"};
        full.insert(full.end(), args.begin(), args.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::setenv("ZR5KA_COMMON_APPDATA", commonAppData.c_str(), 1);
            std::vector<char*> argv;
            for (auto& a : full) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        (void)!::write(in[1], input.data(), input.size());
        ::close(in[1]);
        out_ = out[0];
    }
    CliResult Finish() {
        CliResult run;
        char buf[4096];
        for (ssize_t n; out_ >= 0 && (n = ::read(out_, buf, sizeof buf)) > 0;)
            run.out.append(buf, static_cast<std::size_t>(n));
        if (out_ >= 0) ::close(out_);
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        return run;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

class EntryTurnsCliTest : public ::testing::TestWithParam<int> {};

TEST_P(EntryTurnsCliTest, ParallelCreatesIntoTheFreeSlotsKeepEveryAcknowledgedEntry) {
    const int processes = GetParam();
    TempDir common;
    ASSERT_EQ(RunCli(common.path(), {"entries-reset"}).exitCode, 0);  // slot 0 taken, 1-9 free
    std::vector<StartedCli> started;
    started.reserve(static_cast<std::size_t>(processes));
    for (int i = 0; i < processes; ++i) {
        const int slot = 1 + i % 9;
        started.emplace_back(common.path(),
                             std::vector<std::string>{"entry-create", std::to_string(slot),
                                                      "p" + std::to_string(i) + ".example",
                                                      "u" + std::to_string(i),
                                                      "*99***" + std::to_string(slot + 1) + "#"},
                             "pw" + std::to_string(i) + "\n");
    }
    std::map<int, std::string> saved;  // slot -> the name acknowledged there
    for (int i = 0; i < processes; ++i) {
        const CliResult r = started[static_cast<std::size_t>(i)].Finish();
        const int slot = 1 + i % 9;
        SCOPED_TRACE("process " + std::to_string(i) + ":\n" + r.out);
        if (HasLine(r, "result=0")) {
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_EQ(saved.count(slot), 0u) << "two creates acknowledged in one slot";
            saved[slot] = "p" + std::to_string(i) + ".example";
            continue;
        }
        // The only refusal: the slot is taken, by the entry that took it.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(HasLine(r, "result=183"));
        EXPECT_NE(r.out.find("reason=slot " + std::to_string(slot) + " holds p"),
                  std::string::npos);
    }
    EXPECT_EQ(saved.size(), 9u) << "every free slot is taken by one of them";
    const CliResult listed = RunCli(common.path(), {"entries"});
    for (const auto& [slot, name] : saved) {
        EXPECT_TRUE(HasLine(listed, "slot" + std::to_string(slot) + "=" + name)) << listed.out;
        const CliResult shown = RunCli(common.path(), {"entry-show", name});
        EXPECT_TRUE(HasLine(shown, "user=u" + name.substr(1, name.find('.') - 1))) << shown.out;
        EXPECT_TRUE(HasLine(shown, "password=set")) << shown.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Processes, EntryTurnsCliTest, ::testing::Values(9, 20, 50),
                         [](const auto& info) { return std::to_string(info.param); });

// A command waits while another process holds the turn, and goes on once it is given up.
TEST(EntryTurnsCli, ACommandWaitsWhileAnotherProcessHoldsTheTurn) {
    TempDir common;
    ASSERT_EQ(RunCli(common.path(), {"entries-reset"}).exitCode, 0);
    const std::string lock = common.path() + "/Quillon Works/ZR5KA Utility/ZR5KAUTL.pbk.lock";
    const int held = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0) << "the entries' lock file is beside the phonebook";
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    StartedCli create(common.path(), {"entry-create", "3", "w.example", "u", "*99***4#"}, "pw\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ::close(held);
    const CliResult r = create.Finish();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(800));
    EXPECT_TRUE(HasLine(r, "result=0")) << r.out;
    EXPECT_TRUE(HasLine(RunCli(common.path(), {"entries"}), "slot3=w.example"));
}

}  // namespace
