// The addendum line pool: 400 text lines shared by the four addendum
// sections, each section a doubly linked chain from its head, and the
// paragraph reflow every editing step of the addendum ends with.
#pragma once
#include <cstdint>

namespace form {

constexpr int kPoolLines = 400;    // lines in the pool
constexpr int kLineTextSize = 80;  // bytes of a line's text buffer
constexpr int kReflowWidth = 77;   // columns a reflowed line holds at most
constexpr int kLineKeep = 78;      // characters a line may hold at all
constexpr int kSectionCount = 4;   // the sections of the addendum file
constexpr int kHiddenSection = 4;  // extraction reads another report's section here
constexpr int kSectionHeads = 5;

// Line flags.
namespace lineflag {
constexpr uint8_t PARA_END = 0x01;  // a hard return follows the line
constexpr uint8_t MARK_M = 0x02;    // paragraph mark (Alt-M); the template's first paragraph
constexpr uint8_t TEMPLATE = 0x08;  // heading text loaded from the DEFAULTS template
constexpr uint8_t RULER = 0x10;     // a tab-stop line: never printed, reflowed or moved
constexpr uint8_t MARK_C = 0x20;    // paragraph mark (Alt-C)
}  // namespace lineflag

struct AddendumLine {
  int16_t prev = -1;              // previous line of the section, -1 at the first
  int16_t next = -1;              // next line of the section, -1 at the last
  char text[kLineTextSize] = {};  // NUL-terminated, at most 78 characters
  uint8_t flags = 0;
  uint8_t reserved = 0;  // kept and stored in the file
  bool taken = false;    // handed out and not freed yet (linked or not)
};

struct AddendumSection {
  char id[10];       // "1", "E-1-1", "F-1-1", "2"
  char caption[32];  // menu text; its second character is the text marker
};

struct LinePool {
  AddendumLine line[kPoolLines];
  int16_t head[kSectionHeads] = {-1, -1, -1, -1, -1};
  int16_t free_count = kPoolLines;
  int16_t rover = -1;  // the index handed out last
};
extern LinePool g_pool;

// The sections in file order; index 4 is the hidden extraction head and has
// no entry here.
extern AddendumSection g_sections[kSectionCount];

// The block of the addendum editor; reflow and deletions clear it when a
// line holding a mark is split or removed.
struct BlockMarks {
  int begin_line = -1, begin_col = -1;
  int end_line = -1, end_col = -1;
};

void alloc_pool();  // every line free, every head -1
void free_pool();
int alloc_line();  // a free line index, or -1 when the pool is exhausted
void free_line(int line);
int count_free_lines();  // recomputes and stores the free count

// The section index of an identifier ("E-1-1"), -1 for none.
int section_of_id(const char* id);

// Chain helpers. All take indexes that may be -1.
AddendumLine& line_at(int line);
int line_length(int line);
bool is_ruler(int line);
int last_line(int section);
int chain_length(int section);
void link_after(int section, int at, int line);   // at -1: the line becomes the head
void link_before(int section, int at, int line);  // at -1: appended
void unlink_line(int section, int line);
void free_chain(int section);  // frees every line, head -1
// Appends a new empty line; -1 when the pool is exhausted.
int append_empty_line(int section);

// The first line that is neither ruler nor template text, or -1. With
// skip_heading a template heading's paragraph is passed over to the first
// following line with text. With append, a chain ending in a ruler or in
// template text gets a new empty line (the editor needs one to type on);
// without, such a chain answers -1 and nothing is appended.
int section_first_line(int section, bool skip_heading, bool append = true);
// The writer's test: some line past the heading holds text.
bool section_holds_text(int section);
int print_line_count(int section);
int buffer_line_count(int section);

// Reflows from line for count lines (-1: to the end of the paragraph).
// Returns the line that now stands in the given line's place.
int reflow_paragraph(int section, int line, int count, BlockMarks* marks);

}  // namespace form
