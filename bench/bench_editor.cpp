// The form editor's speed: keys per second through form1007 run headless
// over a long script (the rent schedule filled in again and again), and the
// bytes the terminal presenter sends per typed character.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "form/editor/line_editor.h"
#include "platform/presenter.h"
#include "platform/video.h"

namespace {

std::string bin_dir() {
  char path[4096] = {};
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  std::string self = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("./x");
  return self.substr(0, self.rfind('/'));
}

// A launcher block for drive C: at dir.
void write_block(const std::string& file) {
  std::string b(2048, '\0');
  b[252] = static_cast<char>(0xAA);
  b[253] = static_cast<char>(0xAB);
  auto put = [&b](int offset, const std::string& s) { b.replace(254 + offset, s.size(), s); };
  put(x1007::setting::RPTEXT, std::string("RNT\0", 4));
  put(x1007::setting::SELFNAME, "FORM1007.EXE");
  put(x1007::setting::PRINTNAME, "K1007.EXE");
  for (int k = 0; k < 16; ++k) b[254 + x1007::setting::COLORS + k] = static_cast<char>(0x17 + k);
  b[254 + x1007::setting::INSERTMODE] = 1;
  std::ofstream(file, std::ios::binary) << b;
}

// One pass over the rent schedule: every field of every column emptied,
// typed and left with Enter; the end-of-page prompts answered with Enter.
int visitable_in(int table, int first, int last) {
  int n = 0;
  for (int f = first; f <= last; ++f) {
    int k = x1007::field_kind(table, f);
    n += (k != x1007::kind::continuation && k != x1007::kind::computed && k != 7 &&
          k != x1007::kind::hidden);
  }
  return n;
}

std::string one_pass(long& keys) {
  std::string s;
  const int rent_first[] = {0, 9, 20, 31}, rent_last[] = {8, 19, 30, 41};
  const int grid_first[] = {0, 14, 44, 74}, grid_last[] = {13, 43, 73, 103};
  for (int column = 0; column < 4; ++column) {
    for (int screen = 0; screen < 2; ++screen) {
      int n = screen == 0 ? visitable_in(0, rent_first[column], rent_last[column])
                          : visitable_in(1, grid_first[column], grid_last[column]);
      for (int f = 0; f < n; ++f) {
        s += "{Ctrl-Y}1234";
        s += "{Enter}";
        keys += 6;
      }
      s += "{Enter}";
      keys += 1;
    }
  }
  // The comments and the reconciliation pages (E, F1, F2): every field typed.
  for (int page = 8; page <= 10; ++page) {
    int table = x1007::page(page).table;
    int n = visitable_in(table, 0, x1007::table(table).count - 1);
    for (int f = 0; f < n; ++f) {
      s += "{Ctrl-Y}rent in line";
      s += "{Enter}";
      keys += 14;
    }
    s += "{Enter}";
    keys += 1;
  }
  return s;
}

void BM_Form1007KeysPerSecond(benchmark::State& state) {
  char dir_template[] = "/tmp/x1007-bench-editor-XXXXXX";
  const char* dir = ::mkdtemp(dir_template);
  if (dir == nullptr) std::abort();
  std::string d(dir);
  std::system(("mkdir -p " + d + "/DATA").c_str());
  write_block(d + "/block");
  long keys = 0;
  std::string script;
  for (int pass = 0; pass < state.range(0); ++pass) {
    script += one_pass(keys);
    script += "A";  // past section F the index screen: the schedule again
    keys += 1;
  }
  script += "{F1}{F3}";
  keys += 2;
  std::ofstream(d + "/keys") << script;
  std::string command = "cd " + d + " && XSHELL_BLOCK=" + d + "/block XSHELL_DRIVES=C=" + d +
                        " X1007_KEYS=" + d + "/keys " + bin_dir() + "/form1007 SMITH 2>/dev/null";
  for (auto _ : state) {
    std::remove((d + "/keys.pos").c_str());
    int rc = std::system(command.c_str());
    if (rc != 0) state.SkipWithError("form1007 did not end with F3");
  }
  state.SetItemsProcessed(state.iterations() * keys);
  std::system(("rm -rf " + d).c_str());
}
BENCHMARK(BM_Form1007KeysPerSecond)->Arg(5)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);

// Bytes of the terminal update after each typed character of a form field.
void BM_TerminalBytesPerTypedCharacter(benchmark::State& state) {
  x1007::set_setting_byte(x1007::setting::INSERTMODE, 1);
  plat::TermView view;
  long bytes = 0, typed = 0;
  for (auto _ : state) {
    x1007::clear_screen(x1007::cls::blank);
    form::build_line_layout(4, 1, 60);
    form::load_field_text("");
    plat::Video before = plat::video();
    for (int i = 0; i < 50; ++i) {
      x1007::clear_keys();
      x1007::push_key(x1007::key::Tab);
      x1007::push_key('a' + i % 26);
      form::edit_text(i, false);
      x1007::read_key();
      std::string update = plat::frame_update(&before, view, plat::video(), view);
      bytes += static_cast<long>(update.size());
      ++typed;
      before = plat::video();
    }
  }
  state.counters["bytes_per_char"] = static_cast<double>(bytes) / static_cast<double>(typed);
  state.SetItemsProcessed(typed);
}
BENCHMARK(BM_TerminalBytesPerTypedCharacter);

}  // namespace
