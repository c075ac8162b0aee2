// End-to-end helpers: installations, headless runs and their snapshots.
#include "tests/e2e/e2e_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "common/launcher.h"
#include "tests/support/test_support.h"

namespace e2e {

namespace {

namespace setting = x1007::setting;

constexpr size_t kBlockSize = 2048;

// Colour classes 0..15: distinct, readable attributes.
constexpr uint8_t kColours[16] = {0x1F, 0x1E, 0x17, 0x1B, 0x1A, 0x4F, 0x17, 0x1F,
                                  0x1E, 0x4E, 0x70, 0x07, 0x1F, 0x1F, 0x1F, 0x1F};

const std::vector<PathPair>& default_paths() {
  // Each entry is the setting's offset from the settings base, then its drive and its folder.
  static const std::vector<PathPair> paths = {
      {setting::MASPATH, "C:", "\\"},         {setting::DATPATH, "C:", "\\DATA\\"},
      {setting::DEFPATH, "C:", "\\DATA\\"},   {setting::ADDPATH, "C:", "\\DATA\\"},
      {setting::DOCPATH, "C:", "\\DOCS\\"},   {setting::PAKPATH, "C:", "\\PAK\\"},
      {setting::PROGPATH, "C:", "\\X1007\\"}, {setting::PRINTPATH, "C:", "\\X1007\\"},
      {setting::UTILPATH, "C:", "\\X1007\\"},
  };
  return paths;
}

// The pairs in force: the defaults with the settings' own entries replacing
// those of the same offset.
std::vector<PathPair> merged_paths(const BlockSettings& s) {
  std::vector<PathPair> out;
  for (const PathPair& d : default_paths()) {
    PathPair p = d;
    for (const PathPair& o : s.paths)
      if (o.offset == d.offset) p = o;
    out.push_back(p);
  }
  // Entries at offsets the defaults do not have are added at the end, in the order given.
  for (const PathPair& o : s.paths) {
    bool known = false;
    for (const PathPair& d : default_paths()) known = known || d.offset == o.offset;
    if (!known) out.push_back(o);
  }
  return out;
}

// Fills a fixed field of size bytes: shorter text is padded with NULs, which also clears what was
// there, and longer text is cut. Text of exactly size bytes leaves no terminator. Writing stops at
// the end of the block, so the block never grows.
void put_text(std::string& block, size_t offset, const std::string& text, size_t size) {
  for (size_t i = 0; i < size && offset + i < block.size(); ++i)
    block[offset + i] = i < text.size() ? text[i] : '\0';
}

void make_dirs(const std::string& path) {
  std::string partial;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/')) {
    // An empty part comes from a leading or doubled slash. The first one makes the path absolute;
    // later ones are dropped.
    if (part.empty()) {
      if (partial.empty()) partial = "/";
      continue;
    }
    // Each parent is made before its child: /tmp/a/b tries /tmp, /tmp/a and /tmp/a/b in turn. The
    // result of mkdir is ignored because a folder that already exists is the usual case.
    partial += (partial.empty() || partial.back() == '/') ? part : "/" + part;
    ::mkdir(partial.c_str(), 0777);
  }
}

std::string dos_to_host_tail(const std::string& dos) {
  std::string out;
  for (char c : dos) out += c == '\\' ? '/' : c;
  while (!out.empty() && out.front() == '/') out.erase(0, 1);
  return out;
}

const Snapshot& empty_snapshot() {
  // Static, because RunResult::last hands out a reference that must outlive the call.
  static const Snapshot s;
  return s;
}

}  // namespace

std::string make_block(const BlockSettings& s) {
  std::string block(kBlockSize, '\0');
  put_text(block, x1007::kNextCommand, s.next_command, x1007::kCommandSize);
  put_text(block, x1007::kReturnCommand, s.return_command, x1007::kCommandSize);
  block[x1007::kSignature] = static_cast<char>(s.signature);
  block[x1007::kClassByte] = static_cast<char>(s.class_byte);
  const size_t base = x1007::kSettingsBase;
  for (const PathPair& p : merged_paths(s)) {
    // Drive and folder are two fields side by side, the folder starting right after the drive's
    // fixed width.
    put_text(block, base + p.offset, p.drive, setting::kPathDriveSize);
    put_text(block, base + p.offset + setting::kPathDriveSize, p.dir, setting::kPathDirSize);
  }
  put_text(block, base + setting::RPTEXT, s.rptext, 4);
  put_text(block, base + setting::SELFNAME, s.selfname, 34);
  put_text(block, base + setting::PRINTNAME, s.printname, 34);
  block[base + setting::ALTSELECT] = s.altselect ? 1 : 0;
  block[base + setting::BACKUP] = s.backup ? 1 : 0;
  block[base + setting::INSERTMODE] = 1;
  for (int k = 0; k < 16; ++k) block[base + setting::COLORS + k] = static_cast<char>(kColours[k]);
  // Raw bytes go in last, so a test can overwrite any setting written above. Their offsets count
  // from the settings base, not from the start of the block.
  for (const auto& [offset, bytes] : s.bytes) put_text(block, base + offset, bytes, bytes.size());
  return block;
}

