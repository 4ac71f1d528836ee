/*
 * Runs helper programs by fork and exec, and ends them with SIGTERM followed by a blocking wait
 * that reaps them.
 */
#include "ChildProcess.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vxtest {

pid_t StartTiedChild(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the test process
  execvp(args[0], args.data());
  // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers inherited from
  // the test process.
  _exit(127);
}

void EndChild(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

}  // namespace vxtest
