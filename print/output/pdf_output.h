// A print job as a PDF: the text the printer would have received, one Letter
// page per page of the job, in a monospaced font at the pitch the widest line
// needs, the code page 437 box characters drawn as lines that join, and the
// rest as text a reader can search and copy.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace print {

// One page of the job: its lines, code page 437 bytes, control codes gone.
using TextPage = std::vector<std::string>;

// The job's bytes as pages: a form feed ends a page, CR LF or LF a line; a
// CR alone and the other control codes (printer commands) are left out, and
// so is an empty page after the last form feed.
std::vector<TextPage> text_pages(std::string_view bytes);

// Pitch and spacing of a page of the given size on a Letter sheet with
// quarter-inch margins: 10, 12, 15, 16.67 or 20 characters per inch (more
// when even 20 is too wide), 6 or 8 lines per inch (more when needed).
struct PdfLayout {
  double cpi = 10, lpi = 6;
  double font_size = 12;  // points: the monospaced font's advance is 0.6 em
};
PdfLayout pdf_layout(int columns, int lines);

// The document; false with a message when the library fails.
bool render_pdf(const std::vector<TextPage>& pages, const std::string& title, std::string& pdf,
                std::string& error);

// Renders the job's bytes and writes the PDF through the safe writer (a
// temporary file beside it, flushed and renamed): false with the message,
// and no file, when rendering or writing fails (rendered tells which).
bool write_job_pdf(std::string_view dos_path, std::string_view job, const std::string& title,
                   std::string& error, bool* rendered = nullptr);

// The arms of a box character (up, down, left, right; 0 none, 1 single,
// 2 double); all 0 for any other byte.
struct BoxArms {
  int up = 0, down = 0, left = 0, right = 0;
};
BoxArms box_arms(unsigned char c);

// The lines that draw a box character in its cell (left, bottom, width,
// height, in points): each arm from the middle of the cell to its edge; a
// double arm is two lines a little apart, reaching past the middle so that
// corners and tees close.
struct BoxLine {
  double x1, y1, x2, y2;
};
std::vector<BoxLine> box_lines(const BoxArms& a, double left, double bottom, double w, double h);

// A free name for the job's PDF in the folder: NAME.PDF, else NAME-2.PDF,
// NAME-3.PDF ... (a DOS path; empty when 999 are taken).
std::string free_pdf_name(std::string_view folder, std::string_view name);

}  // namespace print
