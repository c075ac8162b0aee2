// DOS paths on the host file system: drive letters mapped to host directories
// (XSHELL_DRIVES), per-drive current directories, case-insensitive lookup that
// never leaves a drive root, DOS device names, files, find first / find next
// on 8.3 names, free space and advisory locks for shared files.
//
// Every call takes DOS paths ("C:\DATA\SMITH.RNT", "DATA\X", "\X", "X");
// backslash and slash both separate. Failures return false / -1 and leave the
// DOS error code in dos_error().
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// DOS error codes kept after a failed call.
enum DosError : int {
  kErrNone = 0,
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrTooManyFiles = 4,
  kErrAccessDenied = 5,
  kErrInvalidHandle = 6,
  kErrNoMemory = 8,
  kErrInvalidDrive = 15,
  kErrNoMoreFiles = 18,
  kErrWriteProtect = 19,
  kErrWriteFault = 29,
  kErrReadFault = 30,
  kErrSharing = 32,
  kErrDiskFull = 39,  // (DOS reports a short write; kept as its own code here)
  kErrFileExists = 80,
};
int dos_error();
// The host errno behind the last failure (0 when none), for messages.
int host_errno();
// host_errno() of a name that is there but is no regular file (a FIFO, a
// device, a socket): readers open regular files only.
constexpr int kNotAFile = -1;
// host_errno() of a name refused by the drives: two host files that differ
// only in case, or a link that leads outside every mapped drive root.
// error_text() names the files.
constexpr int kRefusedName = -2;
// The reason of the last failure as text ("not a regular file", the host's
// strerror, or "DOS error N").
std::string error_text();

// ---- Drives ----

// Reads XSHELL_DRIVES ("C=/srv/x1007;D=/mnt/floppy"; unset or empty: "C=/")
// and sets the current drive and directories from the host working directory.
// Called by session_start; tests may call it again with their own map.
bool drives_init(const char* drive_map, const char* host_cwd);

bool drive_mapped(char letter);
char current_drive();                 // 'A'..'Z'
bool set_current_drive(char letter);  // false for an unmapped drive
// Current directory of a drive without drive and leading backslash, DOS form:
// "" at the root, "DATA\SUB" below it. letter 0 means the current drive.
std::string current_directory(char letter);
bool change_directory(std::string_view dos_path);  // chdir; may name a drive

// ---- Resolution ----

enum class PathKind {
  invalid,  // unmapped drive, empty path, or a name that cannot be resolved
  file,     // a host path (it may not exist yet)
  null_device,
  printer_device,  // PRN, CON, AUX, LPT1..3, COM1..2
};
// What the host says of a file (fault injection below goes through it too).
struct HostStat {
  long long size = 0;
  time_t mtime = 0;
  bool regular = false;
  bool directory = false;
  unsigned mode = 0;              // permission bits
  unsigned long long device = 0;  // st_dev and st_ino: the same file twice
  unsigned long long inode = 0;
};
struct Resolved {
  PathKind kind = PathKind::invalid;
  std::string host;    // host path for files ("/dev/null" for NUL)
  std::string device;  // upper-case device name for devices ("LPT1")
  char drive = 0;      // drive letter the path lives on
  // Resolving looked at the file itself (without following a link, and it
  // was none): whether it exists and its status, so that the caller need
  // not ask the host again.
  bool seen = false;
  bool exists = false;
  bool folder_there = false;  // seen: the file's folder exists
  HostStat status;
};
Resolved resolve_path(std::string_view dos_path);

// The absolute DOS form of a path: "C:\DATA\X.RNT" (drive, root, components
// with "." and ".." applied, never above the root). Empty for an unmapped drive.
std::string absolute_dos_path(std::string_view dos_path);

// ---- Files ----

enum class OpenMode {
  read,        // existing file, read only
  read_write,  // existing file, read and write
  create,      // create or truncate, write only
  append,      // create when missing, write at the end
};

// An open file. Move-only; closes on destruction.
struct File {
  int fd = -1;
  bool device = false;  // NUL or a printer device
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();
  explicit operator bool() const { return fd >= 0; }
};

File file_open(std::string_view dos_path, OpenMode mode);
// Reads up to n bytes; returns the count (0 at end of file) or -1.
long file_read(File& f, void* buf, size_t n);
// Writes all n bytes or fails (a short write is a failure: disk full).
bool file_write(File& f, const void* buf, size_t n);
bool file_seek(File& f, long offset, int whence);  // SEEK_SET / SEEK_CUR / SEEK_END
long file_tell(File& f);
bool file_sync(File& f);   // flush to the disk
bool file_close(File& f);  // false when closing reports an error

bool file_exists(std::string_view dos_path);  // a regular file
// A regular file this program may replace: 1 it exists and opens for reading
// and writing (closed again at once), 0 no such file, -1 it exists but does
// not open (dos_error() says why). One lookup for both questions.
int file_writable(std::string_view dos_path);
bool directory_exists(std::string_view dos_path);
long long file_size(std::string_view dos_path);  // -1 when missing
time_t file_mtime(std::string_view dos_path);    // 0 when missing
bool file_delete(std::string_view dos_path);
// DOS rename: fails when the target exists.
bool file_rename(std::string_view from, std::string_view to);
// Rename that replaces the target atomically, then flushes the directory.
// Files replaced whole go through write_file_safely (platform/safe_write.h).
bool file_replace(std::string_view from, std::string_view to);
bool make_directory(std::string_view dos_path);

