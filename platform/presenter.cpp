// The two presenters: the terminal one (diffs sent in one write) and the
// headless one (snapshots to X1007_SCREEN, nothing else).
#include "platform/presenter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/terminal_caps.h"
#include "platform/terminal_io.h"

namespace plat {
namespace {

PresenterKind g_kind = PresenterKind::none;
int g_bells = 0;
int g_snapshots = 0;
bool g_snapshot_error_told = false;

// The terminal as last sent.
Video g_sent;
bool g_sent_valid = false;
TermView g_sent_view;
TermView g_view;
bool g_size_known = false;
TermState g_term;         // what the terminal holds besides the cells
int g_bells_pending = 0;  // rung since the last frame: sent after the next one

// Keeps what was sent: the rows that changed and everything after the cells.
void remember_sent(const Video& now, uint32_t unchanged_rows) {
  if (!g_sent_valid) unchanged_rows = 0;
  for (int r = 0; r < kScreenRows; ++r) {
    if ((unchanged_rows & (1u << r)) != 0) continue;
    std::memcpy(&g_sent.cells[r * kScreenCols], &now.cells[r * kScreenCols],
                sizeof(Cell) * kScreenCols);
  }
  constexpr size_t kAfterCells = offsetof(Video, cursor_row);
  static_assert(kAfterCells == sizeof(Video::cells), "the cells come first");
  std::memcpy(reinterpret_cast<char*>(&g_sent) + kAfterCells,
              reinterpret_cast<const char*>(&now) + kAfterCells, sizeof(Video) - kAfterCells);
}

void terminal_flush() {
  if (term::take_redraw() || !g_size_known) {
    term::size(g_view.rows, g_view.cols);
    // GNU screen erases in the default colours unless told otherwise;
    // where that is not known, every cell of a repaint is sent.
    g_view.erases_in_colour = terminal_erases_in_colour();
    g_size_known = true;
    g_sent_valid = false;
  }
  const Video& now = video();
  g_view.top = window_top(g_view.top, now.cursor_row, g_view.rows);
  uint32_t unchanged = 0;
  std::string bytes =
      frame_update(g_sent_valid ? &g_sent : nullptr, g_sent_view, now, g_view, g_term, &unchanged);
  // The bell goes after a whole frame: rung while a screen is being drawn,
  // it must not send the half that is there.
  bytes.append(static_cast<size_t>(g_bells_pending), '\a');
  g_bells_pending = 0;
  if (!bytes.empty()) term::write_all(bytes.data(), bytes.size());
  remember_sent(now, unchanged);
  g_sent_view = g_view;
  g_sent_valid = true;
}

}  // namespace

PresenterKind presenter_kind() { return g_kind; }

void presenter_start(bool headless) {
  if (headless) {
    g_kind = PresenterKind::headless;
    return;
  }
  if (!term::open_terminal()) {
    g_kind = PresenterKind::none;
    return;
  }
  g_kind = PresenterKind::terminal;
  term::enter();
  g_sent_valid = false;
  g_size_known = false;
}

void presenter_stop() {
  if (g_kind != PresenterKind::terminal) return;
  if (term::entered()) terminal_flush();
  term::leave();
}

void presenter_flush() {
  if (g_kind == PresenterKind::terminal && term::entered()) terminal_flush();
}

void presenter_bell() {
  ++g_bells;
  if (g_kind == PresenterKind::terminal && term::entered()) ++g_bells_pending;
}

int presenter_bell_count() { return g_bells; }

void presenter_snapshot(const char* reason) {
  if (g_kind != PresenterKind::headless) return;
  const char* path = std::getenv("X1007_SCREEN");
  if (path == nullptr || *path == 0) return;
  std::string text = snapshot_text(video(), g_snapshots + 1, reason, g_bells);
  int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  size_t done = 0;
  while (ok && done < text.size()) {
    ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    ok = w > 0;
    if (ok) done += static_cast<size_t>(w);
  }
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (ok) {
    ++g_snapshots;
  } else if (!g_snapshot_error_told) {
    g_snapshot_error_told = true;
    std::fprintf(stderr, "cannot write the screen snapshot to %s: %s\n", path,
                 std::strerror(errno));
  }
}

void presenter_suspend() {
  if (g_kind != PresenterKind::terminal) return;
  if (term::entered()) terminal_flush();
  term::leave_for_child();
}

void presenter_resume() {
  if (g_kind != PresenterKind::terminal) return;
  term::enter_after_child();
  g_sent_valid = false;
  g_size_known = false;
  terminal_flush();
}

bool presenter_lend() {
  if (g_kind != PresenterKind::terminal || !term::entered()) return false;
  terminal_flush();
  term::lend();
  return true;
}

void presenter_take_back() {
  if (g_kind != PresenterKind::terminal) return;
  term::take_back();
  // The terminal shows what the child left; the next frame sends everything.
  g_sent_valid = false;
  g_size_known = false;
}

}  // namespace plat
