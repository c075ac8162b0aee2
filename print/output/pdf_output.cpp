// Rendering a print job as a PDF with libharu: the standard fonts (always
// present, no font file to ship): Courier for text pages, Helvetica for the
// drawn forms; vector paths for rules, boxes and the box characters.
#include "print/output/pdf_output.h"

#include <hpdf.h>

#include "platform/pdf_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/text.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"
#include "print/output/pdf_pictures.h"
#include "print/output/pdf_text.h"
#include "print/page/placement_pages.h"
#include "print/page/print_format.h"

namespace print {

namespace {

constexpr double kTopMargin = 36;  // text pages begin half an inch down

struct Arms {
  unsigned char c;
  BoxArms a;
};
// Code page 437 0xB3..0xDA.
constexpr Arms kBoxes[] = {
    {0xB3, {1, 1, 0, 0}}, {0xB4, {1, 1, 1, 0}}, {0xB5, {1, 1, 2, 0}}, {0xB6, {2, 2, 1, 0}},
    {0xB7, {0, 2, 1, 0}}, {0xB8, {0, 1, 2, 0}}, {0xB9, {2, 2, 2, 0}}, {0xBA, {2, 2, 0, 0}},
    {0xBB, {0, 2, 2, 0}}, {0xBC, {2, 0, 2, 0}}, {0xBD, {2, 0, 1, 0}}, {0xBE, {1, 0, 2, 0}},
    {0xBF, {0, 1, 1, 0}}, {0xC0, {1, 0, 0, 1}}, {0xC1, {1, 0, 1, 1}}, {0xC2, {0, 1, 1, 1}},
    {0xC3, {1, 1, 0, 1}}, {0xC4, {0, 0, 1, 1}}, {0xC5, {1, 1, 1, 1}}, {0xC6, {1, 1, 0, 2}},
    {0xC7, {2, 2, 0, 1}}, {0xC8, {2, 0, 0, 2}}, {0xC9, {0, 2, 0, 2}}, {0xCA, {2, 0, 2, 2}},
    {0xCB, {0, 2, 2, 2}}, {0xCC, {2, 2, 0, 2}}, {0xCD, {0, 0, 2, 2}}, {0xCE, {2, 2, 2, 2}},
    {0xCF, {1, 0, 2, 2}}, {0xD0, {2, 0, 1, 1}}, {0xD1, {0, 1, 2, 2}}, {0xD2, {0, 2, 1, 1}},
    {0xD3, {2, 0, 0, 1}}, {0xD4, {1, 0, 0, 2}}, {0xD5, {0, 1, 0, 2}}, {0xD6, {0, 2, 0, 1}},
    {0xD7, {2, 2, 1, 1}}, {0xD8, {1, 1, 2, 2}}, {0xD9, {1, 0, 1, 0}}, {0xDA, {0, 1, 0, 1}},
};

bool is_box(unsigned char c) {
  BoxArms a = box_arms(c);
  return a.up || a.down || a.left || a.right;
}

// The byte of the font's encoding (WinAnsi) for a code page 437 byte that is
// text; '?' where the encoding has no such letter.
char text_byte(unsigned char c) {
  if (c >= 32 && c < 127) return static_cast<char>(c);
  char32_t cp = plat::cp437_code_point(c);
  if (cp >= 0xA0 && cp <= 0xFF) return static_cast<char>(cp);
  return '?';
}

struct HaruError {
  bool failed = false;
  unsigned long code = 0;
};

void on_haru_error(HPDF_STATUS error_no, HPDF_STATUS, void* user) {
  auto* e = static_cast<HaruError*>(user);
  if (!e->failed) e->code = error_no;
  e->failed = true;
}

struct Doc {
  HPDF_Doc pdf;
  explicit Doc(HaruError* e) : pdf(plat::pdf_library().new_doc(on_haru_error, e)) {}
  ~Doc() {
    if (pdf != nullptr) plat::pdf_library().free_doc(pdf);
  }
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
};

void draw_box(HPDF_Page page, const BoxArms& a, double left, double bottom, double w, double h) {
  for (const BoxLine& l : box_lines(a, left, bottom, w, h)) line(page, l.x1, l.y1, l.x2, l.y2);
}

struct Fonts {
  HPDF_Font mono, regular, bold;
};

// The size at which the text fits the width (down to min), and the text cut
// where even that is too wide.
void fit(HPDF_Font font, double& size, std::string& text, double width, double min) {
  while (size > min && text_width(font, size, text) > width) size = std::max(min, size - 0.25);
  while (!text.empty() && text_width(font, size, text) > width) text.pop_back();
}

// Placing a drawn page on the sheet: the layout's box centred across,
// between the top margin and the footer, scaled down only where the paper
// is too small for it.
struct Frame {
  double ox = 0, top = 0, scale = 1;
  double x(double v) const { return ox + v * scale; }
  double y(double v) const { return top - v * scale; }
};

Frame frame_for(const FormLayout& l, const Paper& p) {
  double aw = p.width - 2 * kMinMargin, ah = p.height - 2 * kMinMargin - kFooterSpace;
  Frame f;
  f.scale = std::min({1.0, aw / l.width, ah / l.height});
  f.ox = (p.width - l.width * f.scale) / 2;
  f.top = p.height - kMinMargin - (ah - l.height * f.scale) / 2;
  return f;
}

constexpr double kPad = 2;        // between a cell's rule and its text
constexpr double kMinSize = 5.5;  // a value is never set smaller

// One line in a rectangle, aligned, centred on the rectangle's height.
void line_in(HPDF_Page page, HPDF_Font font, double size, const Frame& f, const LayoutRect& r,
             char align, std::string text, double baseline_from_top = -1) {
  double width = r.w * f.scale - 2 * kPad;
  fit(font, size, text, width, kMinSize * f.scale);
  double w = text_width(font, size, text);
  double left = f.x(r.x) + kPad;
  if (align == 'R') left = f.x(r.x + r.w) - kPad - w;
  else if (align == 'C') left = f.x(r.x) + (r.w * f.scale - w) / 2;
  double base =
      baseline_from_top >= 0 ? f.y(r.y) - baseline_from_top : f.y(r.y + r.h / 2) - 0.2555 * size;
  show_text(page, font, size, left, base, text);
}

// A value wrapped over as many lines as its cell's height holds.
void wrapped_in(HPDF_Page page, HPDF_Font font, double size, const Frame& f, const LayoutRect& r,
                const std::string& text) {
  double width = r.w * f.scale - 2 * kPad;
  double lead = size * 1.2;
  int rows = std::max(1, static_cast<int>((r.h * f.scale) / lead));
  std::vector<std::string> lines;
  std::string cur;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find(' ', i);
    if (j == std::string::npos) j = text.size();
    std::string word = text.substr(i, j - i);
    i = j + 1;
    std::string trial = cur.empty() ? word : cur + " " + word;
    if (text_width(font, size, trial) <= width || cur.empty()) {
      cur = trial;
    } else {
      lines.push_back(cur);
      cur = word;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  if (static_cast<int>(lines.size()) > rows) lines.resize(static_cast<size_t>(rows));
  double top_gap = ((r.h * f.scale) - rows * lead) / 2;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string l = lines[n];
    double s = size;
    fit(font, s, l, width, kMinSize * f.scale);
    double base = f.y(r.y) - top_gap - lead * static_cast<double>(n) - size * 0.93;
    show_text(page, font, s, f.x(r.x) + kPad, base, l);
  }
}

const PlacedValue* sign_of(const std::vector<PlacedValue>& values, const LayoutCheck& c) {
  for (const PlacedValue& v : values) {
    if (v.table != c.table || v.field != c.field) continue;
    if (v.format < pfmt::sign_box_first || v.format > pfmt::sign_box_last) continue;
    if (c.format == -1 || c.format == v.format) return &v;
  }
  return nullptr;
}

// A page drawn from its layout: rules, labels, check boxes, then each value
// in its cell.
void draw_form(HPDF_Page page, const Fonts& fonts, const FormLayout& l,
               const std::vector<PlacedValue>& values, const Paper& paper) {
  Frame f = frame_for(l, paper);
  for (const auto& [r, grey] : l.fills) {
    plat::pdf_library().page_set_gray_fill(page, real(grey));
    plat::pdf_library().page_rectangle(page, real(f.x(r.x)), real(f.y(r.y + r.h)),
                                       real(r.w * f.scale), real(r.h * f.scale));
    plat::pdf_library().page_fill(page);
  }
  plat::pdf_library().page_set_gray_fill(page, 0);
  for (const LayoutRule& r : l.rules) {
    plat::pdf_library().page_set_line_width(page, real(r.width * f.scale));
    line(page, f.x(r.x0), f.y(r.y0), f.x(r.x1), f.y(r.y1));
    plat::pdf_library().page_stroke(page);
  }
  for (const LayoutLabel& lab : l.labels) {
    HPDF_Font font = lab.bold ? fonts.bold : fonts.regular;
    std::vector<std::string> parts;
    size_t i = 0;
    for (;;) {
      size_t j = lab.text.find('|', i);
      parts.push_back(win_ansi(lab.text.substr(i, j == std::string::npos ? j : j - i)));
      if (j == std::string::npos) break;
      i = j + 1;
    }
    double size = lab.size * f.scale, lead = size * 1.15;
    double block = lead * static_cast<double>(parts.size());
    double first = (lab.r.h * f.scale - block) / 2 + size * 0.93;
    for (size_t n = 0; n < parts.size(); ++n) {
      if (parts.size() == 1) line_in(page, font, size, f, lab.r, lab.align, parts[n]);
      else
        line_in(page, font, size, f, lab.r, lab.align, parts[n],
                first + lead * static_cast<double>(n));
    }
  }
  plat::pdf_library().page_set_line_width(page, real(0.6 * f.scale));
  for (const LayoutCheck& c : l.checks) {
    double side = std::min(7.0, c.r.h - 2) * f.scale;
    double x = f.x(c.r.x) + kPad, y = f.y(c.r.y + c.r.h / 2) - side / 2;
    plat::pdf_library().page_rectangle(page, real(x), real(y), real(side), real(side));
    plat::pdf_library().page_stroke(page);
    const PlacedValue* v = sign_of(values, c);
    if (v != nullptr && v->sign == c.sign) {
      double in = side * 0.2;
      line(page, x + in, y + in, x + side - in, y + side - in);
      line(page, x + in, y + side - in, x + side - in, y + in);
      plat::pdf_library().page_stroke(page);
    }
  }
  // A stack's values one below the other, the empty ones taking no line.
  std::vector<int> stack_lines(l.cells.size() + 1, 0);
  for (const LayoutCell& c : l.cells) {
    if (c.stack == 0) continue;
    const PlacedValue* v = nullptr;
    for (const PlacedValue& p : values)
      if (p.table == c.table && p.field == c.field && (c.format == -1 || c.format == p.format))
        v = &p;
    if (v == nullptr || v->text.empty()) continue;
    int& n = stack_lines[static_cast<size_t>(c.stack)];
    double lead = c.size * 1.25;
    LayoutRect line_r{c.r.x, c.r.y + lead * n, c.r.w, lead};
    if (line_r.y + line_r.h <= c.r.y + c.r.h + 1e-6)
      line_in(page, fonts.regular, c.size * f.scale, f, line_r, c.align, win_ansi(v->text));
    ++n;
  }
  for (const PlacedValue& v : values) {
    if (v.text.empty()) continue;
    std::string text = win_ansi(v.text);
    for (const LayoutCell* c : layout_cells(l, v.table, v.field, v.format)) {
      if (c->stack != 0) continue;
      double size = c->size * f.scale;
      if (c->r.h >= 2 * c->size * 1.2) wrapped_in(page, fonts.regular, size, f, c->r, text);
      else line_in(page, fonts.regular, size, f, c->r, c->align, text);
    }
  }
}

// An addendum page: its heading (title, report, property, file number) in
// the forms' style, then its lines.
void draw_addendum(HPDF_Page page, const Fonts& fonts, const PdfPagePlan& plan, const PdfJob& job) {
  const Paper& p = job.paper;
  double left = kMinMargin + 14, right = p.width - kMinMargin - 14;
  double y = p.height - kMinMargin - 16;
  std::string title = win_ansi(plan.heading);
  double ts = 14;
  show_text(page, fonts.bold, ts, (p.width - text_width(fonts.bold, ts, title)) / 2, y, title);
  y -= 18;
  report_line(page, fonts.regular, job, left, right, y);
  y -= 12;
  std::string prop = win_ansi("Property: " + job.property);
  double ps = 9;
  fit(fonts.regular, ps, prop, right - left, kMinSize);
  show_text(page, fonts.regular, ps, left, y, prop);
  y -= 6;
  plat::pdf_library().page_set_line_width(page, 0.8f);
  line(page, left, y, right, y);
  plat::pdf_library().page_stroke(page);
  y -= 14;
  double bottom = kMinMargin + kFooterSpace + 4;
  double lead = std::min(12.0, (y - bottom) / std::max<size_t>(plan.lines.size(), 1));
  double size = std::min(10.0, lead / 1.2);
  for (const std::string& raw : plan.lines) {
    std::string l = win_ansi(std::string(x1007::trim_right(raw)));
    double s = size;
    fit(fonts.regular, s, l, right - left, kMinSize);
    show_text(page, fonts.regular, s, left, y, l);
    y -= lead;
  }
}

// A page of the job's text: its own pitch, centred on the sheet.
void draw_text_page(HPDF_Page page, HPDF_Font font, const TextPage& p, const Paper& paper) {
  int columns = 1;
  for (const std::string& s : p)
    if (static_cast<int>(s.size()) > columns) columns = static_cast<int>(s.size());
  int rows = std::max(1, static_cast<int>(p.size()));
  PdfLayout l = pdf_layout(columns, rows, paper);
  double cw = 72.0 / l.cpi, lh = 72.0 / l.lpi;
  double left = l.left, top = paper.height - l.top;
  plat::pdf_library().page_begin_text(page);
  plat::pdf_library().page_set_font_and_size(page, font, real(l.font_size));
  for (size_t r = 0; r < p.size(); ++r) {
    std::string text;
    for (char ch : p[r]) {
      unsigned char c = static_cast<unsigned char>(ch);
      text += is_box(c) ? ' ' : text_byte(c);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) continue;
    double baseline = top - (static_cast<double>(r) + 1) * lh + lh * 0.25;
    plat::pdf_library().page_text_out(page, real(left), real(baseline), text.c_str());
  }
  plat::pdf_library().page_end_text(page);
  plat::pdf_library().page_set_line_width(page, 0.6f);
  bool any = false;
  for (size_t r = 0; r < p.size(); ++r) {
    double bottom = top - (static_cast<double>(r) + 1) * lh;
    for (size_t c = 0; c < p[r].size(); ++c) {
      BoxArms a = box_arms(static_cast<unsigned char>(p[r][c]));
      if (!(a.up || a.down || a.left || a.right)) continue;
      draw_box(page, a, left + static_cast<double>(c) * cw, bottom, cw, lh);
      any = true;
    }
  }
  if (any) plat::pdf_library().page_stroke(page);
}

void draw_footer(HPDF_Page page, HPDF_Font font, const Paper& paper, const std::string& text) {
  std::string t = win_ansi(text);
  double size = 8;
  show_text(page, font, size, (paper.width - text_width(font, size, t)) / 2, kMinMargin + 2, t);
}

// The images of the signatures in the places the layout keeps for them
// above the signature lines; a line without one stays empty for a pen.
void draw_signatures(HPDF_Doc doc, HPDF_Page page, const FormLayout& l, const PdfJob& job,
                     bool* failed, std::vector<std::string>& problems) {
  struct Sig {
    const char* area;
    const std::string* file;
  };
  const Sig sigs[] = {{"appraiser-signature", &job.signature},
                      {"reviewer-signature", &job.review_signature}};
  for (const Sig& s : sigs) {
    if (s.file->empty()) continue;
    for (const LayoutArea& a : l.areas) {
      if (a.name != s.area) continue;
      std::string bytes, why;
      HPDF_Image image = nullptr;
      if (read_picture_file(*s.file, bytes, why)) image = load_picture(doc, bytes, failed, why);
      if (image == nullptr) {
        problems.push_back("Signature picture [" + *s.file + "]: " + why);
        continue;
      }
      LayoutRect r = sheet_rect(l, job.paper, a.r);
      draw_picture_in(page, image, r.x + 1, job.paper.height - r.y - r.h + 1, r.w - 2, r.h - 2);
    }
  }
}

const PdfPagePlan* plan_of(const PdfJob& job, size_t text_page) {
  for (const PdfPagePlan& p : job.plans)
    if (p.text_page == text_page) return &p;
  return nullptr;
}

}  // namespace

HPDF_REAL real(double v) { return static_cast<HPDF_REAL>(v); }

std::string win_ansi(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) out += text_byte(static_cast<unsigned char>(ch));
  return out;
}

