// The print data file and the photo data file.
#include "print/start/print_data.h"

#include "common/form_tables.h"
#include "common/numfmt.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"
#include "print/page/print_format.h"
#include "print/pak/replace.h"
#include "print/start/report_paths.h"

namespace print {

namespace {

// Field f of page p, pages numbered by their place in the report (1..12).
std::string v(int page, int field) { return x1007::field_text(page - 1, field); }
// Trimmed form of v, so that padding neither counts as content nor gets into a joined line.
std::string t(int page, int field) { return std::string(x1007::trim(v(page, field))); }

// Stands in for lines without a value, so that the lines after them keep their places.
void blanks(std::vector<std::string>& out, int n) {
  out.insert(out.end(), static_cast<size_t>(n), "");
}

// last_sep goes only before the final part: four parts with "   " give "a, b, c   d". Empty parts
// keep their separators, as in "a, , c", which is why most callers pass the result to comma_clean.
std::string joined(std::initializer_list<std::string> parts, const char* last_sep = ", ") {
  std::string s;
  size_t i = 0;
  for (const auto& p : parts) {
    if (i > 0) s += (i + 1 == parts.size()) ? last_sep : ", ";
    s += p;
    ++i;
  }
  return s;
}

bool nonzero_number(int page, int field) {
  std::string text = v(page, field);
  return x1007::parse_number(text, static_cast<int>(text.size())).value != 0;
}

double number(int page, int field) {
  std::string text = v(page, field);
  return x1007::parse_number(text, static_cast<int>(text.size())).value;
}

// The file is replaced whole: a program reading it never sees half of it.
// It is made again from the report on every run, so it is not flushed.
std::string text_of(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

bool write_lines(std::string_view dos_path, const std::vector<std::string>& lines) {
  plat::SafeWriteOptions scratch;
  scratch.scratch = true;
  return plat::write_file_safely(dos_path, text_of(lines), scratch).ok;
}

// Photo page k is report page 7 + k, so k = 1 reads page 8.
bool page_field_empty(int k, int field) { return v(7 + k, field).empty(); }

}  // namespace

// The lines carry no field names, so a value is known only by its place. Each branch therefore
// adds a line even when it has nothing to say, and the result is 195 lines for any report. Adding
// or dropping one shifts all that follow.
std::vector<std::string> print_data_lines() {
  std::vector<std::string> o;
  o.reserve(kPrintDataLines);
  for (auto [p, f] : {std::pair{7, 11}, {7, 12}, {6, 21}, {7, 13}, {5, 0}, {1, 0}, {1, 1}})
    o.push_back(v(p, f));
  blanks(o, 4);
  o.push_back(v(5, 1));
  o.push_back(v(5, 2));
  o.push_back(v(5, 3));
  o.push_back(std::to_string(g_numbers.client));
  blanks(o, 2);
  for (int f = 3; f <= 5; ++f) o.push_back(v(6, f));
  blanks(o, 24);
  o.push_back(std::to_string(g_numbers.appr));
  o.push_back(std::to_string(g_numbers.rappr));
  o.push_back(v(5, 4));
  o.push_back("");
  o.push_back(v(5, 6));
  o.push_back("");
  o.push_back(v(6, 0));
  for (int f = 6; f <= 20; ++f) o.push_back(v(6, f));
  for (int f = 22; f <= 25; ++f) o.push_back(v(6, f));
  blanks(o, 9);
  for (int f = 0; f <= 10; ++f) o.push_back(v(7, f));
  for (int f = 14; f <= 16; ++f) o.push_back(v(7, f));
  blanks(o, 30);
  o.push_back(v(6, 1));
  o.push_back(v(6, 2));
  // The century is added only to a year that is there: "85" becomes "1985", while an empty field
  // does not leave a lone "19".
  std::string year = t(5, 2).empty() ? "" : "19";
  o.push_back(comma_clean(t(5, 1) + ", " + year + t(5, 2)));
  std::string csz = comma_clean(joined({v(1, 0), v(1, 1)}));
  o.push_back(csz);
  o.push_back(csz);
  o.push_back(comma_clean(joined({v(7, 13), v(7, 14), v(7, 15)})));
  o.push_back(comma_clean(joined({v(7, 13), v(7, 14), v(7, 15), v(7, 16)}, "   ")));
  o.push_back(v(7, 2));
  o.push_back(comma_clean(joined({v(7, 3), v(7, 4)})));
  o.push_back(comma_clean(t(7, 5)));
  // Field 16 is written only when at least two of the four amounts are not zero: 500, 0, 250, 0
  // writes it, 500 alone gives an empty line.
  int amounts = 0;
  for (int f : {7, 9, 11, 13}) amounts += nonzero_number(6, f) ? 1 : 0;
  o.push_back(amounts < 2 ? "" : v(6, 16));
  {
    // field_def is called directly with 5, the index v passes on for page 6, so the difference
    // below is formatted like field 16 of that page.
    const x1007::Field& total = x1007::field_def(5, 16);
    char buf[kFormatBuffer] = {};
    // Cut to one less than the buffer, leaving room for the closing zero byte.
    int width = total.width < static_cast<int>(kFormatBuffer) ? total.width
                                                              : static_cast<int>(kFormatBuffer) - 1;
    x1007::format_number(number(6, 16) - number(6, 18), buf, width, total.style, total.kind_byte);
    o.push_back(buf);
  }
  for (int f : {9, 10, 20, 21, 31, 32}) o.push_back(v(1, f));
  blanks(o, 6);
  o.push_back(v(5, 5));
  o.push_back(v(5, 7));
  for (int f = 103; f <= 115; ++f) o.push_back(v(2, f));
  blanks(o, 13);
  for (int f = 0; f <= 19; ++f) o.push_back(v(12, f));
  return o;
}

bool write_print_data_file(std::string_view dos_path) {
  return write_lines(dos_path, print_data_lines());
}

namespace {
// The print data file is this program's while it runs: its claim tells the
// start of another program of the suite that it is no leftover.
plat::SharedClaim g_print_data_claim;
}  // namespace

bool write_print_data(std::string& why) {
  const std::string path = report_companion_path('S');
  why.clear();
  plat::release_shared_file(g_print_data_claim);
  plat::SafeWriteOptions options;
  options.scratch = true;
  options.claim = &g_print_data_claim;
  // Registered before writing, so an exit in the middle also removes the file; if both attempts
  // fail, the registration is taken back below.
  plat::remove_at_exit(path);
  const std::string text = text_of(print_data_lines());
  if (plat::write_file_safely(path, text, options).ok) return true;
  // Text and code are taken before the release, as further platform calls may replace them.
  std::string reason = plat::error_text();
  const bool shared = plat::dos_error() == plat::kErrSharing;
  plat::release_shared_file(g_print_data_claim);
  // Another print program on the same report holds it: the file is the
  // same for both, written here without the claim.
  if (shared) {
    // Only a sharing error gets this second try; other errors go straight to the message with the
    // first reason.
    options.claim = nullptr;
    if (plat::write_file_safely(path, text, options).ok) return true;
    reason = plat::error_text();
  }
  why = "Cannot write the print data file " + path + ": " + reason;
  plat::forget_at_exit(path);
  return false;
}

void delete_print_data() {
  std::string path = report_companion_path('S');
  if (plat::file_exists(path)) plat::file_delete(path);
  plat::forget_at_exit(path);
  plat::release_shared_file(g_print_data_claim);
}

// Leaves the file on disk: with the exit removal and the claim dropped, deleting it is up to
// whoever takes it over.
void hand_on_print_data() {
  plat::forget_at_exit(report_companion_path('S'));
  plat::release_shared_file(g_print_data_claim);
}

// Fields 1 to 6 are left out: they only choose the colour codes, and a page with nothing else
// filled has no data.
bool photo_page_has_data(int k) {
  if (!page_field_empty(k, 0)) return true;
  for (int f = 7; f <= 42; ++f)
    if (!page_field_empty(k, f)) return true;
  return false;
}

// Field 4 wins over field 5 when both are filled; with neither the code is "102", so it is never
// empty.
std::string photo_background_code(int k) {
  if (!page_field_empty(k, 4)) return "100";
  if (!page_field_empty(k, 5)) return "101";
  return "102";
}

// Field 4 gives "100" at once. Otherwise field 5 starts at 101 and field 6 at 104, and the first
// filled field of 1 to 3 adds 0 to 2: fields 5 and 2 give 101 + 2 - 1 = "102". An empty result
// means no colour was chosen, and photo_variable_value then answers "FALSE".
std::string photo_foreground_code(int k) {
  if (!page_field_empty(k, 4)) return "100";
  int base;
  if (!page_field_empty(k, 5)) base = 101;
  else if (page_field_empty(k, 6)) return "";
  else base = 104;
  for (int f = 1; f <= 3; ++f)
    if (!page_field_empty(k, f)) return std::to_string(base + f - 1);
  return "";
}

// Lines are known by place here as well, 135 for any page, but in an order of their own: a change
// in print_data_lines does not carry over.
std::vector<std::string> photo_data_lines(int k) {
  std::vector<std::string> o;
  for (auto [p, f] : {std::pair{7, 11}, {7, 12}, {5, 0}, {7, 13}}) o.push_back(v(p, f));
  o.push_back(v(7 + k, 0));
  for (int f = 7; f <= 42; ++f) o.push_back(v(7 + k, f));
  o.push_back(v(6, 25));
  o.push_back(v(1, 0));
  o.push_back(v(1, 1));
  blanks(o, 3);
  std::string csz = comma_clean(joined({v(1, 0), v(1, 1)}));
  o.push_back(csz);
  o.push_back(csz);
  o.push_back(v(7, 2));
  o.push_back(joined({v(7, 3), v(7, 4)}));
  o.push_back(comma_clean(v(7, 5)));
  for (int f = 1; f <= 3; ++f) o.push_back(v(5, f));
  blanks(o, 35);
  for (int f = 14; f <= 16; ++f) o.push_back(v(7, f));
  blanks(o, 35);
  o.push_back(joined({v(7, 13), v(7, 14), v(7, 15)}));
  o.push_back(joined({v(7, 13), v(7, 14), v(7, 15), v(7, 16)}, "     "));
  blanks(o, 5);
  return o;
}

// The tests come first, so a page without data or colour writes no file. "TRUE" means the file was
// written in this call; a failed write also gives "FALSE".
std::string photo_variable_value(int k, std::string_view photo_file_dos_path) {
  if (!photo_page_has_data(k) || photo_foreground_code(k).empty()) return "FALSE";
  return write_lines(photo_file_dos_path, photo_data_lines(k)) ? "TRUE" : "FALSE";
}

}  // namespace print
