// Reading the addendum file for printing and composing its pages.
#include "print/page/addendum_pages.h"

#include "common/addendum_format.h"
#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "print/messages/messages.h"
#include "print/output/output.h"
#include "print/page/page_print.h"
#include "print/page/placement_pages.h"
#include "print/start/report_paths.h"

namespace print {

namespace {

namespace fmt = x1007::addendum;
// Turns the addendum file into printed pages: its records are gathered into captioned sections,
// sections without text are dropped, and the rest are laid out line by line on page images.
// print_addendum_pages runs the chain of reading, parsing, composing and sending, and for PDF
// output also notes each page's lines as a plan. Damage in the file does not stop the job: what
// came before it is still printed, with a warning.
constexpr int kSections = fmt::kSectionCount;

// Indexed by section number, so the order here must match the order of the sections in the file.
constexpr const char* kCaptions[kSections] = {"Addenda", "Comments on Rental Data",
                                              "Final Reconciliation of Market Rent",
                                              "Addenda (continued)"};

bool has_text(const std::vector<std::string>& lines) {
  for (const std::string& l : lines)
    if (!x1007::trim(l).empty()) return true;
  return false;
}

// Clips the text so that it ends by column 101: from column 60 at most 42 characters are written.
// col must not exceed 102, or the length would turn negative.
void put(PageImage& image, int row, int col, const std::string& text) {
  mapstring(image, row, col, text,
            static_cast<int>(text.size()) < 102 - col ? static_cast<int>(text.size()) : 102 - col);
}

}  // namespace

std::vector<AddendumSectionText> parse_addendum(std::string_view b, std::string& damage) {
  std::vector<AddendumSectionText> out;
  damage.clear();
  if (b.empty()) return out;
  int version = fmt::file_version(b);
  fmt::RecordReader reader = fmt::record_reader(b);
  for (int s = 0; s < kSections; ++s) {
    // A section this file version lacks has no records to read; trying would consume those of the
    // next section.
    if (fmt::section_missing(version, s)) continue;
    AddendumSectionText sec;
    sec.caption = kCaptions[s];
    bool ended = false;
    while (!ended) {
      fmt::Record rec;
      // A failed read leaves the section with the lines gathered so far, which are still kept
      // below.
      if (!fmt::read_record(reader, rec)) {
        damage = reader.damage;
        break;
      }
      // A ruler record is dropped as text, but its next field still counts, since it may be the
      // one that ends the section.
      if ((rec.flags & fmt::kRulerFlag) == 0) sec.lines.emplace_back(rec.text);
      ended = rec.next == -1;
    }
    while (!sec.lines.empty() && x1007::trim(sec.lines.back()).empty()) sec.lines.pop_back();
    if (has_text(sec.lines)) out.push_back(std::move(sec));
    // Comes after the push, so the readable part of a damaged section is not lost.
    if (!damage.empty()) break;
  }
  return out;
}

std::string subject_property() {
  std::string property = std::string(x1007::trim(x1007::field_text(0, 0)));
  std::string city(x1007::trim(x1007::field_text(0, 1)));
  // The comma appears only between two non-empty parts: a city without a street stands alone.
  if (!city.empty()) property += (property.empty() ? "" : ", ") + city;
  return property;
}

std::string report_addendum_path() {
  std::string name(x1007::cut_at_dot(x1007::file_name_of(g_report_path)));
  // The defaults file keeps its addendum under a different path setting from that of ordinary
  // reports.
  int pair = x1007::is_defaults_name(name) ? x1007::setting::DEFPATH : x1007::setting::ADDPATH;
  return x1007::build_path(pair, name + "." + x1007::derived_extension('A'));
}

std::vector<PageImage> addendum_page_images(const std::vector<AddendumSectionText>& sections,
                                            const std::string& file_number,
                                            const std::string& property) {
  std::vector<PageImage> pages;
  int row = 0;
  // Adding a page may move the earlier ones in memory, so code outside this lambda asks for
  // pages.back() afresh each time.
  auto new_page = [&] {
    pages.emplace_back();
    PageImage& p = pages.back();
    clear_image(p);
    std::string title = pages.size() == 1 ? "ADDENDUM" : "ADDENDUM (continued)";
    // Centres the title in 78 columns: "ADDENDUM" has 8 characters and starts at 1 + 70 / 2 = 36.
    put(p, 1, 1 + (78 - static_cast<int>(title.size())) / 2, title);
    std::string where = "Property: " + property;
    put(p, 3, 1, where);
    // A long address keeps its line: the file number goes up a line.
    if (!file_number.empty()) put(p, where.size() < 58 ? 3 : 2, 60, "File No. " + file_number);
    std::string rule(78, '\xC4');
    put(p, 4, 1, rule);
    row = kAddendumFirstLine;
  };
  new_page();
  constexpr int kLast = 5 + kAddendumPageLines;
  for (const AddendumSectionText& s : sections) {
    if (row + 3 > kLast) new_page();
    put(pages.back(), row++, 1, s.caption + ":");
    for (const std::string& l : s.lines) {
      if (row > kLast) new_page();
      put(pages.back(), row++, 1, l);
    }
    // This may step past kLast; the test at the top of the next section then starts a new page.
    ++row;  // a blank line between sections
  }
  for (PageImage& p : pages) mark_line_ends(p);
  return pages;
}

void print_addendum_pages(int extra_margin) {
  std::string path = report_addendum_path();
  std::string bytes;
  if (!plat::file_exists(path) || !plat::read_whole_file(path, bytes, fmt::kMaxFileBytes)) return;
  std::string damage;
  std::vector<AddendumSectionText> sections = parse_addendum(bytes, damage);
  if (!damage.empty())
    warning("Addendum [%s] is damaged (%s): it is printed up to there", path.c_str(),
            damage.c_str());
  if (sections.empty()) return;
  std::vector<PageImage> pages = addendum_page_images(
      sections, std::string(x1007::trim(x1007::field_text(4, 0))), subject_property());
  for (const PageImage& p : pages) {
    // Tested before each page, so a stop takes effect between pages.
    if (g_output.stop) return;
    if (pdf_output()) {
      // The PDF sets the page from its lines under a heading of its own.
      PdfPagePlan plan;
      plan.page = kAddendumPrintPage;
      plan.heading = std::string(x1007::trim(image_line(p, 1)));
      // Stays 0 when the page has no text lines, and the copying loop below then adds nothing.
      // Otherwise it cuts the blank tail while blank lines between texts remain.
      int last = 0;
      for (int n = kAddendumFirstLine; n < kImageLines; ++n)
        if (!x1007::trim(image_line(p, n)).empty()) last = n;
      for (int n = kAddendumFirstLine; n <= last; ++n) plan.lines.push_back(image_line(p, n));
      note_pdf_page(std::move(plan));
    }
    send_plain_page(p, extra_margin);
  }
}

}  // namespace print