double text_width(HPDF_Font font, double size, const std::string& text) {
  if (text.empty()) return 0;
  HPDF_TextWidth w = plat::pdf_library().font_text_width(
      font, reinterpret_cast<const HPDF_BYTE*>(text.data()), static_cast<HPDF_UINT>(text.size()));
  return w.width * size / 1000.0;
}

void show_text(HPDF_Page page, HPDF_Font font, double size, double x, double y,
               const std::string& text) {
  if (text.empty()) return;
  plat::pdf_library().page_begin_text(page);
  plat::pdf_library().page_set_font_and_size(page, font, real(size));
  plat::pdf_library().page_text_out(page, real(x), real(y), text.c_str());
  plat::pdf_library().page_end_text(page);
}

void line(HPDF_Page page, double x1, double y1, double x2, double y2) {
  plat::pdf_library().page_move_to(page, real(x1), real(y1));
  plat::pdf_library().page_line_to(page, real(x2), real(y2));
}

void report_line(HPDF_Page page, HPDF_Font font, const PdfJob& job, double left, double right,
                 double y) {
  show_text(page, font, 9, left, y, win_ansi("Report " + job.report));
  if (!job.file_number.empty()) {
    std::string fn = win_ansi("File No. " + job.file_number);
    show_text(page, font, 9, right - text_width(font, 9, fn), y, fn);
  }
}

