// The program's life on the host: environment, drives, launcher block, key
// script, presenter and signals at start; the one way out at the end.
#include "platform/session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/block.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/presenter.h"
#include "platform/safe_write.h"
#include "platform/terminal_io.h"

namespace plat {
namespace {

char g_program[64] = "x1007";
bool g_headless = false;
bool g_started = false;
bool g_exiting = false;
StopHandler g_stop_handler = nullptr;
bool g_stopping = false;
std::string g_after_end;  // written after the terminal is given back

void write_message(const char* text) {
  size_t n = std::strlen(text);
  std::fwrite(text, 1, n, stderr);
  if (n == 0 || text[n - 1] != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
}

// A program that returns from main or calls exit() itself still gives the
// terminal back and leaves its script position.
void at_exit() {
  if (g_exiting) return;
  g_exiting = true;
  remove_scratch_files();
  key_script_save_position();
  if (presenter_kind() == PresenterKind::terminal) {
    presenter_stop();
    char text[96];
    std::snprintf(text, sizeof text, "%s ended", g_program);
    write_message(text);
  }
}

// A program ended by a signal leaves no half-written temporary and none of
// its scratch files behind.
void on_fatal_signal() {
  remove_temporaries_in_flight();
  remove_scratch_files();
  key_script_save_position_from_signal();
}

// Child programs run in other directories: a relative host path in the
// environment is made absolute so that they find the same file.
void make_absolute(const char* name, const char* cwd) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == 0 || *value == '/') return;
  std::string absolute = std::string(cwd) + "/" + value;
  ::setenv(name, absolute.c_str(), 1);
}

}  // namespace

void session_start(int argc, char** argv) {
  if (g_started) return;
  g_started = true;
  if (argc > 0 && argv != nullptr && argv[0] != nullptr) {
    const char* slash = std::strrchr(argv[0], '/');
    std::snprintf(g_program, sizeof g_program, "%s", slash != nullptr ? slash + 1 : argv[0]);
  }
  term::install_signal_handlers(g_program, &on_fatal_signal);
  // Only a launcher that is our parent lends its screen; the variable never
  // reaches the programs this one starts.
  if (const char* lender = std::getenv(term::kLentScreenVariable); lender != nullptr) {
    term::set_screen_lent(std::strtol(lender, nullptr, 10) == static_cast<long>(::getppid()) &&
                          *lender != 0);
    ::unsetenv(term::kLentScreenVariable);
  }

  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) == nullptr) std::snprintf(cwd, sizeof cwd, "/");
  for (const char* name : {"X1007_KEYS", "X1007_SCREEN", "XSHELL_BLOCK"}) make_absolute(name, cwd);
  const char* drives = std::getenv("XSHELL_DRIVES");
  if (!drives_init(drives, cwd)) {
    std::fprintf(stderr, "%s: XSHELL_DRIVES \"%s\" cannot be used; see the drive map format\n",
                 g_program, drives != nullptr ? drives : "");
  }
  launcher_block();

  const char* keys = std::getenv("X1007_KEYS");
  g_headless = keys != nullptr && *keys != 0;
  if (g_headless) {
    std::string error;
    if (!key_script_load(keys, error)) {
      std::fprintf(stderr, "%s: %s\n", g_program, error.c_str());
      std::fflush(stderr);
      ::_exit(97);
    }
  } else {
    key_script_unload();
  }
  presenter_start(g_headless);
  std::atexit(at_exit);
}

void session_start_batch(int argc, char** argv) {
  if (argc > 0 && argv != nullptr && argv[0] != nullptr) {
    const char* slash = std::strrchr(argv[0], '/');
    std::snprintf(g_program, sizeof g_program, "%s", slash != nullptr ? slash + 1 : argv[0]);
  }
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) == nullptr) std::snprintf(cwd, sizeof cwd, "/");
  const char* drives = std::getenv("XSHELL_DRIVES");
  if (!drives_init(drives, cwd)) {
    std::fprintf(stderr, "%s: XSHELL_DRIVES \"%s\" cannot be used; see the drive map format\n",
                 g_program, drives != nullptr ? drives : "");
  }
  launcher_block();
}

void session_exit(int code, const char* message) {
  presenter_flush();
  char reason[32];
  std::snprintf(reason, sizeof reason, "exit %d", code);
  presenter_snapshot(reason);
  g_exiting = true;
  remove_scratch_files();
  key_script_save_position();
  presenter_stop();
  if (!g_after_end.empty()) write_message(g_after_end.c_str());
  if (message != nullptr && *message != 0) {
    write_message(message);
  } else if (code != 0 && g_after_end.empty()) {
    // An error end without a message still says how the program ended.
    char text[96];
    std::snprintf(text, sizeof text, "%s: exit %d", g_program, code);
    write_message(text);
  }
  std::exit(code);
}

void session_message_after_end(const std::string& text) { g_after_end = text; }

void session_save_key_position() { key_script_save_position(); }

void session_reload_key_position() {
  std::string error;
  if (!key_script_reload(error)) {
    presenter_stop();
    std::fprintf(stderr, "%s: %s\n", g_program, error.c_str());
    std::fflush(stderr);
    ::_exit(97);
  }
}

bool session_headless() { return g_headless; }

void session_on_stop(StopHandler handler) {
  g_stop_handler = handler;
  term::defer_stop_signals(handler != nullptr);
}

void session_serve_stop(bool keyboard_gone) {
  if (g_stopping) return;
  if (!keyboard_gone && term::stop_signal() == 0) return;
  if (g_stop_handler == nullptr) {
    if (keyboard_gone) session_exit(1, "The keyboard input ended.");
    return;
  }
  g_stopping = true;
  term::hold_stop_signals();
  g_stop_handler();
  // Nothing to save: the program ends as the request asked.
  char text[96];
  int sig = term::stop_signal();
  std::snprintf(text, sizeof text, "%s: ended by %s", g_program,
                keyboard_gone ? "the end of the keyboard input"
                              : (sigabbrev_np(sig) != nullptr ? sigabbrev_np(sig) : "a signal"));
  session_exit(1, text);
}

bool session_stopping() { return g_stopping; }

}  // namespace plat
