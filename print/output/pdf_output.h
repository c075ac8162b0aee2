// A print job as a PDF on the job's paper (Letter or A4): the pages of the
// form that have a drawn layout (the rent schedule, the invoice, the letter)
// drawn as forms, the addendum set as text pages under a heading, and every
// other page as the text the printer would have received, in a monospaced
// font at the pitch the page's widest line needs, centred, the code page 437
// box characters drawn as lines that join. Every page ends with the file
// number and "Page n of N", counted over the whole job.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "print/page/form_layout.h"
#include "print/page/photo_pages.h"
#include "print/page/placement.h"

namespace print {

// The sheet every route prints on: X1007_PAPER ("LETTER", the default, or
// "A4", any case), which the launcher sets from PAPER in XSHELL.CFG.
struct Paper {
  const char* name;      // as the print queue names the media: "Letter", "A4"
  double width, height;  // points
};
Paper job_paper();
constexpr double kMinMargin = 28.8;  // 0.4 inch on every side
constexpr double kFooterSpace = 16;  // the page footer's line above the bottom margin

// A page of the job drawn from its description instead of its text.
struct PdfPagePlan {
  size_t text_page = 0;             // the page of the job's text it stands for
  int page = 0;                     // the printable page: 1..3 from their layouts, 4 the addendum
  std::vector<PlacedValue> values;  // pages with a layout
  std::string heading;              // addendum: "ADDENDUM", "ADDENDUM (continued)"
  std::vector<std::string> lines;   // addendum: the text below the heading
  PhotoPagePlan photos;             // photo pages: the pictures and captions
};

struct PdfJob {
  std::vector<std::vector<std::string>> pages;  // the job's text pages
  std::vector<PdfPagePlan> plans;
  const FormLayout* layouts[kMaxPages + 1] = {};  // nullptr: that page is drawn as text
  Paper paper = {"Letter", 612, 792};
  std::string file_number, report, property;
  // The images of the signatures on the rent schedule's signature lines
  // (a picture file of the appraiser's and the reviewer's; empty: none).
  std::string signature, review_signature;
  // What could not be placed (a picture that cannot be read), told after
  // the document is made; nullptr: not told.
  std::vector<std::string>* problems = nullptr;
};

// One page of the job: its lines, code page 437 bytes, control codes gone.
using TextPage = std::vector<std::string>;

// The job's bytes as pages: a form feed ends a page, CR LF or LF a line; a
// CR alone and the other control codes (printer commands) are left out, and
// so is an empty page after the last form feed.
std::vector<TextPage> text_pages(std::string_view bytes);

// Pitch and spacing of a text page of the given size on the paper, inside
// margins of at least 0.4 inch and above the footer: 10, 12, 13.33, 15,
// 16.67 or 20 characters per inch (more when even 20 is too wide), 6 or 8
// lines per inch (more when needed); the margins that centre the page.
struct PdfLayout {
  double cpi = 10, lpi = 6;
  double font_size = 12;                       // points: the monospaced font's advance is 0.6 em
  double left = kMinMargin, top = kMinMargin;  // points
  double right = kMinMargin, bottom = kMinMargin;
};
PdfLayout pdf_layout(int columns, int lines, const Paper& paper = {"Letter", 612, 792});

// Where a rectangle of a drawn page's layout lies on the sheet: points from
// the sheet's top left corner, y downwards.
LayoutRect sheet_rect(const FormLayout& l, const Paper& p, const LayoutRect& r);

// The document; false with a message when the library fails.
bool render_pdf(const PdfJob& job, const std::string& title, std::string& pdf, std::string& error);
bool render_pdf(const std::vector<TextPage>& pages, const std::string& title, std::string& pdf,
                std::string& error);

// Renders the job's bytes and writes the PDF through the safe writer (a
// temporary file beside it, flushed and renamed): false with the message,
// and no file, when rendering or writing fails (rendered tells which).
bool write_job_pdf(std::string_view dos_path, std::string_view job, const std::string& title,
                   std::string& error, bool* rendered = nullptr);
bool write_job_pdf(std::string_view dos_path, const PdfJob& job, const std::string& title,
                   std::string& error, bool* rendered = nullptr);

// The footer of a page: "File No. F-2027-004 · Page 2 of 4" (code page 437,
// the dot is 0xFA); "Page 2 of 4" without a file number.
std::string page_footer(const std::string& file_number, int page, int pages);

// The arms of a box character (up, down, left, right; 0 none, 1 single,
// 2 double); all 0 for any other byte.
struct BoxArms {
  int up = 0, down = 0, left = 0, right = 0;
};
BoxArms box_arms(unsigned char c);

// A free name for the job's PDF in the folder: NAME.PDF, else NAME-2.PDF,
// NAME-3.PDF ... (a DOS path; empty when 999 are taken).
std::string free_pdf_name(std::string_view folder, std::string_view name);

}  // namespace print
