// Soak runs of form1007: random key scripts over a new report and over a
// filled-in one. Every run ends when its script runs out (97) or by a regular
// exit, never by a signal, a sanitizer report or a hang, and the report on
// disk afterwards is the old one or a whole, loadable one.
//
// By hand: X1007_SOAK_SEEDS=5000 X1007_SOAK_FIRST=1000 test_e2e --gtest_filter=Soak*
// (X1007_SOAK_LOG=1 lists each seed with its exit code).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/report.h"
#include "platform/dosfs.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

using e2e::Install;

// Every named key of the key script.
std::vector<std::string> named_keys() {
  std::vector<std::string> keys = {"Enter",     "Esc",       "Tab",        "Backspace", "Space",
                                   "Shift-Tab", "Up",        "Down",       "Left",      "Right",
                                   "Home",      "End",       "PgUp",       "PgDn",      "Ins",
                                   "Del",       "Ctrl-Left", "Ctrl-Right", "Ctrl-Home", "Ctrl-End",
                                   "Ctrl-PgUp", "Ctrl-PgDn", "Alt-=",      "Alt-Minus"};
  for (int i = 1; i <= 12; ++i) {
    keys.push_back("F" + std::to_string(i));
    keys.push_back("Shift-F" + std::to_string(i));
    keys.push_back("Ctrl-F" + std::to_string(i));
    keys.push_back("Alt-F" + std::to_string(i));
  }
  for (char c = 'A'; c <= 'Z'; ++c) {
    keys.push_back(std::string("Ctrl-") + c);
    keys.push_back(std::string("Alt-") + c);
  }
  for (char c = '0'; c <= '9'; ++c) keys.push_back(std::string("Alt-") + c);
  return keys;
}

// Keys that move about the form and edit in it, drawn more often than the
// rest so that a run gets deep into the pages before it leaves.
const std::vector<std::string> kCommon = {"Enter", "Tab",  "Down",  "Up",        "PgDn",
                                          "PgUp",  "Left", "Right", "Backspace", "Del",
                                          "F1",    "Home", "End"};

// Keys that usually end the run; kept rare.
bool ends_run(const std::string& name) {
  return name == "F3" || name == "Esc" || name == "Alt-P" || name == "Alt-C" || name == "Alt-E" ||
         name == "Alt-I" || name == "Alt-M";
}

std::string random_script(uint32_t seed) {
  static const std::vector<std::string> all = named_keys();
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
  std::string out;
  int tokens = 40 + pick(400);
  for (int i = 0; i < tokens; ++i) {
    int kind = pick(100);
    if (kind < 30) {  // a letter, digit or sign
      static const std::string chars =
          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,-+*/%$#()=YNyn";
      char c = chars[size_t(pick(int(chars.size())))];
      out += c;
    } else if (kind < 55) {
      out += "{" + kCommon[size_t(pick(int(kCommon.size())))] + "}";
    } else if (kind < 60) {  // a long run of typing
      int n = 20 + pick(600);
      for (int k = 0; k < n; ++k) out += char('0' + pick(75));
    } else if (kind < 63) {
      out += "{" + kCommon[size_t(pick(int(kCommon.size())))] + "*" + std::to_string(1 + pick(40)) +
             "}";
    } else {
      std::string name = all[size_t(pick(int(all.size())))];
      if (ends_run(name) && pick(6) != 0) name = "Enter";
      out += "{" + name + "}";
    }
  }
  return out;
}

// A report whose every field holds text: digits, so that number fields load
// as numbers, cut by the reader to each field's width. The widest form fills
// every field to its width with a negative number of nines; the raw form
// puts any bytes but NUL and 0xFF in the values (control characters too).
enum class Fill { digits, widest, raw };
std::string filled_report(Fill fill = Fill::digits) {
  std::mt19937 rng(1007);
  std::string bytes(x1007::kHeaderSize, '\0');
  bytes.replace(0, 4, "CRS:");
  bytes[6] = char(x1007::kReportVersion);
  bytes[18] = char(0xFF);  // no resume position
  bytes += '\x1A';
  uint8_t acc = 0;
  for (int n = 0; n < x1007::kFieldCount; ++n) {
    std::string v = std::to_string((n * 7919) % 100000);
    int t = 0, f = 0;
    if (fill != Fill::digits && x1007::locate_report_field(n, t, f)) {
      int width = x1007::field_width(t, f);
      v = width > 1 ? "-" + std::string(size_t(width - 1), '9') : "9";
      if (fill == Fill::raw) {
        v.clear();
        for (int len = int(rng() % uint32_t(width + 1)); len > 0; --len) v += char(1 + rng() % 254);
      }
    }
    acc = x1007::checksum_add(acc, v.c_str(), v.size() + 1);
    bytes += v;
    bytes += '\0';
  }
  bytes[127] = char(x1007::checksum_stored(acc));
  return bytes;
}

struct Outcome {
  int exit_code = -1;
  std::string stderr_text;
};

