// The installation root: created on the first run, refreshed on every start.
#pragma once
#include <string>
#include <vector>

#include "tools/xshell/settings.h"

namespace xshell {

struct Installation {
  std::string root;        // host directory mapped as drive C:
  std::string bin_dir;     // where form1007, k1007 and xshell live
  std::string block_file;  // the launcher block file
  Settings settings;
};

// The default root: $XDG_DATA_HOME/x1007, else ~/.local/share/x1007.
std::string default_root();

// Creates the root and the folders the launcher paths name, fills them from
// the installation defaults, links the programs into C:\PROG\, reads the
// settings file (writing it with the defaults when missing) and writes the
// launcher block file. Messages about the settings file go to warnings.
bool prepare_installation(const std::string& root, const std::string& bin_dir, Installation& out,
                          std::vector<std::string>& warnings, std::string& error);

// The host directory of a path setting ("C:\DATA\" -> root/DATA).
std::string host_dir_of(const Installation& inst, const std::string& dos_dir);

}  // namespace xshell
