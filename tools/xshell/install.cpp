// Setting up and refreshing an installation root.
#include "tools/xshell/install.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/text.h"
#include "platform/host_paths.h"
#include "platform/safe_write.h"

namespace xshell {

std::string default_root() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/x1007";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/x1007";
}

static bool read_text(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Every file of the installation is replaced whole, never cut halfway.
static bool write_text(const std::string& path, const std::string& bytes) {
  return plat::write_host_file_safely(path, bytes).ok;
}

// Writes the file only when its bytes differ from what it holds.
static bool write_if_changed(const std::string& path, const std::string& bytes) {
  std::string now;
  if (read_text(path, now) && now == bytes) return true;
  return write_text(path, bytes);
}

// Copies src to dst unless dst exists (an installation keeps its own edits).
static bool copy_if_missing(const std::string& src, const std::string& dst) {
  if (plat::host_path_exists(dst)) return true;
  std::string bytes;
  if (!read_text(src, bytes)) return false;
  return write_text(dst, bytes);
}

std::string host_dir_of(const Installation& inst, const std::string& dos_dir) {
  // Only drive C: is mapped; "C:\DATA\" -> root/DATA. "." and ".." are
  // applied as the programs apply them: never above the root.
  std::string dir = dos_dir.size() >= 2 && dos_dir[1] == ':' ? dos_dir.substr(2) : dos_dir;
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '\\' && dir[i] != '/') {
      part += dir[i];
      continue;
    }
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  }
  std::string host = inst.root;
  for (const std::string& p : parts) host += "/" + p;
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return host;
}

// The data folder of this source tree, or the one beside the executables.
static std::string data_dir(const std::string& bin_dir) {
  std::string configured = X1007_DATA_DIR;
  if (plat::host_path_exists(configured + "/pak")) return configured;
  std::string beside = bin_dir + "/../data";
  if (plat::host_path_exists(beside + "/pak")) return beside;
  return configured;
}

// The settings without a compiled-in default, one "NAME = value" line each.
static const char* const kShippedSettings = "settings.cfg";

static const char* const kPakFiles[] = {"morv.pcd",    "1007-A.PAK",  "1007-C.PAK",  "1007-E.PAK",
                                        "1007-Q.PAK",  "1007-P1.BKG", "1007-P2.BKG", "1007-P3.BKG",
                                        "1007-P1.LAY", "1007-P2.LAY", "1007-P3.LAY", "1007-F.PAK"};

// The report check's print item and its settings file.
static const char* const kCheckPak = "1007-G.PAK";
static const char* const kCheckSettings = "CHECK.CFG";

// True when the path is free or a link into a folder of the suite's
// programs.
static bool links_to_suite_build(const std::string& path) {
  std::string t;
  switch (plat::host_entry(path, &t)) {
    case plat::HostEntry::none: return true;
    case plat::HostEntry::other: return false;
    case plat::HostEntry::link: break;
  }
  if (t.empty()) return false;
  size_t slash = t.rfind('/');
  return slash != std::string::npos && plat::host_path_exists(t.substr(0, slash) + "/form1007");
}

bool prepare_installation(const std::string& root, const std::string& bin_dir, Installation& out,
                          std::vector<std::string>& warnings, std::string& error) {
  out.root = root;
  out.bin_dir = bin_dir;
  if (!plat::make_host_directories(root)) {
    error = "cannot create the installation folder " + root;
    return false;
  }
  std::string data = data_dir(bin_dir);
  std::string shipped;
  if (!read_text(data + "/" + kShippedSettings, shipped))
    warnings.push_back(std::string("cannot read the installation defaults ") + kShippedSettings);
  // A new installation gets every setting; an older one the lines it lacks,
  // added once: the appraiser's own lines stay as they are.
  std::string cfg_path = root + "/" + kSettingsFile;
  std::string cfg;
  const bool had_settings = read_text(cfg_path, cfg);
  if (!had_settings) cfg = format_settings(default_settings());
  std::string full = add_missing_settings(cfg, shipped);
  if (!had_settings || full != cfg) {
    if (!write_text(cfg_path, full)) {
      if (!had_settings) {
        error = "cannot write " + cfg_path;
        return false;
      }
      // The added lines are in force for this run all the same.
      warnings.push_back("cannot add the new settings to the file");
    }
  }
  out.settings = parse_settings(full, warnings);
  for (const auto& d : setting_defs()) {
    if (d.kind != SettingKind::path_pair) continue;
    std::string v = setting_value(out.settings, d.name);
    if (v.size() < 2 || v[1] != ':') continue;
    if (x1007::to_upper(v[0]) != 'C') {
      warnings.push_back(std::string(d.name) + " names drive " + v.substr(0, 2) +
                         ", which this installation does not map");
      continue;
    }
    if (!plat::make_host_directories(host_dir_of(out, v))) {
      error = "cannot create " + host_dir_of(out, v);
      return false;
    }
  }
  std::string pak = host_dir_of(out, setting_value(out.settings, "PAKPATH"));
  for (const char* f : kPakFiles)
    if (!copy_if_missing(data + "/pak/" + f, pak + "/" + f))
      warnings.push_back(std::string("cannot install ") + f);
  // The report check: its menu item and its settings.
  if (!copy_if_missing(data + "/pak/" + kCheckPak, pak + "/" + kCheckPak))
    warnings.push_back(std::string("cannot install ") + kCheckPak);
  std::string prog = host_dir_of(out, setting_value(out.settings, "PROGPATH"));
  if (!copy_if_missing(data + "/prog/" + kCheckSettings, prog + "/" + kCheckSettings))
    warnings.push_back(std::string("cannot install ") + kCheckSettings);
  std::string rpt = setting_value(out.settings, "RPTEXT");
  copy_if_missing(data + "/prog/RNT_MAP.FMI", prog + "/" + rpt + "_MAP.FMI");
  copy_if_missing(data + "/prog/NEWRPT.FLD", prog + "/NEWRPT.FLD");
  // The help file is built beside the executables; refresh it every start.
  std::string help;
  if (read_text(bin_dir + "/FORM.HLP", help)) write_if_changed(prog + "/FORM.HLP", help);
  // The programs: C:\PROG\FORM1007.EXE runs the host file prog/form1007.
  for (const char* name : {"form1007", "k1007", "doc_prnt", "check1007", "dsv"}) {
    std::string link = prog + "/" + name;
    // A data service the installation has of its own stays: a program, or a
    // link to anything but a build of the suite (a folder that also holds
    // form1007).
    if (std::string(name) == "dsv" && !links_to_suite_build(link)) continue;
    if (!plat::link_host_file(bin_dir + "/" + name, link))
      warnings.push_back(std::string("cannot link ") + name + " into " + prog);
  }
  uint8_t block[2048];
  if (!fill_block(out.settings, block, error)) return false;
  out.block_file = root + "/XSHELL.BLK";
  if (!write_if_changed(out.block_file,
                        std::string(reinterpret_cast<char*>(block), sizeof block))) {
    error = "cannot write " + out.block_file;
    return false;
  }
  return true;
}

}  // namespace xshell