// Reads a whole file (at most max bytes); false when it cannot be read.
bool read_whole_file(std::string_view dos_path, std::string& out, size_t max = 16u << 20);

// Buffered reading of text files, fgets style.
struct LineReader {
  File file;
  char buf[4096] = {};
  size_t pos = 0;
  size_t len = 0;
  bool eof = false;
  bool error = false;
};
bool reader_open(LineReader& r, std::string_view dos_path);
int reader_getc(LineReader& r);  // byte 0..255, or -1 at end of file / error
// fgets: reads at most n - 1 bytes up to and including '\n', NUL-terminates;
// false when nothing was read (end of file).
bool reader_gets(LineReader& r, char* out, int n);

// ---- Directory listing ----

struct FindEntry {
  std::string name;  // 8.3 name as the host spells it ("SMITH.RNT")
  long long size = 0;
  time_t mtime = 0;
  bool directory = false;
};
struct FindState {
  std::string host_dir;
  std::string pattern;             // upper-case 8.3 pattern ("*.RNT")
  std::vector<FindEntry> entries;  // the matches, sorted by name
  size_t next = 0;                 // the entry find_next returns
};
// DOS wildcards on 8.3 names: '*' fills the rest of the name or extension,
// '?' matches one character or the blank padding. Host names that are not
// valid 8.3 names are not listed ("." and ".." never are). Directories are
// listed only with with_directories. Entries come in host name order.
bool find_first(std::string_view dos_pattern, FindState& st, FindEntry& out,
                bool with_directories = false);
bool find_next(FindState& st, FindEntry& out);
// The matcher itself, for tests: name and pattern as 8.3 texts.
bool dos_wildcard_match(std::string_view pattern, std::string_view name);

// ---- Space and sharing ----

// Free bytes of the drive's root, or -1 (unlimited) for an unmapped drive.
long long free_space(char letter);

// Shared files (the document libraries): an advisory lock held on an open
// descriptor stands for the DOS hidden attribute of a file in use.
// A name whose file does not exist yet is claimed by a lock on a claim file
// beside it ("NAME.EXT.~claim", never a valid 8.3 name, so no listing shows
// it); the first write through the safe writer moves the claim onto the new
// file and removes the claim file.
struct SharedClaim {
  File file;              // the claimed file itself
  File name;              // the claim file of a name not yet on the disk
  std::string name_host;  // where that claim file is
};
// 1 when the file exists and no other process holds it (the claim is then
// held until release), 0 otherwise.
int claim_shared_file(std::string_view dos_path, SharedClaim& claim);
// The same for a name whether its file exists or not: a missing file's name
// is claimed through its claim file. 1 when claimed; 0 when another process
// holds the file or the name (kErrSharing) or the claim could not be taken
// (the error tells why).
int claim_file_or_name(std::string_view dos_path, SharedClaim& claim);
void release_shared_file(SharedClaim& claim);
// True when the claim holds the name of a file not yet written.
inline bool holds_name(const SharedClaim& claim) { return static_cast<bool>(claim.name); }
// The claim file's suffix after the target's name.
inline constexpr std::string_view kClaimSuffix = ".~claim";

// ---- Fault injection ----
// Every host call of this layer goes through this table, so that a test can
// make the third write fail without touching the code under test.
struct HostOps {
  int (*open)(const char* path, int flags, unsigned mode);
  long (*read)(int fd, void* buf, size_t n);
  long (*write)(int fd, const void* buf, size_t n);
  int (*close)(int fd);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  long long (*free_bytes)(const char* host_dir);  // -1 unknown
  // 0 or -1 with errno, like the host calls they stand for.
  int (*stat)(const char* path, HostStat* out);
  long (*lseek)(int fd, long offset, int whence);
  int (*mkdir)(const char* path, unsigned mode);
  int (*lock)(int fd);  // exclusive, non-blocking; EWOULDBLOCK when held
  // Directory listing: names of one directory ("." and ".." left out), or -1.
  int (*list_dir)(const char* path, std::vector<std::string>* names);
  int (*link)(const char* from, const char* to);  // hard link, never following a link
  int (*fstat)(int fd, HostStat* out);
  // The path with every link followed; -1 with ENOENT when it does not exist,
  // ELOOP for a link that leads nowhere or in a circle.
  int (*real_path)(const char* path, std::string* out);
  int (*symlink)(const char* target, const char* link);  // a symbolic link at link
};
HostOps& host_ops();  // the table in force
const HostOps& default_host_ops();

// Printer devices (PRN, LPT1, ...) are opened by the print output layer; until
// it installs an opener, opening one fails with access denied. The opener
// returns a descriptor or -1.
using DeviceOpener = int (*)(const std::string& device, OpenMode mode);
void set_device_opener(DeviceOpener opener);

}  // namespace plat