Paper job_paper() {
  const char* p = std::getenv("X1007_PAPER");
  if (p != nullptr && x1007::equals_nocase(p, "A4")) return {"A4", 595.28, 841.89};
  return {"Letter", 612, 792};
}

LayoutRect sheet_rect(const FormLayout& l, const Paper& p, const LayoutRect& r) {
  Frame f = frame_for(l, p);
  return {f.x(r.x), p.height - f.y(r.y), r.w * f.scale, r.h * f.scale};
}

std::string page_footer(const std::string& file_number, int page, int pages) {
  std::string n = x1007::format("Page %d of %d", page, pages);
  return file_number.empty() ? n : "File No. " + file_number + " \xFA " + n;
}

std::vector<BoxLine> box_lines(const BoxArms& a, double left, double bottom, double w, double h) {
  std::vector<BoxLine> out;
  double cx = left + w / 2, cy = bottom + h / 2;
  double d = std::fmin(w, h) * 0.18;
  if (a.up == 1) out.push_back({cx, cy, cx, bottom + h});
  if (a.down == 1) out.push_back({cx, cy, cx, bottom});
  if (a.left == 1) out.push_back({cx, cy, left, cy});
  if (a.right == 1) out.push_back({cx, cy, left + w, cy});
  for (double o : {-d, d}) {
    if (a.up == 2) out.push_back({cx + o, cy - d, cx + o, bottom + h});
    if (a.down == 2) out.push_back({cx + o, cy + d, cx + o, bottom});
    if (a.left == 2) out.push_back({cx + d, cy + o, left, cy + o});
    if (a.right == 2) out.push_back({cx - d, cy + o, left + w, cy + o});
  }
  return out;
}

