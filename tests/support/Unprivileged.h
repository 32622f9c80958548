#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace ov::test {

// Runs `body` where file permissions apply. Tests often run as root, for
// whom a folder without read permission is still readable; there the body
// runs in a child process that has given up root for the "nobody" account
// (uid and gid 65534) and makes its own temporary folders. Otherwise it runs
// in this process. Returns the body's result (0 for success, by convention a
// number naming the first failed check otherwise), or -1 when the child
// could not drop its rights or did not end normally.
inline int RunUnprivileged(const std::function<int()> &body)
{
    if (::geteuid() != 0)
        return body();
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::geteuid() == 0)
            ::_exit(255);
        ::_exit(body() & 0xff);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace ov::test
