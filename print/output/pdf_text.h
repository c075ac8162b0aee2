// Text and rules on a PDF page, shared by the forms, the addenda and the
// photo pages.
#pragma once
#include <hpdf.h>

#include <string>
#include <string_view>

namespace print {

struct PdfJob;

HPDF_REAL real(double v);

// The text in the fonts' encoding (WinAnsi), '?' where it has no letter.
std::string win_ansi(std::string_view cp437);

double text_width(HPDF_Font font, double size, const std::string& text);

void show_text(HPDF_Page page, HPDF_Font font, double size, double x, double y,
               const std::string& text);

// A straight line on the page's path (stroked by the caller).
void line(HPDF_Page page, double x1, double y1, double x2, double y2);

// The heading's report line: "Report ..." at the left, the file number (where
// there is one) at the right.
void report_line(HPDF_Page page, HPDF_Font font, const PdfJob& job, double left, double right,
                 double y);

}  // namespace print
