// The pictures of the photo pages as files: each attached picture is kept
// in PIMPATH beside the report, named after the report, the photo page and
// the place on it ("SMITH-1-2.JPG": page 1, place 2). Every program that
// finds, copies, prints or deletes them uses this one rule.
#pragma once
#include <string>
#include <string_view>

namespace x1007 {

constexpr int kPhotoPages = 3;   // the photo pages I1..I3
constexpr int kPhotoPlaces = 3;  // photos on one page

// The data table of photo page 1..3 (the form's pages I1..I3).
constexpr int photo_page_table(int photo_page) { return 6 + photo_page; }
// The first of the twelve caption lines of a place (1..3) on a photo page.
constexpr int photo_caption_field(int place) { return 7 + 12 * (place - 1); }
constexpr int kPhotoCaptionLines = 12;

// "SMITH-1-2.JPG" for report SMITH (a name with or without its extension,
// with or without its folder, any case), page 1, place 2; empty when page or
// place is out of range or the name is empty.
std::string photo_file_name(std::string_view report_name, int page, int place);

// The DOS path of that picture in PIMPATH; empty as above.
std::string photo_file_path(std::string_view report_name, int page, int place);

}  // namespace x1007