// form1007 under a time limit; a hang shows as 137 (killed).
Outcome run_form(const Install& inst, const std::vector<std::string>& args,
                 const std::string& keys) {
  std::string script = inst.dir + "/keys.txt";
  testsupport::write_file(script, keys);
  std::remove((script + ".pos").c_str());
  std::vector<std::string> env = {"XSHELL_DRIVES=C=" + inst.root,
                                  "X1007_KEYS=" + script,
                                  "X1007_SCREEN=" + inst.dir + "/screen.txt",
                                  "XSHELL_BLOCK=" + inst.block_path,
                                  "ASAN_OPTIONS=exitcode=86:detect_leaks=1",
                                  "UBSAN_OPTIONS=halt_on_error=1:exitcode=87:print_stacktrace=1"};
  std::vector<std::string> argv = {"-s", "KILL", "20", std::string(X1007_BIN_DIR) + "/form1007"};
  argv.insert(argv.end(), args.begin(), args.end());
  testsupport::RunResult r = testsupport::run_program("/usr/bin/timeout", argv, env, inst.root);
  return {r.exit_code, r.stderr_text};
}

// The report is whole when the reader takes it from end to end.
bool loadable(const Install& inst, const std::string& dos_path) {
  if (!plat::drives_init(("C=" + inst.root).c_str(), inst.root.c_str())) return false;
  return x1007::read_report(dos_path) == x1007::ReadResult::whole;
}

std::vector<uint32_t> seeds() {
  int count = 24, first = 1;
  if (const char* n = std::getenv("X1007_SOAK_SEEDS")) count = std::atoi(n);
  if (const char* f = std::getenv("X1007_SOAK_FIRST")) first = std::atoi(f);
  std::vector<uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(uint32_t(first + i));
  return out;
}

void soak(bool filled, Fill fill = Fill::digits) {
  // Over the filled-in report the backup is on and the report is saved
  // every page turned.
  e2e::BlockSettings settings;
  if (filled) {
    settings.backup = true;
    settings.bytes.push_back({x1007::setting::AUTOSAVE, std::string(1, '\1')});
  }
  Install inst = e2e::make_install(fill == Fill::raw      ? "soak-raw"
                                   : fill == Fill::widest ? "soak-widest"
                                   : filled               ? "soak-filled"
                                                          : "soak-new",
                                   settings);
  const std::string dos = "C:\\DATA\\SOAK.RNT";
  const std::string host = e2e::host_path(inst, "DATA\\SOAK.RNT");
  const std::string start = filled_report(fill);
  // The help viewer opens over the form when its file is at hand.
  std::string help = std::string(X1007_BIN_DIR) + "/FORM.HLP";
  if (testsupport::file_exists(help))
    testsupport::write_file(inst.root + "/FORM.HLP", testsupport::read_file(help));
  // The filled-in report comes with a Custom page of every kind of field.
  if (filled) {
    std::string frm;
    const char* kinds[] = {"TEXT", "NUMBER,2", "HOT_BOX", "RIGHTTEXT", "NUMBER,3"};
    for (int i = 0; i < 20; ++i)
      frm += "\"Custom " + std::to_string(i) + "\"," + std::to_string(5 + i * 3) + "," +
             kinds[i % 5] + "\r\n";
    testsupport::write_file(inst.root + "/1007.FRM", frm);
  }
  if (filled) {
    testsupport::write_file(host, start);
    ASSERT_TRUE(loadable(inst, dos));  // the start is a whole report
  }
  for (uint32_t seed : seeds()) {
    std::remove(e2e::host_path(inst, "DATA\\SOAK.RNK").c_str());
    if (filled) {
      testsupport::write_file(host, start);
    } else {
      std::remove(host.c_str());
    }
    std::string before = filled ? start : std::string();
    std::string keys = random_script(seed);
    Outcome r = run_form(inst, {"SOAK"}, keys);
    if (std::getenv("X1007_SOAK_LOG"))
      std::fprintf(stderr, "seed %u exit %d len %zu\n", seed, r.exit_code, keys.size());
    SCOPED_TRACE("seed " + std::to_string(seed) + (filled ? " filled" : " new"));
    bool sanitizer = r.stderr_text.find("Sanitizer") != std::string::npos ||
                     r.stderr_text.find("runtime error") != std::string::npos;
    EXPECT_FALSE(sanitizer) << r.stderr_text.substr(0, 4000);
    EXPECT_TRUE(r.exit_code == 97 || (r.exit_code >= 0 && r.exit_code < 86))
        << "exit " << r.exit_code << "\n"
        << keys;
    // A save on the way (a command that saves and goes on) leaves a whole
    // report as well.
    if (testsupport::file_exists(host) && testsupport::read_file(host) != before) {
      EXPECT_TRUE(loadable(inst, dos)) << keys;
    }
    if (testsupport::file_exists(e2e::host_path(inst, "DATA\\SOAK.RNK"))) {
      EXPECT_TRUE(loadable(inst, "C:\\DATA\\SOAK.RNK")) << keys;
    }
    if (::testing::Test::HasFailure()) return;  // the first failing seed is enough
  }
}

TEST(Soak, RandomKeysOverANewReport) { soak(false); }

TEST(Soak, RandomKeysOverAFilledInReport) { soak(true); }

TEST(Soak, RandomKeysOverAReportFilledToEveryWidth) { soak(true, Fill::widest); }

TEST(Soak, RandomKeysOverAReportOfAnyBytes) { soak(true, Fill::raw); }

}  // namespace
