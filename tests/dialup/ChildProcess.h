#pragma once
// Running part of a test in a child process: to drop root's privileges (root writes where
// permissions say no), or to kill it at a chosen moment.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// The account a privilege-dropping child runs as.
inline constexpr uid_t kNobody = 65534;

// Runs body in a child (as kNobody when we are root) and returns its exit status, or -1 when
// the child could not be started or did not exit normally. The child never returns to the test.
inline int RunInChild(const std::function<int()>& body, bool dropPrivileges) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (dropPrivileges && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(125);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
