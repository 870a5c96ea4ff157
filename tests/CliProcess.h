#pragma once
// Running zr5ka-cli as a user runs it: a data folder of the test's, input on standard input,
// optionally behind a wrapper (strace, setpriv) that the test puts in front of it.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

struct CliResult {
    int exitCode = -1;  // -1 when it did not exit normally
    int signal = 0;     // the signal that ended it, if any
    std::string out;
};

// env: further NAME=value settings of the child's environment.
inline CliResult RunCli(const std::string& commonAppData, const std::vector<std::string>& args,
                        const std::string& input = "",
                        const std::vector<std::string>& wrapper = {},
                        const std::vector<std::string>& env = {}) {
    const std::string program = std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cli";
    std::vector<std::string> full = wrapper;
    full.push_back(program);
    full.insert(full.end(), args.begin(), args.end());
    int in[2], out[2];
    CliResult run;
    if (::pipe(in) != 0 || ::pipe(out) != 0) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::close(in[1]);
        ::close(out[0]);
        ::setenv("ZR5KA_COMMON_APPDATA", commonAppData.c_str(), 1);
        for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (const auto& a : full) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    (void)!::write(in[1], input.data(), input.size());
    ::close(in[1]);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) run.out.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return run;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

inline bool HasLine(const CliResult& r, const std::string& line) {
    return ("\n" + r.out).find("\n" + line + "\n") != std::string::npos;
}
