// Rendering a print job as a PDF with libharu: the standard Courier font
// (always present, no font file to ship) for the text, vector paths for the
// box characters.
#include "print/output/pdf_output.h"

#include <hpdf.h>

#include <cmath>
#include <cstring>

#include "common/text.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"

namespace print {

namespace {

constexpr double kPageWidth = 612, kPageHeight = 792;  // Letter, in points
constexpr double kMargin = 18;                         // a quarter inch
constexpr double kTopMargin = 36;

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
  explicit Doc(HaruError* e) : pdf(HPDF_New(on_haru_error, e)) {}
  ~Doc() {
    if (pdf != nullptr) HPDF_Free(pdf);
  }
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
};

void draw_box(HPDF_Page page, const BoxArms& a, double left, double bottom, double w, double h) {
  for (const BoxLine& l : box_lines(a, left, bottom, w, h)) {
    HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(l.x1), static_cast<HPDF_REAL>(l.y1));
    HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(l.x2), static_cast<HPDF_REAL>(l.y2));
  }
}

}  // namespace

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

PdfLayout pdf_layout(int columns, int lines) {
  PdfLayout l;
  double width = (kPageWidth - 2 * kMargin) / 72.0,
         height = (kPageHeight - kTopMargin - kMargin) / 72.0;
  static constexpr double kPitches[] = {10, 12, 15, 50.0 / 3.0, 20};
  l.cpi = columns / width;
  for (double p : kPitches)
    if (columns <= p * width + 1e-9) {
      l.cpi = p;
      break;
    }
  if (l.cpi < 10) l.cpi = 10;
  l.lpi = lines <= 6 * height ? 6 : lines <= 8 * height ? 8 : lines / height;
  l.font_size = 120.0 / l.cpi;
  return l;
}

bool render_pdf(const std::vector<TextPage>& pages, const std::string& title, std::string& pdf,
                std::string& error) {
  HaruError e;
  Doc doc(&e);
  if (doc.pdf == nullptr) {
    error = "the PDF library could not start";
    return false;
  }
  HPDF_SetCompressionMode(doc.pdf, HPDF_COMP_ALL);
  HPDF_SetInfoAttr(doc.pdf, HPDF_INFO_TITLE, title.c_str());
  HPDF_SetInfoAttr(doc.pdf, HPDF_INFO_CREATOR, "k1007");
  HPDF_Font font = HPDF_GetFont(doc.pdf, "Courier", "WinAnsiEncoding");
  int columns = 1, rows = 1;
  for (const TextPage& p : pages) {
    if (static_cast<int>(p.size()) > rows) rows = static_cast<int>(p.size());
    for (const std::string& s : p)
      if (static_cast<int>(s.size()) > columns) columns = static_cast<int>(s.size());
  }
  PdfLayout l = pdf_layout(columns, rows);
  double cw = 72.0 / l.cpi, lh = 72.0 / l.lpi;
  for (const TextPage& p : pages) {
    if (e.failed) break;
    HPDF_Page page = HPDF_AddPage(doc.pdf);
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(kPageWidth));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(kPageHeight));
    // The text, with blanks where the box characters stand.
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(l.font_size));
    for (size_t r = 0; r < p.size(); ++r) {
      std::string text;
      for (char ch : p[r]) {
        unsigned char c = static_cast<unsigned char>(ch);
        text += is_box(c) ? ' ' : text_byte(c);
      }
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (text.empty()) continue;
      double baseline = kPageHeight - kTopMargin - (static_cast<double>(r) + 1) * lh + lh * 0.25;
      HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(kMargin), static_cast<HPDF_REAL>(baseline),
                        text.c_str());
    }
    HPDF_Page_EndText(page);
    // The rules.
    HPDF_Page_SetLineWidth(page, 0.6f);
    bool any = false;
    for (size_t r = 0; r < p.size(); ++r) {
      double bottom = kPageHeight - kTopMargin - (static_cast<double>(r) + 1) * lh;
      for (size_t c = 0; c < p[r].size(); ++c) {
        BoxArms a = box_arms(static_cast<unsigned char>(p[r][c]));
        if (!(a.up || a.down || a.left || a.right)) continue;
        draw_box(page, a, kMargin + static_cast<double>(c) * cw, bottom, cw, lh);
        any = true;
      }
    }
    if (any) HPDF_Page_Stroke(page);
  }
  if (!e.failed) HPDF_SaveToStream(doc.pdf);
  if (!e.failed) {
    HPDF_UINT32 size = HPDF_GetStreamSize(doc.pdf);
    pdf.resize(size);
    HPDF_UINT32 got = size;
    HPDF_ReadFromStream(doc.pdf, reinterpret_cast<HPDF_BYTE*>(pdf.data()), &got);
    pdf.resize(got);
  }
  if (e.failed) {
    error = x1007::format("the PDF library failed (error 0x%04lX)", e.code);
    return false;
  }
  return true;
}

bool write_job_pdf(std::string_view dos_path, std::string_view job, const std::string& title,
                   std::string& error, bool* rendered) {
  std::string pdf;
  bool ok = render_pdf(text_pages(job), title, pdf, error);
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