BoxArms box_arms(unsigned char c) {
  for (const Arms& b : kBoxes)
    if (b.c == c) return b.a;
  return {};
}

std::vector<TextPage> text_pages(std::string_view bytes) {
  std::vector<TextPage> pages(1);
  std::string current;
  bool line_open = false;
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      pages.back().push_back(current);
      current.clear();
      line_open = false;
    } else if (c == '\f') {
      if (line_open) pages.back().push_back(current);
      current.clear();
      line_open = false;
      pages.emplace_back();
    } else if (c == '\r' || c < 32 || c == 127) {
      // printer commands and carriage returns print nothing here
    } else {
      current += ch;
      line_open = true;
    }
  }
  if (line_open) pages.back().push_back(current);
  if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
  return pages;
}

PdfLayout pdf_layout(int columns, int lines, const Paper& paper) {
  PdfLayout l;
  double width = (paper.width - 2 * kMinMargin) / 72.0,
         height = (paper.height - kTopMargin - kMinMargin - kFooterSpace) / 72.0;
  static constexpr double kPitches[] = {10, 12, 40.0 / 3.0, 15, 50.0 / 3.0, 20};
  l.cpi = columns / width;
  for (double p : kPitches)
    if (columns <= p * width + 1e-9) {
      l.cpi = p;
      break;
    }
  if (l.cpi < 10) l.cpi = 10;
  l.lpi = lines <= 6 * height ? 6 : lines <= 8 * height ? 8 : lines / height;
  l.font_size = 120.0 / l.cpi;
  double used = columns / l.cpi * 72.0;
  l.left = l.right = std::max(kMinMargin, (paper.width - used) / 2);
  l.top = kTopMargin;
  l.bottom = std::max(kMinMargin, paper.height - kTopMargin - lines / l.lpi * 72.0);
  return l;
}

