// The drawn rent schedule: every value the placement table puts on page 1
// has its cell in the shipped layout, and on the rendered PDF (read back
// with pdftotext -bbox) every word of every value lies inside its own cell,
// no value touches a label, and nothing comes nearer the sheet's edge than
// its margin, on Letter and on A4. The layout reader's errors name the line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "common/form_tables.h"
#include "print/output/pdf_output.h"
#include "print/page/form_layout.h"
#include "print/page/placement.h"
#include "print/page/print_format.h"
#include "tests/support/test_support.h"

namespace {

// The path climbs from the fixtures directory to data/pak, so the layouts tested are the shipped
// ones.
std::string layout_text(int page) {
  return testsupport::read_file(std::string(X1007_FIXTURES) + "/../../data/pak/" +
                                print::layout_file_name(page));
}

// Puts a value in a form field. Tables are counted from 1 here, as in the placement table, but
// from 0 in the x1007 calls. The value is cut to the field's width and copied with its NUL, so the
// field's buffer needs width + 1 bytes.
void set(int table, int field, const std::string& value) {
  char* p = x1007::field_text(table - 1, field);
  size_t w = static_cast<size_t>(x1007::field_width(table - 1, field));
  std::string v = value.substr(0, w);
  std::memcpy(p, v.c_str(), v.size() + 1);
}

// The low four bits of the kind byte select the kind; the mask drops the upper bits before the
// comparison.
bool number_field(int table, int field) {
  int k = x1007::field_def(table - 1, field).kind_byte & 0x0F;
  return k == x1007::kind::number || k == x1007::kind::computed || k == x1007::kind::adjust ||
         k == x1007::kind::rtext;
}

// Every field a word of its own: text fields their "table.field" tag, number
// fields a number no other field holds.
void fill_page_one() {
  int n = 101;
  // The two fixed values below are set after these loops, which would otherwise overwrite them.
  for (int t = 1; t <= 12; ++t)
    for (int f = 0; f < x1007::table(t - 1).count; ++f)
      set(t, f,
          number_field(t, f) ? std::to_string(n++) : std::to_string(t) + "." + std::to_string(f));
  set(2, 104, "-150");  // the net adjustment of Comparable No. 1 ticks its minus box
  set(11, 5, "Y");      // the adjustment percentages are printed
}

// One word of the rendered page, its box measured in points from the top left corner of the sheet.
// The value flag starts false and is set once a placed value claims the word; words never claimed
// count as labels.
struct Word {
  double x0, y0, x1, y1;
  std::string text;
  bool value = false;
};

// Has pdftotext write the word boxes to a file in a temporary directory, then picks them out with
// a regular expression. The text is kept as it stands in that file, with entities not decoded.
std::vector<Word> bbox_words(const std::string& pdf_path) {
  std::string out = testsupport::make_temp_dir("bbox") + "/words.html";
  int rc = std::system(("pdftotext -bbox '" + pdf_path + "' '" + out + "'").c_str());
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which this function's return
  // type does not allow.
  EXPECT_EQ(rc, 0);
  std::string html = testsupport::read_file(out);
  std::vector<Word> words;
  std::regex re(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)"
      "</word>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator();
       ++it)
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                     std::stod((*it)[4]), (*it)[5]});
  return words;
}

bool inside(const Word& w, const print::LayoutRect& r) {
  constexpr double kSlack = 0.5;
  return w.x0 >= r.x - kSlack && w.x1 <= r.x + r.w + kSlack && w.y0 >= r.y - kSlack &&
         w.y1 <= r.y + r.h + kSlack;
}

// Boxes overlap only when they cross by more than kTouch on both axes. With a.x1 = 100 and b.x0 =
// 99.8, the test 99.8 < 99.7 fails, so they merely touch.
bool overlap(const Word& a, const Word& b) {
  constexpr double kTouch = 0.3;  // glyph boxes that only touch do not overlap
  return a.x0 < b.x1 - kTouch && b.x0 < a.x1 - kTouch && a.y0 < b.y1 - kTouch &&
         b.y0 < a.y1 - kTouch;
}

