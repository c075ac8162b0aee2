// THROW-AWAY stand-ins for the form tables and the number reader and writer,
// so that the editor links and its tests run until the form model arrives
// from main. Delete this file then. The stand-in form has the page letters
// and the field counts of the rent schedule; its fields are single-line
// texts and numbers laid out in rows.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/form_tables.h"
#include "common/numfmt.h"
#include "common/report.h"
#include "common/text.h"

namespace x1007 {

namespace {

// Keeps a small form in static memory and converts number texts to doubles and back. The first
// call of an accessor runs build, which fills the fields, tables and pages; later calls only hand
// out references and pointers into g_form. parse_number leaves what it noticed in g_numflags, and
// format_number takes the sign flag from there, so a parse shapes the next number written.
constexpr char kLetters[kPageCount + 1] = "AABBCCDDEFFGHIIIJK";
// Pages 0 to 7 alternate between tables 0 and 1, so letters A to D share their fields and values;
// from page 8 on each page has its own table.
constexpr int kTableOf[kPageCount] = {0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr int kCounts[kTableCount] = {42, 116, 1, 2, 8, 20, 4, 4, 4, 4, 6, 20};

struct StubForm {
  Field fields[kTableCount][120] = {};
  char values[kTableCount][120][65] = {};
  Label labels[8] = {};
  Page pages[kPageCount] = {};
  Table tables[kTableCount] = {};
  bool ready = false;
};
StubForm g_form;

void build() {
  if (g_form.ready) return;
  g_form.ready = true;
  g_form.labels[0] = Label{0, 21, "SINGLE FAMILY COMPARABLE RENT SCHEDULE", 0};
  g_form.labels[1] = Label{1, 2, "STAND-IN PAGE", 0};
  g_form.labels[2] = Label{3, 3, "Subject", 1};
  g_form.labels[3] = Label{3, 16, "Comparable No. 1", 1};
  g_form.labels[4] = Label{3, 38, "Comparable No. 2", 1};
  g_form.labels[5] = Label{3, 60, "Comparable No. 3", 1};
  g_form.labels[6] = Label{0, 0, "", 0xFE};
  int report = 0;
  for (int t = 0; t < kTableCount; ++t) {
    for (int i = 0; i < kCounts[t]; ++i) {
      Field& f = g_form.fields[t][i];
      f.label = "";
      f.kind_byte = (i % 3 == 2) ? kind::number : kind::text;
      // Rows run from 4 to 21, then the next column starts 11 further right: field 40 lands on row
      // 8, column 23.
      f.row = static_cast<uint8_t>(4 + i % 18);
      f.col = static_cast<uint8_t>((i / 18) * 11 % 70 + 1);
      f.width = 9;
      f.style = (i % 3 == 2) ? 0x27 : 0x07;
    }
    // The running total of the earlier counts: table 1 starts at 42, table 2 at 158.
    g_form.tables[t] = Table{g_form.fields[t], kCounts[t], report};
    report += kCounts[t];
  }
  for (int p = 0; p < kPageCount; ++p) {
    // The distance from the letter's first page is its screen: page 15, the third I, gets 15 - 13
    // = 2.
    int first = static_cast<int>(std::strchr(kLetters, kLetters[p]) - kLetters);
    g_form.pages[p] = Page{kLetters[p], p - first, "STAND-IN", kTableOf[p], g_form.labels,
                           Frame{}, nullptr, 0, nullptr, 0};
  }
}

}  // namespace


const Page& page(int index) {
  build();
  if (index < 0 || index >= kPageCount) index = 0;
  return g_form.pages[index];
}
const Table& table(int index) {
  build();
  return g_form.tables[index];
}
const Field& field_def(int t, int f) {
  build();
  return g_form.fields[t][f];
}
char* field_text(int t, int f) {
  build();
  return g_form.values[t][f];
}
int find_page_of_letter(char letter) {
  const char* p = std::strchr(kLetters, letter);
  // strchr also finds the terminating NUL, so without the second test a NUL letter would answer an
  // index past the last letter.
  return (p == nullptr || letter == '\0') ? -1 : static_cast<int>(p - kLetters);
}
void bind_page(int index) { g_grid_column = index < 8 ? kLetters[index] - 'A' + 1 : 0; }
void unbind_page(int) {}

NumberFlags g_numflags;

double parse_number(std::string_view text, int width) {
  g_numflags = NumberFlags{};
  g_numflags.valid = true;
  for (char c : text)
    if (std::strchr("1234567890+- .Kk", c) == nullptr || c == '\0') {
      g_numflags.valid = false;
      break;
    }
  size_t i = 0;
  while (i < text.size() && !is_digit(text[i]) && text[i] != '+' && text[i] != '-') ++i;
  // Steps back onto a leading point, so that .5 is read as 0.5 and not as 5.
  if (i > 0 && i < text.size() && text[i - 1] == '.') --i;
  double sign = 1, value = 0, divisor = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    sign = text[i] == '-' ? -1 : 1;
    g_numflags.sign = true;
    ++i;
  }
  while (i < text.size() && (is_digit(text[i]) || text[i] == ',')) {
    if (text[i] != ',') value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) {
      value = value * 10 + (text[i] - '0');
      divisor *= 10;
      ++i;
    }
  }
  if (i < text.size() && (text[i] == 'K' || text[i] == 'k')) {
    g_numflags.thousands = true;
    sign *= 1000;
    ++i;
  }
  while (i < text.size() && static_cast<int>(i) < width && text[i] == ' ') ++i;
  // Leftover text counts as trailing only when it begins inside width.
  if (i < text.size() && static_cast<int>(i) < width) {
    g_numflags.trailing = true;
    g_numflags.valid = false;
  }
  // For -12.5K the value is 125, the divisor 10 and the sign -1000, which gives -12500.
  return sign * value / divisor;
}

void format_number(double value, char* out, int width, uint8_t style, uint8_t) {
  int d = style >> 4;
  if (d > 8) d = 0;
  char buf[128];
  std::snprintf(buf, sizeof buf, g_numflags.sign ? "%+*.*f" : "%*.*f", width, d, value);
  // A number too wide becomes asterisks: at width 9 with two decimals, 1234567.5 needs ten
  // characters. The caller's buffer must hold width + 1 bytes.
  if (static_cast<int>(std::strlen(buf)) > width) std::memset(buf, '*', static_cast<size_t>(width)), buf[width] = 0;
  std::memcpy(out, buf, std::strlen(buf) + 1);
  // Cleared so that a typed sign affects one number only; valid is kept.
  g_numflags.sign = g_numflags.thousands = g_numflags.trailing = false;
}

// Answers 0 for NONE in upper or lower case and marks it valid; other text, empty included,
// answers 1 and leaves the flags alone.
int accept_zero_text(std::string_view text, uint8_t) {
  std::string_view t = trim(text);
  if (!t.empty() && equals_nocase(t, "NONE")) {
    g_numflags.valid = true;
    g_numflags.trailing = false;
    return 0;
  }
  return 1;
}

int save_report(std::string_view, const ResumePosition&, std::string_view) { return 0; }

}  // namespace x1007
