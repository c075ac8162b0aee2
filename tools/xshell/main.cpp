// xshell: the launcher of the suite. Sets up an installation root on its
// first run, maps drive C: to it, writes the launcher block from the settings
// file and runs the programs one after another.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/exit.h"
#include "common/launcher.h"
#include "common/leftovers.h"
#include "common/report.h"
#include "common/report_name.h"
#include "common/save_prompt.h"
#include "common/text.h"
#include "common/window.h"
#include "platform/dosfs.h"
#include "platform/host_paths.h"
#include "platform/session.h"
#include "tools/xshell/install.h"
#include "tools/xshell/launch.h"

namespace {

const char* const kUsage =
    "usage: xshell [--root DIR] [REPORT]\n"
    "\n"
    "Starts the 1007 rent schedule suite. Without REPORT the report selector\n"
    "opens; with REPORT (the report extension is added when the name has none)\n"
    "the form program opens that report directly.\n"
    "\n"
    "  --root DIR   the installation folder (default: $XDG_DATA_HOME/x1007 or\n"
    "               ~/.local/share/x1007); created and filled on the first run.\n"
    "               Drive C: of the programs is this folder; reports live in\n"
    "               C:\\DATA\\, print scripts in C:\\PAK\\, and its settings in\n"
    "               XSHELL.CFG.\n"
    "  --help       this text.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string root = xshell::default_root();
  std::string report;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--root" && i + 1 < argc) {
      root = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "xshell: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    } else if (report.empty()) {
      report = a;
    } else {
      std::fprintf(stderr, "xshell: one report at a time\n%s", kUsage);
      return 2;
    }
  }
  if (root.empty() || root[0] != '/') {
    std::string cwd = plat::host_working_directory();
    if (!cwd.empty()) root = cwd + "/" + root;
  }

  xshell::Installation inst;
  std::vector<std::string> warnings;
  std::string error;
  if (!xshell::prepare_installation(root, plat::executable_dir(), inst, warnings, error)) {
    std::fprintf(stderr, "xshell: %s\n", error.c_str());
    return 1;
  }
  std::string rpt = xshell::setting_value(inst.settings, "RPTEXT");
  if (!report.empty()) {
    std::string problem = x1007::check_report_name(report, rpt);
    if (!problem.empty()) {
      std::fprintf(stderr, "xshell: %s\n", problem.c_str());
      return 1;
    }
    report = x1007::upper(report);
    if (report.find('.') == std::string::npos) report += "." + x1007::upper(rpt);
  }

  plat::set_environment("XSHELL_BLOCK", inst.block_file);
  // The settings the programs read from their environment. A variable the
  // user has set already stands: it replaces the installation's value.
  // A variable's value follows the rule of the settings file: one that
  // breaks it is dropped with a notice and the installation's value used.
  std::vector<std::string> env_refused;
  for (const auto& d : xshell::env_setting_defs()) {
    std::string v = xshell::setting_value(inst.settings, d.name);
    const char* set = std::getenv(d.variable);
    if (set != nullptr && *set != '\0') {
      std::string problem = xshell::check_env_value(d, set);
      if (problem.empty()) continue;
      env_refused.push_back(
          x1007::format("Environment %s ignored: %s", d.variable, problem.c_str()));
      plat::unset_environment(d.variable);
    }
    if (!v.empty()) plat::set_environment(d.variable, v);
  }
  plat::set_environment("XSHELL_DRIVES", "C=" + inst.root);
  std::string prog = xshell::host_dir_of(inst, xshell::setting_value(inst.settings, "PROGPATH"));
  if (!plat::enter_host_directory(prog)) {
    std::fprintf(stderr, "xshell: cannot enter %s\n", prog.c_str());
    return 1;
  }
  plat::session_start(argc, argv);
  // Termination and hang-up reach the program running: the launcher passes
  // them on and ends once it is back (nothing of its own to save).
  plat::session_on_stop([] {});
  // What programs of the suite that were killed left behind.
  x1007::settle_leftovers();
  for (const auto& w : warnings)
    x1007::show_notice(x1007::format("%s: %.60s", xshell::kSettingsFile, w.c_str()));
  for (const auto& w : env_refused) x1007::show_notice(w);
  // A new installation gets an empty DEFAULTS report, the template whose
  // values new reports may take over.
  std::string defaults =
      xshell::setting_value(inst.settings, "DEFPATH") + "DEFAULTS." + x1007::upper(rpt);
  if (!plat::file_exists(defaults)) {
    x1007::init_new_report();
    x1007::show_saving();
    x1007::save_report(defaults, x1007::ResumePosition{}, "");
  }

  std::string first =
      report.empty() ? std::string("fq.exe") : xshell::new_report_command(inst, report);
  std::string messages;
  int code = xshell::launch_loop(inst, first, messages);
  // The program that ended the suite showed its message on the screen;
  // after the terminal is back, it stays readable below the shell prompt.
  if (code != 0 && !messages.empty()) plat::session_message_after_end(messages);
  x1007::fatal_exit(code, "");
}
