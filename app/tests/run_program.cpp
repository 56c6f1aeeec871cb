/*
 * Forks a child with pipes as its standard input and output, runs argv[0] there as a path (PATH is
 * not searched), sends it the input and collects standard output and error together until end of
 * file, then reaps it.
 */
#include "run_program.h"

#include <sys/wait.h>
#include <unistd.h>

namespace qx::app::windows::testing {

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input) {
    ProgramResult result;
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(in[1]);
        ::close(out[0]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (!input.empty()) (void)!::write(in[1], input.data(), input.size());
    ::close(in[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal keeps -1, as does a failed pipe; a failed execv shows as 127.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace qx::app::windows::testing
