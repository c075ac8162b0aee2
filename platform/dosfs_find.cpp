// Directory listing with DOS wildcards on 8.3 names (find first / find next).
#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/dosfs_internal.h"

namespace plat {
namespace detail {
namespace {

// Blank, '.', '*' and '?' are all refused, so an accepted name can hold neither a wildcard nor the
// padding that fcb_form adds.
bool valid_83_char(unsigned char c) {
  if (c >= 0x80) return true;
  if (std::isalnum(c)) return true;
  static constexpr std::string_view kPunct = "!#$%&'()-@^_`{}~";
  return kPunct.find(static_cast<char>(c)) != std::string_view::npos;
}

// The 11-character directory-entry form: name blank-padded to 8, extension to 3.
// For a pattern, '*' fills the rest of its part with '?'.
std::string fcb_form(std::string_view text, bool pattern) {
  std::string out(11, ' ');
  size_t dot = text.find('.');
  std::string_view name = text.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  auto fill = [&](std::string_view part, size_t at, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      char c = part[i];
      if (pattern && c == '*') {
        // Whatever follows the '*' in its part is dropped, so "S*X" matches just as "S*" does.
        for (size_t k = i; k < width; ++k) out[at + k] = '?';
        return;
      }
      out[at + i] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  };
  fill(name, 0, 8);
  fill(ext, 8, 3);
  return out;
}

}  // namespace

bool valid_83_name(std::string_view name) {
  // The split is at the first dot. As a dot is no valid character, a second one fails in the
  // extension: "A.B.C" is refused, and so is ".RC" for its empty base.
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty())
    return false;  // "NAME." is no host name of a DOS file
  for (char c : base)
    if (!valid_83_char(static_cast<unsigned char>(c))) return false;
  for (char c : ext)
    if (!valid_83_char(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace detail

bool dos_wildcard_match(std::string_view pattern, std::string_view name) {
  if (!detail::valid_83_name(name)) return false;
  std::string p = detail::fcb_form(pattern.empty() ? "*.*" : pattern, true);
  std::string n = detail::fcb_form(name, false);
  for (size_t i = 0; i < 11; ++i) {
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

bool find_first(std::string_view dos_pattern, FindState& st, FindEntry& out,
                bool with_directories) {
  // Cleared before anything can fail, so find_next after a failed search finds no entries of an
  // earlier one.
  st.entries.clear();
  st.next = 0;
  st.host_dir.clear();
  st.pattern.clear();
  // The last component is the pattern; the rest names the directory.
  size_t cut = dos_pattern.find_last_of("\\/");
  std::string dir;
  std::string_view pattern;
  if (cut != std::string_view::npos) {
    // The separator stays with the folder: for "\*.RNT" this gives "\", where an empty text would
    // turn into the current directory below.
    dir = std::string(dos_pattern.substr(0, cut + 1));
    pattern = dos_pattern.substr(cut + 1);
  } else if (dos_pattern.size() >= 2 && dos_pattern[1] == ':') {
    dir = std::string(dos_pattern.substr(0, 2));
    pattern = dos_pattern.substr(2);
  } else {
    pattern = dos_pattern;
  }
  if (pattern.empty()) pattern = "*.*";
  if (dir.empty()) dir.push_back('.');  // (assigning "." trips a false -Wrestrict in GCC 12)
  Resolved r = resolve_path(dir);
  if (r.kind != PathKind::file) {
    // A device is no folder to search, hence path not found; for an invalid path the error state
    // is not touched here.
    if (r.kind != PathKind::invalid) detail::fail(kErrPathNotFound);
    return false;
  }
  for (char c : pattern)
    st.pattern += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  st.host_dir = r.host;
  // The matching names from the folder's kept listing, in name order.
  std::vector<std::string> names;
  // Cleared so that an old errno is not taken for the cause of a failed listing; if it is still 0
  // afterwards, ENOENT stands in.
  errno = 0;
  auto matches = [](std::string_view name, const void* wanted) {
    return dos_wildcard_match(*static_cast<const std::string*>(wanted), name);
  };
  if (!detail::names_where(r.host, matches, &st.pattern, names)) {
    // ENOENT is singled out because dos_code_for would report a missing file, while here it is the
    // folder that is missing.
    const int err = errno != 0 ? errno : ENOENT;
    detail::fail(err == ENOENT || err == ENOTDIR ? kErrPathNotFound : detail::dos_code_for(err),
                 err);
    return false;
  }
  for (const std::string& name : names) {
    HostStat hs;
    // A name that cannot be examined, such as a file deleted meanwhile or a dangling link, is
    // skipped and does not end the search.
    if (host_ops().stat(detail::host_join(r.host, name).c_str(), &hs) != 0) continue;
    if (hs.directory ? !with_directories : !hs.regular) continue;
    st.entries.push_back(FindEntry{name, hs.size, hs.mtime, hs.directory});
  }
  // With no entry left this fails with kErrNoMoreFiles, which is how an empty result differs from
  // a missing folder.
  return find_next(st, out);
}

bool find_next(FindState& st, FindEntry& out) {
  if (st.next >= st.entries.size()) {
    detail::fail(kErrNoMoreFiles);
    return false;
  }
  out = st.entries[st.next++];
  detail::clear_error();
  return true;
}

}  // namespace plat