Install make_install(const std::string& tag, const BlockSettings& settings) {
  Install inst;
  inst.dir = testsupport::make_temp_dir(tag);
  inst.root = inst.dir + "/c";
  inst.block_path = inst.dir + "/block.bin";
  make_dirs(inst.root);
  for (const PathPair& p : merged_paths(settings)) {
    // Folders are made for drive C: only, since inst.root stands for that drive; a path on another
    // drive is still written into the block but gets no folder.
    if (p.drive == "C:" && !p.dir.empty()) make_dirs(inst.root + "/" + dos_to_host_tail(p.dir));
    // The printer configuration of a new installation, which the print
    // program reads at menu set-up.
    if (p.offset == setting::PAKPATH && p.drive == "C:") {
      std::string pak_dir = inst.root + "/" + dos_to_host_tail(p.dir);
      // The settings may give the folder with or without its last backslash, so the slash is added
      // only when it is missing.
      std::string pcd = pak_dir + (pak_dir.back() == '/' ? "" : "/") + "morv.pcd";
      if (!testsupport::file_exists(pcd))
        testsupport::write_file(
            pcd, testsupport::read_file(std::string(X1007_SOURCE_DIR) + "/data/pak/morv.pcd"));
      // The PAKs of the installation: the menu items of the print program.
      for (const char* pak :
           {"1007-A.PAK", "1007-C.PAK", "1007-E.PAK", "1007-Q.PAK", "1007-P1.BKG", "1007-P2.BKG",
            "1007-P3.BKG", "1007-F.PAK", "1007-P1.LAY", "1007-P2.LAY", "1007-P3.LAY"}) {
        std::string to = pak_dir + (pak_dir.back() == '/' ? "" : "/") + pak;
        if (!testsupport::file_exists(to))
          testsupport::write_file(
              to, testsupport::read_file(std::string(X1007_SOURCE_DIR) + "/data/pak/" + pak));
      }
    }
  }
  testsupport::write_file(inst.block_path, make_block(settings));
  return inst;
}

Install install_report(const std::string& tag, const std::string& name,
                       const std::string& report_bytes) {
  BlockSettings s;
  s.return_command = "FORM1007.EXE " + name;
  // The installation comes first because it makes the DATA folder the report is written to.
  Install inst = make_install(tag, s);
  testsupport::write_file(host_path(inst, "DATA\\" + name + ".RNT"), report_bytes);
  return inst;
}

std::string run_dump(const RunResult& r, bool all_snapshots) {
  std::string out = r.stderr_text + "\n";
  // By default only the last screen is shown; a run without snapshots then adds no rows, since
  // last() gives an empty one.
  if (!all_snapshots) {
    for (const std::string& row : r.last().rows) out += row + "\n";
    return out;
  }
  for (const Snapshot& s : r.snaps)
    for (const std::string& row : s.rows) out += row + "\n";
  return out;
}