// Runs of spaces give no empty words: in "a  b" the second space is found at i itself, j > i
// fails, and the scan moves on to "b".
std::vector<std::string> split_words(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find(' ', i);
    if (j == std::string::npos) j = s.size();
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

TEST(DrawnForm, EveryPlacedValueOfPageOneHasACell) {
  print::FormLayout l;
  std::string why;
  ASSERT_TRUE(print::parse_layout(layout_text(1), l, why, "1007-P1.LAY")) << why;
  for (const print::Placement* t : {print::placement_table(1), print::plain_paper_table(1)})
    for (int i = 0; t[i].format != print::kEnd; ++i) {
      const print::Placement& e = t[i];
      if (e.format == print::kIgnored || e.format == print::kContinuation) continue;
      // The test for i > 0 keeps the look back at the previous entry inside the table.
      if (i > 0 &&
          (t[i - 1].format == print::kJoinNext || t[i - 1].format == print::kSignatureDate))
        continue;  // shown joined to the entry before
      SCOPED_TRACE(std::to_string(e.table) + "." + std::to_string(e.field) + "/" +
                   std::to_string(e.format));
      // Both boxes of a sign carry the same table, field and format, so they are counted among the
      // checks instead of looked up as cells.
      if (e.format >= print::pfmt::sign_box_first && e.format <= print::pfmt::sign_box_last) {
        int boxes = 0;
        for (const print::LayoutCheck& c : l.checks)
          boxes += c.table == e.table && c.field == e.field && c.format == e.format;
        EXPECT_EQ(boxes, 2);  // a plus box and a minus box
      } else {
        EXPECT_FALSE(print::layout_cells(l, e.table, e.field, e.format).empty());
      }
    }
  // Pages 2 and 3 are only checked to parse; their placements are not compared with cells.
  for (int page : {2, 3}) {
    print::FormLayout other;
    EXPECT_TRUE(print::parse_layout(layout_text(page), other, why, "P.LAY")) << why;
  }
}

TEST(DrawnForm, ValuesLieInTheirOwnCellsAndClearOfTheLabels) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdftotext is not installed (scripts/deps.sh installs poppler-utils)";
  print::FormLayout l;
  std::string why;
  ASSERT_TRUE(print::parse_layout(layout_text(1), l, why, "1007-P1.LAY")) << why;
  // The fields must be filled before placed_values collects their texts. The same values then
  // serve both paper sizes.
  fill_page_one();
  std::vector<print::PlacedValue> values = print::placed_values(1, 'X');
  for (const print::Paper& paper :
       {print::Paper{"Letter", 612, 792}, print::Paper{"A4", 595.28, 841.89}}) {
    SCOPED_TRACE(paper.name);
    print::PdfJob job;
    job.pages = {{}};
    job.plans = {print::PdfPagePlan{0, 1, values, {}, {}, {}}};
    // The job keeps a pointer to the layout, so l has to outlive the rendering.
    job.layouts[1] = &l;
    job.paper = paper;
    job.file_number = "F-2027-004";
    std::string pdf;
    ASSERT_TRUE(print::render_pdf(job, "T", pdf, why)) << why;
    std::string path = testsupport::make_temp_dir("drawn") + "/page1.pdf";
    testsupport::write_file(path, pdf);
    std::vector<Word> words = bbox_words(path);
    ASSERT_FALSE(words.empty());
    int placed = 0;
    for (const print::PlacedValue& v : values) {
      if (v.text.empty()) continue;
      std::vector<const print::LayoutCell*> cells =
          print::layout_cells(l, v.table, v.field, v.format);
      for (const std::string& token : split_words(v.text)) {
        SCOPED_TRACE(v.text + " (" + std::to_string(v.table) + "." + std::to_string(v.field) +
                     ") word " + token);
        bool found = false;
        // Each printed word can be claimed once, so two equal values need two printed words. The
        // cell is converted to its place on this paper before the comparison, as the layout has
        // its own coordinates.
        for (Word& w : words)
          for (const print::LayoutCell* c : cells)
            if (!found && !w.value && w.text == token &&
                inside(w, print::sheet_rect(l, paper, c->r))) {
              w.value = found = true;
              ++placed;
            }
        EXPECT_TRUE(found);
      }
    }
    // Counts words, not values. Without this floor, a nearly empty list of values would pass the
    // loop above.
    EXPECT_GT(placed, 150);
    // Runs after every value has claimed its words, because a value not yet claimed would be taken
    // for a label. Values are compared with labels only, not with one another.
    for (const Word& w : words) {
      EXPECT_GE(w.x0, print::kMinMargin) << w.text;
      EXPECT_LE(w.x1, paper.width - print::kMinMargin) << w.text;
      EXPECT_GE(w.y0, print::kMinMargin) << w.text;
      EXPECT_LE(w.y1, paper.height - print::kMinMargin) << w.text;
      if (!w.value) continue;
      for (const Word& label : words)
        if (!label.value) {
          EXPECT_FALSE(overlap(w, label)) << w.text << " over " << label.text;
        }
    }
  }
}

