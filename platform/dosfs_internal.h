// Shared inside the drive layer: the drive table, the error state and the
// resolution steps the file, listing and process code build on.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs.h"

struct stat;

namespace plat::detail {

struct Drive {
  bool mapped = false;
  std::string root;       // host directory, no trailing '/' ("/" itself kept)
  std::string real_root;  // root with its links followed (empty until known)
  unsigned long long root_device = 0, root_inode = 0;  // the folder real_root was taken of
  std::vector<std::string> cwd;  // current directory components (host spelling)
};

// The drive table (26 entries, 'A'..'Z'); set up from the environment on
// first use when drives_init has not run.
Drive* drives();
Drive* drive(char letter);  // nullptr for anything but a mapped letter

// Records a failure: the DOS code and the host errno behind it.
void fail(int dos_code, int host_err = 0);
// A name the drives refuse (kRefusedName), with the text that says why.
void fail_refused(std::string text);
void clear_error();
// The DOS code for a host errno; `writing` picks write fault over read fault.
int dos_code_for(int err, bool writing = false);

// A DOS path split and applied to its drive: the drive letter, the components
// from the drive root ("." and ".." applied) and whether the path had a
// syntax error. Does not touch the host.
struct DosParts {
  char drive = 0;
  std::vector<std::string> parts;
  bool ok = false;
};
DosParts split_dos_path(std::string_view dos_path);

// The upper-case device name when a component names a DOS device ("NUL",
// "LPT1"), else empty.
std::string device_name(std::string_view component);

// Host path of components below a drive root, each looked up case-insensitively
// (an exact match wins; a missing one is used as written). `found` receives the
// host spelling of the components.
// When the last component matches two or more host names ignoring case,
// `conflict` receives them ("SMITH.RNT and smith.rnt"). `plain` receives how
// many leading folders of the path were seen to be folders and no links;
// `root_status`, when the root's own status was taken (a file right in the
// root), receives it.
std::string host_path_of(const Drive& d, const std::vector<std::string>& parts,
                         std::vector<std::string>* found = nullptr, std::string* conflict = nullptr,
                         size_t* plain = nullptr, struct stat* root_status = nullptr,
                         bool* have_root_status = nullptr);

// Resolution as resolve_path does it; with allow_outside_links a link that
// leads out of the drives is followed (the launcher links its programs in).
Resolved resolve(std::string_view dos_path, bool allow_outside_links);

// The names in a host directory equal to `name` ignoring case, in name
// order; false when the directory cannot be read. A folder's listing is kept
// between calls: a quiet folder by its times, a folder changed just now
// following the changes the kernel reports in it; a folder whose times
// changed otherwise is read again.
// fresh: the folder's status just taken by the caller, when it has it.
bool names_in_folder(const std::string& dir, std::string_view name,
                     std::vector<std::string>& matches, const struct stat* fresh = nullptr);
// The same for the names that begin with `start`, ignoring case.
bool names_beginning(const std::string& dir, std::string_view start,
                     std::vector<std::string>& matches);
// The same for the names `test` accepts (`with` is handed to it), from the
// kept listing: a wildcard search or a look for leftovers in a folder of
// thousands of files neither reads it again nor copies every name.
using NameTest = bool (*)(std::string_view name, const void* with);
bool names_where(const std::string& dir, NameTest test, const void* with,
                 std::vector<std::string>& matches);
// Before the program changes a folder: a listing kept by its times alone
// is followed from now on, so that the change does not cost reading it again.
void follow_folder(const std::string& dir);
// Drops every kept listing.
void forget_folders();

// A host stat in the layer's own terms.
void fill_stat(const struct stat& st, HostStat* out);

// Joins a host directory and a name.
std::string host_join(const std::string& dir, const std::string& name);

// Files removed at every way out of the program, a signal included (the
// safe writer's registry of scratch files), by host path.
void remove_host_at_exit(const std::string& host);
void forget_host_at_exit(const std::string& host);

// True when the name is a valid DOS 8.3 name (either letter case).
bool valid_83_name(std::string_view name);

}  // namespace plat::detail