// The text after the last newline always counts as a line, even when empty: "a\r\nb\n" gives "a",
// "b" and "", and empty text gives one empty line. A carriage return is dropped only right before
// a newline.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find('\n', start);
    std::string line = text.substr(start, at == std::string::npos ? at : at - start);
    if (at != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

std::string host_path(const Install& inst, const std::string& dos_path) {
  std::string tail = dos_path;
  // The drive letter is dropped without being looked at, so every path lands under inst.root:
  // C:\DATA\GREEN.RNT becomes root/DATA/GREEN.RNT. Letter case is kept.
  if (tail.size() >= 2 && tail[1] == ':') tail = tail.substr(2);
  return inst.root + "/" + dos_to_host_tail(tail);
}

bool Snapshot::contains(const std::string& text) const {
  // The text must stand within one row; words that run on from one row to the next are not found.
  for (const std::string& r : rows)
    if (r.find(text) != std::string::npos) return true;
  return false;
}

std::string screen_text(const Snapshot& snap) {
  std::string out = "screen " + std::to_string(snap.number) + " (" + snap.reason + "), cursor at " +
                    std::to_string(snap.cursor_row) + "," + std::to_string(snap.cursor_col) + ":\n";
  for (size_t i = 0; i < snap.rows.size(); ++i) {
    out += (i < 10 ? " " : "") + std::to_string(i) + "|" + snap.rows[i] + "|\n";
  }
  if (snap.rows.empty()) out += "(no screen: the run made no snapshot)\n";
  return out;
}

testing::AssertionResult screen_has(const char* snap_expr, const char* text_expr,
                                    const Snapshot& snap, const std::string& text) {
  if (snap.contains(text)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << snap_expr << " does not show \"" << text << "\" ("
                                     << text_expr << "); " << screen_text(snap);
}

testing::AssertionResult screen_lacks(const char* snap_expr, const char* text_expr,
                                      const Snapshot& snap, const std::string& text) {
  if (!snap.contains(text)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << snap_expr << " shows \"" << text << "\" (" << text_expr
                                     << "), which it should not; " << screen_text(snap);
}

int Snapshot::attr(int row, int col) const {
  // A snapshot without an attribute section has no rows in attrs, so it gives -1 for every cell.
  if (row < 0 || row >= static_cast<int>(attrs.size()) || col < 0 || col >= 80) return -1;
  // Each cell is two hex digits: column 3 is read from characters 6 and 7, and "1F" gives 31.
  return std::stoi(attrs[row].substr(static_cast<size_t>(col) * 2, 2), nullptr, 16);
}

std::vector<Snapshot> parse_snapshots(const std::string& text) {
  std::vector<Snapshot> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Lines outside a snapshot are passed over until the next header.
    if (line.rfind("=== screen ", 0) != 0) continue;
    Snapshot s;
    // "=== screen N REASON cursor R,C shape S,E bells B"; REASON may hold a
    // blank ("exit 1").
    size_t cur = line.find(" cursor ");
    if (cur == std::string::npos) continue;
    // 11 is the length of "=== screen ". A header of "=== screen 3 exit 1 cursor ..." leaves "3
    // exit 1", which the first blank splits into number 3 and reason "exit 1".
    std::string head = line.substr(11, cur - 11);
    size_t blank = head.find(' ');
    s.number = std::atoi(head.substr(0, blank).c_str());
    s.reason = blank == std::string::npos ? "" : head.substr(blank + 1);
    std::sscanf(line.c_str() + cur, " cursor %d,%d shape %d,%d bells %d", &s.cursor_row,
                &s.cursor_col, &s.shape_start, &s.shape_end, &s.bells);
    // The rows are taken by count, without looking at them, so screen text that resembles a header
    // is not mistaken for one. A file that ends early gives a snapshot with fewer rows.
    for (int r = 0; r < 25 && std::getline(in, line); ++r) s.rows.push_back(line);
    if (std::getline(in, line) && line == "=== attributes")
      for (int r = 0; r < 25 && std::getline(in, line); ++r) s.attrs.push_back(line);
    out.push_back(std::move(s));
  }
  return out;
}

// The reference points into this result's snaps, so the result must be kept as long as it is used.
const Snapshot& RunResult::last() const { return snaps.empty() ? empty_snapshot() : snaps.back(); }

RunResult run(const Install& inst, const std::string& program, const std::vector<std::string>& args,
              const std::string& keys, const RunOptions& options) {
  std::string script = inst.dir + "/keys.txt";
  std::string screen = inst.dir + "/screen.txt";
  testsupport::write_file(script, keys);
  // The position file sits beside the script. Left from an earlier run in the same installation,
  // it would belong to other keys; keep_position is for a run that should go on with it.
  if (!options.keep_position) ::unlink((script + ".pos").c_str());
  ::unlink(screen.c_str());
  std::vector<std::string> env = {"XSHELL_DRIVES=C=" + inst.root, "X1007_KEYS=" + script,
                                  "X1007_SCREEN=" + screen};
  // The variable is always set, empty without a block: a block of the
  // environment running the tests never leaks in.
  env.push_back("XSHELL_BLOCK=" + (options.with_block ? inst.block_path : std::string()));
  env.insert(env.end(), options.env.begin(), options.env.end());
  testsupport::RunResult r =
      testsupport::run_program(std::string(X1007_BIN_DIR) + "/" + program, args, env, inst.root);
  RunResult out;
  out.exit_code = r.exit_code;
  out.stderr_text = r.stderr_text;
  // A program that ended without writing a screen is no error here: snaps stays empty, and the
  // exit code and stderr tell what happened.
  if (testsupport::file_exists(screen)) out.snaps = parse_snapshots(testsupport::read_file(screen));
  return out;
}

std::string read_block(const Install& inst) { return testsupport::read_file(inst.block_path); }

// Reads from the offset up to the first NUL, so it suits fields that put_text padded; a field
// filled to its last byte runs on into the next one. An offset outside the block, or a block that
// is empty, gives "".
std::string block_text(const Install& inst, int offset) {
  std::string block = read_block(inst);
  if (offset < 0 || static_cast<size_t>(offset) >= block.size()) return "";
  return std::string(block.c_str() + offset);
}

}  // namespace e2e
