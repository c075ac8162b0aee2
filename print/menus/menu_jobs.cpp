// The print jobs of the menus: the PAK run of one copy or page with its
// display, the copy loop's counting and the progress line.
#include "print/menus/menu_jobs.h"

#include <chrono>
#include <string>
#include <thread>

#include "common/keyboard.h"
#include "common/screen.h"
#include "platform/keys.h"
#include "print/menus/menu_screen.h"
#include "print/messages/messages.h"
#include "print/output/job_report.h"
#include "print/output/output.h"
#include "print/pak/pak_run.h"
#include "print/printers/config.h"
#include "print/printers/copy_limit.h"
#include "print/start/state.h"

namespace print {

namespace {

using namespace x1007;

// Runs the print jobs of the menus and holds the numbers their progress line shows. A job first
// takes the saved order from apply_forced_order, then sets the progress, calls doprint for each
// page and steps on with next_copy; end_job finally needs that saved order back. The progress
// values are kept here because show_progress takes no arguments and also serves as a callback of
// the run display.
int g_copy = 1, g_copies = 1;
char g_page_letter = ' ';

// Waits at most 15 x 20 = 300 ms. A key ends the wait early and is consumed, so the menu does not
// see it.
void short_pause() {
  for (int i = 0; i < 15; ++i) {
    if (plat::key_ready()) {
      plat::key_wait();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

void show_job_report(int row) {
  std::string where = take_job_report();
  if (where.empty()) return;
  clear_menu_row(row);
  put_text_cut(row, 3, where, cls::highlight, 75);
}

bool is_digit_key(int key) { return key >= '1' && key <= '9'; }

bool next_copy(char& c, char key) {
  // With infinite copies the key is no limit, and only infinite_copies_may_go_on ends the loop.
  // Otherwise key '3' gives '1', '2', '3' and then false, with c left unchanged.
  if (g_print_state.infinite) {
    if (!infinite_copies_may_go_on()) return false;
    c = c == '9' ? '0' : char(c + 1);
    return true;
  }
  if (c >= key) return false;
  ++c;
  return true;
}

void end_job(ConfigOption<BlockOrder> saved_order) {
  end_output();
  prtclose();
  end_job_report();
  g_print_state.order = saved_order;
  g_output.d_device.clear();
  g_output.stop = false;
  g_print_state.dev_block = 255;
  g_print_state.dev_command = 255;
  // Cleared here so that the next digit key counts copies again.
  g_print_state.infinite = false;
}

ConfigOption<BlockOrder> apply_forced_order() {
  const ConfigOption<BlockOrder> saved = g_print_state.order;
  BlockOrder forced;
  if (forced_order(forced)) g_print_state.order = {forced, false};
  return saved;
}

void set_progress(int copy, int copies, char page_letter) {
  g_copy = copy;
  g_copies = copies;
  g_page_letter = page_letter;
}

char progress_page_letter() { return g_page_letter; }

void show_progress() {
  int row = menu_prompt_row();
  put_text(row, 3, "PRINTING COPY # OF #   ......   Hit P anytime to stop printing",
           cls::empty_addendum);
  // Only the last digit fits: copy 10 shows as 0.
  put_char_at(row, 17, uint8_t('0' + (g_copy % 10)), cls::empty_addendum);
  // Infinite copies go on until stopped: the count is the infinity sign,
  // not the 9 of the key they run as.
  constexpr uint8_t kInfinity = 0xEC;
  put_char_at(row, 22, g_print_state.infinite ? kInfinity : uint8_t('0' + (g_copies % 10)),
              cls::empty_addendum);
  put_char_at(row, 24, uint8_t(g_page_letter), cls::empty_addendum);
}

int doprint(int row, int col, std::string_view path, int mode) {
  // Page jobs pass the block index plus one, so block 0 arrives as mode 1 and 0 never means a
  // page.
  if (mode == 0 || mode == -1) error("doprint() arg4");
  g_print_state.block = 0;
  g_print_state.command = 0;
  if (queuing_on()) {
    clear_menu_row(row);
    put_text(row, col, "Queuing being processed", cls::computed);
    short_pause();
  }
  clear_menu_row(row);
  put_text_cut(row, col, "Executing " + std::string(path), cls::label, 76 - col);
  run_pak(path, mode, true, row, col);
  int result = 0;
  if (g_output.stop) {
    // The stop request is used up here and handed on as ESC; left set, it would also end the next
    // run.
    g_output.stop = false;
    result = key::Esc;
  }
  clear_menu_row(row);
  // A queued job is queued once, not once per copy.
  if (queuing_on()) result = key::Esc;
  return result;
}

}  // namespace print
