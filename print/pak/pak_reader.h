// The line reader shared by PAK files and the printer configuration: line
// types, payloads, tokens, modifiers and the version line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace print {

constexpr int kLineReadMax = 126;  // characters one read takes
constexpr int kLineMax = 120;      // longest line accepted
constexpr int kNumberMax = 10;     // numbers an N line may hold
constexpr int kTypeEof = 26;       // line type given at the end of the file
constexpr char kJoin = 0x7F;       // joins the strings of I and J lines

// Reader error codes: the errmsg codes, and one of the reader's own.
namespace pakerr {
constexpr int premature_eof = 1, wrong_type = 2, too_long = 3, syntax = 4;
constexpr int token_conflict = 5, premature_eol = 6, expected_end = 9;
constexpr int copies_range = 10, too_many_blocks = 11, too_many_commands = 12;
constexpr int a_line_args = 14, number_range = 15, too_many_numbers = 16;
constexpr int number_count = 17, need_version = 18, wrong_version = 19;
constexpr int no_main_pak = 20, too_many_printers = 21, modifier_type = 22;
constexpr int modifier_range = 23;
constexpr int r_line = 100;  // "R line not allowed ..." (shown without a line number)
}  // namespace pakerr

// The accepted file versions, and the print program's own.
constexpr const char* kPrintVersion = "102688";
constexpr const char* kFileVersions[] = {"??????", "071387", "091687",
                                         "092687", "100787", "110787"};
constexpr int kFileVersionCount = sizeof(kFileVersions) / sizeof(kFileVersions[0]);
static_assert(kFileVersionCount == 6);

// One file being read: its whole text, the position, and what the last line
// left behind (line number, modifier masks, numbers of an N line).
struct PakReader {
  std::string text;       // the file's bytes
  size_t pos = 0;         // next byte to read
  std::string name;       // file name for messages
  int line_number = 0;    // number of the last line read
  uint8_t kind_mask = 0;  // modifier masks of the last line
  uint8_t feed_mask = 0;
  bool had_modifier = false;
  int numbers[kNumberMax] = {};  // values of the last N line
  int number_count = 0;
  int kind_count = 0;        // printer kinds configured: limit of the first mask
  int feed_count = 0;        // feeds configured: limit of the second mask
  int error = 0;             // code of the first error, 0 while all is well
  int error_line = 0;        // line it was found on
  bool bad_version = false;  // the version line named a version not accepted
  std::string version;       // text of the version line
};

// Records an error of the reader at the current line (the first error found
// stays) and returns false, so that a check reads "return reader_fail(r, code)".
bool reader_fail(PakReader& r, int code);

// Starts reading a text (the file's contents) under a name.
void reader_start(PakReader& r, std::string text, std::string_view name);
// Reads a file through the DOS layer; false when it cannot be opened.
bool reader_open_file(PakReader& r, std::string_view dos_path, std::string_view name);

// One line as the reader returns it.
struct PakLine {
  int type = 0;         // the type letter, kTypeEof at the end of the file
  std::string payload;  // decoded payload (with the type letter in front when kept)
  int count = 0;        // number of numbers of an N line
};

// Reads the next line of a recognised type. False on an error (r.error says
// which); at the end of the file the type is kTypeEof.
bool read_line(PakReader& r, PakLine& out, bool keep_letter);

// Looks ahead to the next line whose first character is a recognised type and
// returns that character without consuming the line; 0 at the end of the file.
int skip_to_type(PakReader& r);

// Reads the version line and checks it against the accepted versions.
bool read_version(PakReader& r);

// True for the characters that start a recognised line.
bool recognised_type(int c);

// ---- Tokens (also used for option values of the printer configuration) ----

enum class TokenKind { none, number, character, string };
struct Token {
  TokenKind kind = TokenKind::none;
  long value = 0;    // numbers and characters
  std::string text;  // strings
};
// Reads one token from s at pos (leading blanks skipped). Returns 0 with
// kind none at the end, else an error code (4 or 6).
int next_token(std::string_view s, size_t& pos, Token& out);

// The message of an error code ("Line to long"), empty for an unknown code.
std::string_view error_text(int code);
// "%s. {L%d [%s]}": the message, the line number and the file name.
std::string error_message(int code, int line, std::string_view name);
// The reader's error as the error box shows it.
std::string reader_error_message(const PakReader& r);

}  // namespace print