TEST(DrawnForm, LayoutErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"COL a 0 10\n", "line 1: SIZE must come first"},
      {"SIZE 100 100\nCOL a 0 200\n", "line 2: COL [a] outside the box"},
      {"SIZE 100 100\nCOL a 0 10\nCELL 1.0 a b L\n", "line 3: unknown row [b]"},
      {"SIZE 100 100\nCOL a 0 10\nROW b 0 10\nCELL 13.0 a b L\n", "line 4: bad field [13.0]"},
      {"SIZE 100 100\nCOL a 0 10\nROW b 0 10\nCELL 1.0 a b X\n", "line 4: bad alignment [X]"},
      {"SIZE 100 100\nRULE 0 0 x.r 5\n", "line 2: unknown column [x]"},
      {"SIZE 100 100\nFRAME 1\n", "line 2: unknown statement [FRAME]"},
      {"; nothing\n", "no SIZE"},
  };
  // Only part of the message is compared, so other text may stand around it. The last case has no
  // line number: a missing SIZE belongs to no single line.
  for (const Case& c : cases) {
    print::FormLayout l;
    std::string why;
    EXPECT_FALSE(print::parse_layout(c.text, l, why, "T.LAY")) << c.text;
    EXPECT_NE(why.find(c.error), std::string::npos) << why;
  }
  // A label keeps a ';' of its text; a comment after a statement is dropped.
  print::FormLayout l;
  std::string why;
  ASSERT_TRUE(print::parse_layout(
      "SIZE 100 100 ; box\nCOL a 0 50\nROW b 0 10\nLABEL a b L 8 R Terms; net\nCELL 2.104/51 a b R\n",
      l, why, "T.LAY"))
      << why;
  ASSERT_EQ(l.labels.size(), 1u);
  EXPECT_EQ(l.labels[0].text, "Terms; net");
  ASSERT_EQ(l.cells.size(), 1u);
  // The number after the slash in 2.104/51 is the format, and a lookup must give the same one: 51
  // finds the cell, 0 finds nothing.
  EXPECT_EQ(l.cells[0].format, 51);
  EXPECT_EQ(print::layout_cells(l, 2, 104, 51).size(), 1u);
  EXPECT_TRUE(print::layout_cells(l, 2, 104, 0).empty());
  // A stack: its fields share one rectangle and one number.
  ASSERT_TRUE(print::parse_layout(
      "SIZE 100 100\nCOL a 0 50\nROW b 0 40\nSTACK a b C 9 7.2 7.3 7.5\n", l, why, "T.LAY"))
      << why;
  // Three cells, although l still held one from the parse before: parsing starts the layout
  // afresh.
  ASSERT_EQ(l.cells.size(), 3u);
  EXPECT_EQ(l.cells[2].field, 5);
  EXPECT_EQ(l.cells[0].stack, l.cells[2].stack);
  // The middle field has the full row height of 40, not a third of it.
  EXPECT_DOUBLE_EQ(l.cells[1].r.h, 40);
}

}  // namespace
