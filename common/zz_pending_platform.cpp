// THROW-AWAY stand-ins for the platform layer, the launcher block access and
// the report-name check, so that the shared library links and its tests run
// until the real pieces arrive from main. Delete this file then.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/launcher.h"
#include "common/report_name.h"
#include "common/text.h"
#include "platform/block.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/presenter.h"
#include "platform/session.h"
#include "platform/video.h"

namespace plat {

// Backs the platform calls with process memory and C stdio: one static Video is the screen, and
// g_block, zero at start, holds settings and commands. An open File carries a slot number into
// g_files, through which reads, seeks and the line reader find their handle. The File owns that
// slot, and its destructor closes the handle and frees the slot for the next file_open.
Video& video() {
  static Video v;
  return v;
}
void video_scroll(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  // The limits keep the cell index inside the screen; a rectangle wholly outside it leaves the
  // loops nothing to do.
  if (top < 0) top = 0;
  if (left < 0) left = 0;
  if (bottom > kScreenRows - 1) bottom = kScreenRows - 1;
  if (right > kScreenCols - 1) right = kScreenCols - 1;
  if (lines != 0) return;  // only blanking is needed here
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) video().cells[r * kScreenCols + c] = Cell{' ', attr};
}
void video_set_cursor(int row, int col) {
  video().cursor_row = row;
  video().cursor_col = col;
}
void video_set_cursor_shape(int start, int end) {
  video().shape_start = start;
  video().shape_end = end;
}
void video_set_border(uint8_t attr) { video().border = attr; }
void console_out(const char* bytes, size_t n) { std::fwrite(bytes, 1, n, stderr); }

// No key can arrive here, so a wait ends the process with status 97 instead of blocking.
int key_wait() { std::exit(97); }
bool key_ready() { return false; }

static int g_bells = 0;
void presenter_bell() { ++g_bells; }
int presenter_bell_count() { return g_bells; }
void presenter_flush() {}

void session_start(int, char**) {}
void session_exit(int code, const char* message) {
  if (message && *message) std::fprintf(stderr, "%s\n", message);
  std::exit(code);
}

uint8_t* launcher_block() { return nullptr; }
bool drives_init(const char*, const char*) { return true; }

// The source gives up its slot, so that its destructor does not close the handle the new File now
// owns.
File::File(File&& other) noexcept : fd(other.fd), device(other.device) { other.fd = -1; }
File& File::operator=(File&& other) noexcept {
  // The slot held before goes to other and is closed when other is destroyed; in reader_open that
  // is the temporary, at the end of the statement.
  std::swap(fd, other.fd);
  return *this;
}
static FILE* g_files[16] = {};
File::~File() {
  if (fd >= 0 && fd < 16 && g_files[fd]) std::fclose(g_files[fd]);
  if (fd >= 0 && fd < 16) g_files[fd] = nullptr;
}
File file_open(std::string_view dos_path, OpenMode mode) {
  File f;
  // Modes other than read and create use "r+b", which keeps the contents and fails when the file
  // is missing.
  const char* m = mode == OpenMode::read ? "rb" : mode == OpenMode::create ? "wb" : "r+b";
  FILE* h = std::fopen(std::string(dos_path).c_str(), m);
  if (!h) return f;
  for (int i = 0; i < 16; ++i)
    if (!g_files[i]) {
      g_files[i] = h;
      f.fd = i;
      return f;
    }
  // With all 16 slots taken the new handle is closed again, and the caller gets the same unopened
  // File as after a failed fopen.
  std::fclose(h);
  return f;
}
long file_read(File& f, void* buf, size_t n) {
  if (f.fd < 0) return -1;
  return static_cast<long>(std::fread(buf, 1, n, g_files[f.fd]));
}
bool file_seek(File& f, long offset, int whence) {
  return f.fd >= 0 && std::fseek(g_files[f.fd], offset, whence) == 0;
}
// -1 means the file could not be opened; an empty file gives 0, which is why file_exists tests for
// >= 0.
long long file_size(std::string_view dos_path) {
  FILE* h = std::fopen(std::string(dos_path).c_str(), "rb");
  if (!h) return -1;
  std::fseek(h, 0, SEEK_END);
  long n = std::ftell(h);
  std::fclose(h);
  return n;
}
bool file_exists(std::string_view dos_path) { return file_size(dos_path) >= 0; }
bool file_delete(std::string_view dos_path) {
  return std::remove(std::string(dos_path).c_str()) == 0;
}
bool file_rename(std::string_view from, std::string_view to) {
  return std::rename(std::string(from).c_str(), std::string(to).c_str()) == 0;
}
bool reader_open(LineReader& r, std::string_view dos_path) {
  r.file = file_open(dos_path, OpenMode::read);
  return bool(r.file);
}
int reader_getc(LineReader& r) { return r.file ? std::fgetc(g_files[r.file.fd]) : -1; }
bool reader_gets(LineReader& r, char* out, int n) {
  return r.file && std::fgets(out, n, g_files[r.file.fd]) != nullptr;
}

}  // namespace plat

namespace x1007 {

static uint8_t g_block[2048];
// False here, as launcher_block returns null; the accessors below work on g_block regardless.
bool have_block() { return plat::launcher_block() != nullptr; }
uint8_t* block_bytes() { return g_block; }
uint8_t* settings() { return g_block + kSettingsBase; }
uint8_t setting_byte(int offset) { return settings()[offset]; }
void set_setting_byte(int offset, uint8_t value) { settings()[offset] = value; }
std::string setting_text(int offset, int max) {
  const char* p = reinterpret_cast<const char*>(settings() + offset);
  // Stops at max when there is no NUL, so a field filled to its full width reads correctly.
  return std::string(p, strnlen(p, static_cast<size_t>(max)));
}
// The mask keeps the class within 0..15: 17 reads the colour of class 1.
uint8_t colour_attr(int colour_class) { return settings()[setting::COLORS + (colour_class & 15)]; }
void set_next_command(std::string_view text) {
  // At most 124 characters and the NUL, bytes 0 to 124, so the return command at 126 stays
  // untouched.
  copy_text(reinterpret_cast<char*>(g_block), 125, text);
}
void set_return_command(std::string_view text) {
  copy_text(reinterpret_cast<char*>(g_block + 126), 125, text);
}
std::string report_extension() { return setting_text(setting::RPTEXT, 3); }
std::string derived_extension(char last) {
  std::string e = report_extension();
  // Replaces the last letter: "RNT" with 'K' gives "RNK". An empty extension stays empty, since
  // back() needs a character.
  if (!e.empty()) e.back() = last;
  return e;
}
std::string pair_drive(int pair_offset) { return setting_text(pair_offset, 3); }
std::string pair_dir(int pair_offset) { return setting_text(pair_offset + 3, 64); }
std::string build_path(int pair_offset, std::string_view file_name) {
  // No separator is added, so the stored directory must end with its own: "C:", "\DATA\" and
  // "A.RNT" give "C:\DATA\A.RNT".
  return pair_drive(pair_offset) + pair_dir(pair_offset) + std::string(file_name);
}
int report_pair(std::string_view) { return setting::DATPATH; }
// An empty message means acceptable, so every name passes.
std::string check_report_name(std::string_view, std::string_view) { return ""; }
std::string check_rptext(std::string_view) { return ""; }

}  // namespace x1007
