// Start and end of form1007: launcher check, set-up, the report and its
// addendum, the main loop, then the save and the command lines that chain to
// the next program.
#include "form/editor/frame.h"

#include <cstring>
#include <string>

#include "common/exit.h"
#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/leftovers.h"
#include "common/report.h"
#include "common/save_prompt.h"
#include "common/scratch.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/addendum/addendum.h"
#include "form/addendum/addendum_file.h"
#include "form/editor/main_loop.h"
#include "form/editor/page_editor.h"
#include "form/editor/state.h"
#include "form/menus/sketch_menu.h"
#include "platform/dosfs.h"
#include "platform/memory_info.h"
#include "platform/session.h"

namespace form {

namespace {

using x1007::format;
namespace setting = x1007::setting;
namespace key = x1007::key;

// Scan-form file of the imager, by the report's form code.
struct ScanForm {
  const char* form_code;
  const char* scan_file;
};
constexpr ScanForm kScanForms[] = {
    {"URA:", "URAR.SCF"},
};

// New analysis of the reviewer, by the report's form code. The templates keep
// their launcher variables; the analysis program expands them.
struct Analysis {
  const char* form_code;
  const char* command;
};
constexpr Analysis kAnalyses[] = {
    {"URA:", "CD_&LTYPE&.COM &DATPATH&&FILE& CDURR.TXT &PP3& SEER"},
    {"1073:", "CD73_&LTYPE&.COM &DATPATH&&FILE& CDCNR.TXT &PP3& SEER"},
};


// "D:P:" of a path pair as the launcher wrote them.
std::string pair_prefix(int pair) { return x1007::pair_drive(pair) + x1007::pair_dir(pair); }

std::string prog_command(const char* program) {
  return format("%s%s %s", pair_prefix(setting::PROGPATH).c_str(), program,
                g_ed.report_name.c_str());
}

// The path up to the extension of its file name. Only the last component is
// cut, so that a dot in a launcher directory cannot send the review file
// elsewhere.
std::string without_extension(const std::string& path) {
  size_t name_start = path.find_last_of("\\/:");
  name_start = name_start == std::string::npos ? 0 : name_start + 1;
  size_t dot = path.find('.', name_start);
  return dot == std::string::npos ? path : path.substr(0, dot);
}

// The report the user saves: addendum first, then the report itself (with
// its backup when BACKUP is set) until it is written or the appraiser gives
// up.
void save_the_work() {
  write_addendum_file();
  g_ed.report_path = x1007::build_path(x1007::report_pair(g_ed.report_name), g_ed.report_name);
  x1007::save_with_retry(g_ed.report_path, current_position(), "",
                         x1007::setting_byte(setting::BACKUP) != 0);
}

// A hang-up or termination while a report is open: the work is saved as an
// ordinary exit saves it (the field being typed in taken as if Enter ended
// it), and the program ends without chaining anywhere.
void save_on_stop() {
  if (!x1007::g_editing_active || !g_ed.save_on_exit) return;
  x1007::g_editing_active = false;
  commit_field_in_edit();
  write_addendum_file_once();
  x1007::show_saving();
  const x1007::SaveResult saved = x1007::save_report(g_ed.report_path, current_position(), "",
                                                     x1007::setting_byte(setting::BACKUP) != 0);
  x1007::set_next_command("");
  x1007::set_return_command("");
  std::string name(x1007::file_name_of(g_ed.report_path));
  if (saved.ok) x1007::fatal_exit(x1007::kExitOk, name + " saved.");
  // Nobody is there to answer a retry: the work goes to a name of its own.
  std::string reason = saved.reason;
  std::string keep = x1007::damaged_keep_name(g_ed.report_path);
  x1007::release_report();
  if (!keep.empty()) x1007::show_saving();
  if (!keep.empty() && x1007::save_report(keep, current_position(), "").ok)
    reason += "; the work is in " + std::string(x1007::file_name_of(keep));
  x1007::fatal_exit(x1007::kExitFormat, "Error writing " + name + ": " + reason);
}

// Save before an allocation failure ends the program.
void save_work_hook() {
  write_addendum_file();
  x1007::save_with_retry(g_ed.report_path, current_position(), "");
}

// The report name as it reaches file names: RPTEXT is added to a bare name.
std::string full_report_name(std::string_view arg) {
  std::string name(arg);
  if (name.find('.') == std::string::npos) name += "." + x1007::report_extension();
  return name;
}

// Told over the first screen: the report on the disk could not be read, the
// form starts empty, and the file is set aside at the first save.
std::string g_damaged_notice;

void show_damaged_notice() {
  if (!g_damaged_notice.empty()) {
    x1007::beep();
    x1007::show_notice(g_damaged_notice);
  }
  show_addendum_damage_notice();
}

void notice_damaged_report(std::string_view path) {
  std::string kept = x1007::damaged_keep_name(path);
  g_damaged_notice = "Could not read ";
  g_damaged_notice += x1007::file_name_of(path);
  g_damaged_notice += ": new report started";
  if (!kept.empty()) {
    g_damaged_notice += ", old file kept as ";
    g_damaged_notice += x1007::file_name_of(kept);
  }
  x1007::call_before_next_wait(show_damaged_notice);
}

// The report is this program's until it ends: a second form program on it
// is told and goes back to the file selector without opening anything for
// writing. A save killed midway left temporary files: settled here.
void claim_the_report(const std::string& path) {
  int claimed = x1007::claim_report(path);
  std::string refused;
  if (claimed == 0) {
    refused = std::string(x1007::file_name_of(path)) + " is in use by another program";
  } else if (claimed < 0) {
    plat::File probe = plat::file_open(path, plat::OpenMode::read);
    if (!probe && plat::host_errno() == plat::kNotAFile)
      refused = std::string(x1007::file_name_of(path)) + " is not a regular file";
    else if (!probe && plat::host_errno() == plat::kRefusedName) refused = plat::error_text();
  }
  if (!refused.empty()) {
    x1007::show_notice(refused);
    x1007::set_next_command(chain_command(key::F3).next);
    x1007::fatal_exit(x1007::kExitOk, "Loading File Selector...");
  }
  x1007::settle_interrupted_save(path);
}

// A report missing beside its backup (left so by an older version of the
// suite, or deleted by hand): the appraiser is told before typing into an
// empty form, so that the backup is not replaced by saves of it.
void notice_lone_backup(const std::string& path) {
  const std::string backup = x1007::backup_name(path);
  if (!plat::file_exists(backup)) return;
  g_damaged_notice = std::string(x1007::file_name_of(path)) + " not found; its backup " +
                     std::string(x1007::file_name_of(backup)) + " holds the last report";
  x1007::call_before_next_wait(show_damaged_notice);
}

[[noreturn]] void review_exit() {
  x1007::set_next_command(review_command());
  x1007::set_return_command(return_command());
  x1007::put_text(24, 0, "On-Screen Check Desk...Please Wait...", x1007::cls::message);
  x1007::set_cursor(24, 40);
  x1007::fatal_exit(x1007::kExitOk, "");
}

}  // namespace

// The form code the report carries at the start of its header ("CRS:").
std::string report_form_code() {
  const char* header = reinterpret_cast<const char*>(x1007::g_report.header);
  size_t n = 0;
  while (n < 8 && header[n] != '\0' && header[n] != ':') ++n;
  if (n < 8 && header[n] == ':') ++n;
  return std::string(header, n);
}

StartChoice choose_start(bool existing, bool create, bool resumed, int resume_letter) {
  StartChoice c;
  if (!existing || create) {
    c.key = 'A';
    c.clear_resume = true;  // a section letter starts without the old position
    return c;
  }
  // A restored position that names no page cannot be resumed: the editor
  // starts on the index screen instead.
  c.key = key::Enter;
  c.menu_start = !resumed || resume_letter < 'A' || resume_letter > 'K';
  if (!c.menu_start) {
    c.key = resume_letter;
    c.resume_flag = true;
  }
  return c;
}

std::string return_command() {
  return format("%s%s %s", pair_prefix(setting::PROGPATH).c_str(),
                x1007::setting_text(setting::SELFNAME, 34).c_str(), g_ed.report_name.c_str());
}

std::string review_command() {
  if (g_ed.review_choice == kReviewNewAnalysis) {
    std::string code = report_form_code();
    for (const Analysis& a : kAnalyses)
      if (code == a.form_code) return a.command;
  }
  // Viewing the existing review, and the fallback for a form without an
  // analysis of its own.
  return format("SEER.EXE %s /S:3 /B /A1:%d /A2:%d /A3:%d", review_file_path().c_str(),
                x1007::colour_attr(7), x1007::colour_attr(2), x1007::colour_attr(5));
}

std::string review_file_path() {
  return without_extension(x1007::build_path(setting::DATPATH, g_ed.report_name)) + ".$R$";
}

ChainCommand chain_command(int exit_key) {
  ChainCommand c;
  switch (exit_key) {
    case key::AltC:
      c.next = prog_command("CMPDB.EXE");
      c.message = "Loading Comps Import Program...";
      break;
    case key::AltE:
      c.next = prog_command("CMPDB.EXE") + " -A";
      c.message = "Loading Comps Export Program...";
      break;
    case key::AltP:
      c.next =
          format("%s%s %s", pair_prefix(setting::PRINTPATH).c_str(),
                 x1007::setting_text(setting::PRINTNAME, 34).c_str(), g_ed.report_name.c_str());
      c.message = "Loading Print Program...";
      break;
    case key::AltI: {
      std::string code = report_form_code();
      const char* scan = "";
      for (const ScanForm& s : kScanForms)
        if (code == s.form_code) scan = s.scan_file;
      c.next = format("%sPSCAN.EXE /i:%s /o:%s", pair_prefix(setting::PROGPATH).c_str(), scan,
                      g_ed.report_path.c_str());
      c.message = "Loading Imager Program...";
      break;
    }
    case key::AltM:
      c.next = format("%s %c", prog_command("DSV.EXE").c_str(), g_ed.page_letter);
      c.message = "Loading Data Service Program...";
      break;
    default:  // F3, Esc: back to the file selector
      c.next = x1007::setting_byte(setting::ALTSELECT) != 0 ? "pickr.exe" : "fq.exe";
      c.write_return = false;
      c.message = "Loading File Selector...";
      break;
  }
  return c;
}

int run(int argc, char** argv) {
  plat::note_stack_base();
  plat::session_start(argc, argv);
  install_print_screen();
  x1007::exit_hooks().on_exit = restore_print_screen;
  x1007::g_editing_active = false;
  x1007::check_launcher(x1007::kProgramClass);
  // Names that would make a derived file the report itself are refused
  // before any file is read or written.
  std::string refused = check_start_names(argc, argv);
  if (!refused.empty()) x1007::fatal_exit(x1007::kExitFormat, refused);
  g_ed.release_version = read_release_version(x1007::report_extension(), g_ed.release_version);

  x1007::g_grid_column = 0;
  g_ed.autosave_countdown = x1007::setting_byte(setting::AUTOSAVE);
  g_ed.resume = x1007::ResumePosition{};
  g_ed.start_field = -1;
  g_ed.resume_flag = false;
  g_ed.save_on_exit = true;
  if (argc < 2) x1007::fatal_exit(x1007::kExitOk, "Loading Previous Program...");

  g_ed.report_name = full_report_name(argv[1]);
  x1007::load_customisation();
  g_ed.report_path = x1007::build_path(x1007::report_pair(g_ed.report_name), g_ed.report_name);
  claim_the_report(g_ed.report_path);
  x1007::settle_leftovers();
  bool resumed = false;
  int existing = x1007::open_report(g_ed.report_path, g_ed.resume, resumed);
  if (x1007::g_report.damaged_file) notice_damaged_report(g_ed.report_path);
  if (existing == 0 && !x1007::g_report.damaged_file) notice_lone_backup(g_ed.report_path);
  bool create = argc > 2 && x1007::equals_nocase(argv[2], "create");
  StartChoice start = choose_start(existing != 0, create, resumed, g_ed.resume.letter);
  load_addendum_file();
  if (!addendum_damage_notice().empty()) x1007::call_before_next_wait(show_damaged_notice);
  // From here on the report in memory is the appraiser's work: a fatal
  // shortage saves it first (never earlier, when it would replace the file
  // with an empty report).
  x1007::exit_hooks().save_work = save_work_hook;
  plat::session_on_stop(save_on_stop);
  if (start.clear_resume) g_ed.resume = x1007::ResumePosition{};
  g_ed.menu_start = start.menu_start;
  g_ed.resume_flag = start.resume_flag;
  x1007::reset_buf();
  if (argc > 2 && (x1007::equals_nocase(argv[2], "PLOT") || x1007::equals_nocase(argv[2], "VRTX")))
    sketch_return(argv[2]);

  x1007::g_editing_active = true;
  int exit_key = main_loop(start.key, g_ed.menu_start);
  x1007::g_editing_active = false;

  if (g_ed.save_on_exit) save_the_work();
  if (exit_key == key::AltR) review_exit();
  ChainCommand chain = chain_command(exit_key);
  x1007::set_next_command(chain.next);
  if (chain.write_return) x1007::set_return_command(return_command());
  plat::file_delete(review_file_path());
  x1007::fatal_exit(x1007::kExitOk, chain.message);
}

}  // namespace form