bool render_pdf(const PdfJob& job, const std::string& title, std::string& pdf, std::string& error) {
  HaruError e;
  Doc doc(&e);
  if (doc.pdf == nullptr) {
    error = "the PDF library could not start";
    return false;
  }
  plat::pdf_library().set_compression_mode(doc.pdf, HPDF_COMP_ALL);
  plat::pdf_library().set_info_attr(doc.pdf, HPDF_INFO_TITLE, title.c_str());
  plat::pdf_library().set_info_attr(doc.pdf, HPDF_INFO_CREATOR, "k1007");
  Fonts fonts{plat::pdf_library().get_font(doc.pdf, "Courier", "WinAnsiEncoding"),
              plat::pdf_library().get_font(doc.pdf, "Helvetica", "WinAnsiEncoding"),
              plat::pdf_library().get_font(doc.pdf, "Helvetica-Bold", "WinAnsiEncoding")};
  int total = static_cast<int>(job.pages.size());
  std::vector<std::string> own_problems;
  std::vector<std::string>& problems = job.problems != nullptr ? *job.problems : own_problems;
  for (size_t n = 0; n < job.pages.size() && !e.failed; ++n) {
    HPDF_Page page = plat::pdf_library().add_page(doc.pdf);
    plat::pdf_library().page_set_width(page, real(job.paper.width));
    plat::pdf_library().page_set_height(page, real(job.paper.height));
    const PdfPagePlan* plan = plan_of(job, n);
    const FormLayout* layout = plan != nullptr && plan->page >= 1 && plan->page <= kMaxPages
                                   ? job.layouts[plan->page]
                                   : nullptr;
    // What each kind of page is drawn from.
    if (plan != nullptr && plan->page == kAddendumPrintPage) {
      draw_addendum(page, fonts, *plan, job);
    } else if (plan != nullptr && plan->photos.photo_page != 0) {
      draw_photo_page(doc.pdf, page, {fonts.regular, fonts.bold}, plan->photos, job, &e.failed,
                      problems);
    } else if (plan != nullptr && layout != nullptr) {
      draw_form(page, fonts, *layout, plan->values, job.paper);
      draw_signatures(doc.pdf, page, *layout, job, &e.failed, problems);
    } else {
      draw_text_page(page, fonts.mono, job.pages[n], job.paper);
    }
    draw_footer(page, fonts.regular, job.paper,
                page_footer(job.file_number, static_cast<int>(n) + 1, total));
  }
  if (!e.failed) plat::pdf_library().save_to_stream(doc.pdf);
  if (!e.failed) {
    HPDF_UINT32 size = plat::pdf_library().get_stream_size(doc.pdf);
    pdf.resize(size);
    HPDF_UINT32 got = size;
    plat::pdf_library().read_from_stream(doc.pdf, reinterpret_cast<HPDF_BYTE*>(pdf.data()), &got);
    pdf.resize(got);
  }
  if (e.failed) {
    error = x1007::format("the PDF library failed (error 0x%04lX)", e.code);
    return false;
  }
  return true;
}

