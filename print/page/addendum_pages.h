// The addendum on paper: the sections of the report's addendum file that
// hold text, each under its caption, on pages of their own with the
// report's file number and the subject's address at the top of each.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "print/page/placement.h"

namespace print {

struct AddendumSectionText {
  std::string caption;             // "Comments on Rental Data"
  std::vector<std::string> lines;  // code page 437, ruler lines left out
};

// The sections of an addendum file's bytes that hold text. A damaged file
// gives what could be read before the damage and a message naming it.
std::vector<AddendumSectionText> parse_addendum(std::string_view bytes, std::string& damage);

// The subject as a heading names it: "412 Elm St, Springfield".
std::string subject_property();

// The DOS path of the loaded report's addendum file.
std::string report_addendum_path();

constexpr int kAddendumPageLines = 60;
constexpr int kAddendumFirstLine =
    6;  // the image line of a page's first text line  // lines of text a page holds below its heading

// The pages of the sections, composed: heading lines, then the sections.
std::vector<PageImage> addendum_page_images(const std::vector<AddendumSectionText>& sections,
                                            const std::string& file_number,
                                            const std::string& property);

// The P command of the addendum: reads the file and sends each page as a
// plain-paper page. No file or no text: nothing is printed.
void print_addendum_pages(int extra_margin);

}  // namespace print
