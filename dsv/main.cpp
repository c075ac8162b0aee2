// dsv, the data service: "dsv REPORT [LETTER]" finds rentals for the
// report's comparables, "dsv import FILE.csv" brings an MLS export into the
// store, "dsv store REPORT" keeps a report's subject and comparables there.
//
// form1007 chains here with "DSV.EXE REPORT LETTER" (Alt-M) and leaves its
// own return command in the launcher block: when this program ends, the
// launcher brings the appraiser back into the form on the page they left.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/exit.h"
#include "common/launcher.h"
#include "common/text.h"
#include "dsv/photos/photos.h"
#include "dsv/screens/app.h"
#include "platform/environment.h"
#include "platform/session.h"

namespace {

constexpr const char* kUsage =
    "usage: dsv REPORT [LETTER] | dsv import FILE.csv | dsv store REPORT | "
    "dsv photo REPORT PAGE PLACE FILE";

// Started from a shell without the launcher, the program works in the
// installation xshell keeps (its block file and drive C:).
void find_installation() {
  const char* block = std::getenv("XSHELL_BLOCK");
  if (block != nullptr) return;  // set, even empty: the caller decides
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string root = xdg && *xdg == '/'
                         ? std::string(xdg) + "/x1007"
                         : std::string(home && *home ? home : "/tmp") + "/.local/share/x1007";
  std::FILE* f = std::fopen((root + "/XSHELL.BLK").c_str(), "rb");
  if (f == nullptr) return;
  std::fclose(f);
  plat::set_environment("XSHELL_BLOCK", root + "/XSHELL.BLK");
  const char* drives = std::getenv("XSHELL_DRIVES");
  if (drives == nullptr || *drives == '\0') plat::set_environment("XSHELL_DRIVES", "C=" + root);
}

dsv::App g_app;

[[noreturn]] void end_with(int code, const std::string& message) {
  if (!g_app.summary.empty()) plat::session_message_after_end(g_app.summary);
  x1007::fatal_exit(code, message);
}

void open_the_store(bool needed) {
  if (dsv::open_store(g_app.store, dsv::default_target())) return;
  // A store that cannot be opened changes nothing: the report stays as the
  // form program saved it.
  if (needed) end_with(x1007::kExitFormat, "Data service: " + g_app.store.error);
  g_app.message = g_app.store.error;
}

}  // namespace

int main(int argc, char** argv) {
  find_installation();
  plat::session_start(argc, argv);
  x1007::check_launcher(x1007::kProgramClass);
  if (argc < 2) x1007::fatal_exit(x1007::kExitFormat, kUsage);
  const std::string first = argv[1];

  if (x1007::equals_nocase(first, "import")) {
    if (argc < 3) x1007::fatal_exit(x1007::kExitFormat, kUsage);
    open_the_store(true);
    g_app.import_file = argv[2];
    dsv::run_import_screen(g_app);
    const bool failed = !g_app.import_file.empty();
    end_with(failed ? x1007::kExitFormat : x1007::kExitOk, "");
  }

  if (x1007::equals_nocase(first, "store")) {
    if (argc < 3) x1007::fatal_exit(x1007::kExitFormat, kUsage);
    open_the_store(true);
    g_app.report = dsv::open_report_file(argv[2]);
    if (!g_app.report.loaded) end_with(x1007::kExitFormat, "Data service: " + g_app.report.problem);
    dsv::look_up_subject(g_app);
    const std::string told = dsv::store_report_rentals(g_app);
    end_with(told.starts_with("Kept") ? x1007::kExitOk : x1007::kExitFormat, told);
  }

  if (x1007::equals_nocase(first, "photo")) {
    // Only the picture is written: the report is read for its name and may
    // be open in the form program meanwhile.
    if (argc < 6) x1007::fatal_exit(x1007::kExitFormat, kUsage);
    g_app.report = dsv::open_report_file(argv[2]);
    if (!g_app.report.loaded) end_with(x1007::kExitFormat, "Data service: " + g_app.report.problem);
    const std::string page = argv[3], place = argv[4];
    const bool digits = page.size() == 1 && place.size() == 1 && page[0] >= '1' && page[0] <= '3' &&
                        place[0] >= '1' && place[0] <= '3';
    if (!digits) {
      g_app.summary = "Data service: PAGE and PLACE are 1, 2 or 3";
      end_with(x1007::kExitFormat, "");
    }
    const dsv::AttachResult r =
        dsv::attach_photo(g_app.report.name, page[0] - '0', place[0] - '0', argv[5]);
    g_app.summary = r.message;
    end_with(r.ok ? x1007::kExitOk : x1007::kExitFormat, "");
  }

  g_app.letter = argc > 2 ? x1007::to_upper(argv[2][0]) : 0;
  if (g_app.letter == 'I') {
    // The photo pages need no store.
    g_app.report = dsv::open_report_file(first);
    if (!g_app.report.loaded) end_with(x1007::kExitFormat, "Data service: " + g_app.report.problem);
    dsv::ScreenId id = dsv::s_photos;
    while (id != dsv::s_exit) id = dsv::screen_def(id).run(g_app);
    end_with(x1007::kExitOk, "Loading Form Program...");
  }

  open_the_store(true);
  g_app.report = dsv::open_report_file(first);
  if (!g_app.report.loaded) g_app.message = g_app.report.problem;
  else if (!g_app.report.claimed) g_app.message = g_app.report.problem;
  if (g_app.letter >= 'B' && g_app.letter <= 'D') g_app.column = g_app.letter - 'A' + 1;
  dsv::look_up_subject(g_app);
  dsv::ScreenId id = g_app.letter == 'A' ? dsv::s_subject : dsv::s_search;
  while (id != dsv::s_exit) id = dsv::screen_def(id).run(g_app);
  // Chained from the form program, the launcher runs its return command next.
  const bool back_to_form = g_app.report.loaded && !x1007::get_return_command().empty();
  end_with(x1007::kExitOk, back_to_form ? "Loading Form Program..." : "");
}