bool render_pdf(const std::vector<TextPage>& pages, const std::string& title, std::string& pdf,
                std::string& error) {
  PdfJob job;
  job.pages = pages;
  job.paper = job_paper();
  return render_pdf(job, title, pdf, error);
}

bool write_job_pdf(std::string_view dos_path, std::string_view job, const std::string& title,
                   std::string& error, bool* rendered) {
  PdfJob pdf_job;
  pdf_job.pages = text_pages(job);
  pdf_job.paper = job_paper();
  return write_job_pdf(dos_path, pdf_job, title, error, rendered);
}

bool write_job_pdf(std::string_view dos_path, const PdfJob& job, const std::string& title,
                   std::string& error, bool* rendered) {
  std::string pdf;
  bool ok = render_pdf(job, title, pdf, error);
  if (rendered != nullptr) *rendered = ok;
  if (!ok) return false;
  if (plat::write_file_safely(dos_path, pdf).ok) return true;
  int e = plat::host_errno();
  error = e != 0 ? std::strerror(e) : "write failed";
  return false;
}

std::string free_pdf_name(std::string_view folder, std::string_view name) {
  std::string base(name);
  for (int n = 1; n <= 999; ++n) {
    std::string file = n == 1 ? base + ".PDF" : x1007::format("%s-%d.PDF", base.c_str(), n);
    std::string path = std::string(folder) + file;
    if (!plat::file_exists(path)) return path;
  }
  return {};
}

}  // namespace print
