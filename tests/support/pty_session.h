// One of the suite's programs on a pseudo-terminal, for tests and
// benchmarks: keys typed as a terminal sends them, every byte the program
// writes collected, frames told apart by the quiet after them.
#pragma once
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

struct PtySession {
  int master = -1;
  pid_t pid = -1;
  std::string output;  // every byte so far
  // Set: the cursor-style and device-attribute questions the presenter asks
  // are answered (by read_until) as a terminal with a steady block does.
  bool answers = false;
  size_t asked = 0;  // the output is searched for questions from here

  // Starts program with args in cwd; env entries "NAME=value" are added,
  // X1007_KEYS and X1007_SCREEN are removed (keys come from the terminal).
  PtySession(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::string>& env, const std::string& cwd, int rows = 25,
             int cols = 80) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    pid = ::forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
      ::unsetenv("X1007_KEYS");
      ::unsetenv("X1007_SCREEN");
      ::unsetenv("XSHELL_SCREEN");
      for (const std::string& kv : env) ::putenv(const_cast<char*>(kv.c_str()));
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;
  ~PtySession() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (master >= 0) ::close(master);
  }

  // Reads until the program has written something and then stayed quiet
  // for quiet_ms (or limit_ms passed); returns what came in this call.
  std::string settle(int quiet_ms = 200, int limit_ms = 10000) {
    size_t from = output.size();
    auto start = std::chrono::steady_clock::now();
    for (;;) {
      auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - start)
                       .count();
      if (spent >= limit_ms) break;
      int wait = output.size() > from ? quiet_ms : static_cast<int>(limit_ms - spent);
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, wait) <= 0) {
        if (output.size() > from) break;
        continue;
      }
      char buf[8192];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      output.append(buf, static_cast<size_t>(n));
    }
    return output.substr(from);
  }

  void answer_questions() {
    static const std::string kQuestion = "\x1bP$q q\x1b\\\x1b[c";
    if (!answers) return;
    if (asked > output.size()) asked = 0;  // the output was cleared
    for (size_t at = output.find(kQuestion, asked); at != std::string::npos;
         at = output.find(kQuestion, asked)) {
      asked = at + kQuestion.size();
      type("\x1bP1$r2 q\x1b\\\x1b[?64;1;22c");
    }
  }

  // Reads until the output after from holds what; false when limit_ms pass
  // or the terminal closes first.
  bool read_until(const std::string& what, size_t from = 0, int limit_ms = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    for (;;) {
      answer_questions();
      if (output.find(what, from) != std::string::npos) return true;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[8192];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) return false;
      output.append(buf, static_cast<size_t>(n));
    }
  }

  // Reads until the program has been quiet for quiet_ms, whether or not it
  // wrote anything (at most a hundred rounds).
  void drain(int quiet_ms) {
    for (int rounds = 0; rounds < 100; ++rounds) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, quiet_ms) <= 0) return;
      char buf[8192];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) return;
      output.append(buf, static_cast<size_t>(n));
    }
  }

  void type(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  // Types the bytes and returns what the program wrote in answer.
  std::string key(const std::string& bytes, int quiet_ms = 200) {
    type(bytes);
    return settle(quiet_ms);
  }

  void resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master, TIOCSWINSZ, &ws);
    if (pid > 0) ::kill(pid, SIGWINCH);
  }

  // The exit code, or 128 + the signal that ended it; -1 after limit_ms.
  // The terminal is kept drained so that the program never blocks writing.
  int wait_exit(int limit_ms = 15000) {
    bool closed = master < 0;
    for (int waited = 0; waited < limit_ms; waited += 10) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      pollfd p{master, POLLIN, 0};
      if (!closed && ::poll(&p, 1, 0) > 0) {
        char buf[8192];
        if (::read(master, buf, sizeof buf) <= 0) closed = true;
      }
      ::usleep(10000);
    }
    return -1;
  }

  int wait_status() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
};

}  // namespace testsupport
