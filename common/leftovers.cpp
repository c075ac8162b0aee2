// What killed programs of the suite left in its folders, settled at the start
// of any of them: temporaries of files replaced whole, claim files of names
// nobody holds, print data files of print programs that are gone.
#include "common/leftovers.h"

#include <string>
#include <vector>

#include "common/launcher.h"
#include "common/report.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"

namespace x1007 {

namespace {

std::string extension_of(std::string_view dos_path) {
  std::string_view name = file_name_of(dos_path);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : upper(name.substr(dot + 1));
}

// Where the newest temporary of a target that is missing is kept; empty:
// the temporaries are removed whatever happened to the target.
std::string keep_rule(std::string_view target) {
  const std::string ext = extension_of(target);
  // A report: kept under the name a damaged report gets, and told at its
  // next opening (its backup name when free).
  if (ext == upper(report_extension())) return damaged_keep_name(target);
  // A backup half made (the report itself is whole); scratch files made
  // again from the report; a PDF half written (the job said it failed).
  if (ext == upper(derived_extension('K')) || ext == upper(derived_extension('S')) || ext == "PDF")
    return {};
  // Anything else (an addendum, a library, a block file, a settings file):
  // the last write becomes the file, and its reader judges it.
  return std::string(target);
}

// Print data files whose print program is gone: a running one holds its
// file's claim.
void remove_unheld_print_data(const std::string& folder) {
  plat::FindState st;
  plat::FindEntry e;
  std::vector<std::string> names;
  for (bool more = plat::find_first(folder + "*." + derived_extension('S'), st, e); more;
       more = plat::find_next(st, e))
    names.push_back(e.name);
  for (const std::string& n : names) {
    const std::string path = folder + n;
    plat::SharedClaim claim;
    if (plat::claim_shared_file(path, claim) != 1) continue;
    plat::file_delete(path);
    plat::release_shared_file(claim);
  }
}

}  // namespace

void settle_leftovers() {
  std::vector<std::string> folders;
  for (int pair : {setting::DATPATH, setting::DEFPATH, setting::ADDPATH, setting::DOCPATH,
                   setting::PAKPATH, setting::MASPATH}) {
    std::string f = build_path(pair, "");
    if (f.empty()) continue;
    bool seen = false;
    for (const std::string& g : folders) seen = seen || equals_nocase(g, f);
    if (!seen) folders.push_back(f);
  }
  for (const std::string& f : folders) {
    plat::settle_folder_leftovers(f, keep_rule);
    remove_unheld_print_data(f);
  }
}

}  // namespace x1007
