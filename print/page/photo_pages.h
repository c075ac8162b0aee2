// The photo pages (the form's pages I1..I3) as printable pages 5, 6 and 7:
// on the text routes their title and captions where the form shows them; in
// the PDF each attached picture in its frame, in the page's layout and
// photo size, with its caption under it.
#pragma once
#include <string>
#include <vector>

#include "common/photo_names.h"
#include "print/page/placement.h"

namespace print {

constexpr int kFirstPhotoPrintPage = 5;  // photo page 1; 6 and 7 the others
constexpr bool is_photo_print_page(int page) {
  return page >= kFirstPhotoPrintPage && page < kFirstPhotoPrintPage + x1007::kPhotoPages;
}

// The page's layout choice: how many pictures it places.
enum class PhotoLayout { none, one, two, three, stationery };

struct PhotoPlacePlan {
  std::vector<std::string> caption;  // the caption's lines up to its last one with text
  std::string picture;               // the stored picture's DOS path; empty when none
};

struct PhotoPagePlan {
  int photo_page = 0;  // 1..3; 0 when the plan is no photo page
  std::string title;
  PhotoLayout layout = PhotoLayout::none;
  bool large = false;                   // "4.0 x 6.0 inch photos", else 3.5 x 5.0
  std::vector<PhotoPlacePlan> places;   // the places the layout shows, in order
  std::vector<std::string> stationery;  // the letterhead's lines (Stationery)
};

// What the report holds for photo page 1..3 and the pictures in PIMPATH.
PhotoPagePlan photo_page_plan(int photo_page);

// True when the photo page has a title, a caption or an attached picture.
bool photo_page_holds_something(int photo_page);

// The placement table of printable page 5..7 (the text routes).
const Placement* photo_placement_table(int page);

}  // namespace print
