// The photo pages' placement for the text routes and their plan for the PDF.
#include "print/page/photo_pages.h"

#include <array>

#include "common/form_tables.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "print/start/report_paths.h"

namespace print {

namespace {

// The title centred on row 2, the three captions in three columns below,
// as the form's screen shows them.
constexpr int kPhotoEntries = 1 + x1007::kPhotoPlaces * x1007::kPhotoCaptionLines + 1;
using PhotoTable = std::array<Placement, kPhotoEntries>;

// Placement tables count data tables from 1 and value_of() takes the 1 off again, hence the + 1 on
// the index that field_text() uses directly.
constexpr PhotoTable photo_table(int photo_page) {
  PhotoTable t{};
  const uint8_t table = static_cast<uint8_t>(x1007::photo_page_table(photo_page) + 1);
  size_t n = 0;
  t[n++] = {2, 10, 71, 10, table, 0};
  for (int place = 1; place <= x1007::kPhotoPlaces; ++place) {
    // Places 1, 2 and 3 start at columns 1, 28 and 55, each 24 columns wide with three blank
    // between; the last ends at 78, within the 80 columns that print without the compressed pitch.
    const int col = 1 + 27 * (place - 1);
    for (int line = 0; line < x1007::kPhotoCaptionLines; ++line)
      t[n++] = {static_cast<uint8_t>(5 + line),
                static_cast<uint8_t>(col),
                static_cast<uint8_t>(col + 23),
                0,
                table,
                static_cast<uint16_t>(x1007::photo_caption_field(place) + line)};
  }
  // Loops over a placement table stop only at kEnd, so this entry must stay last; it is the final
  // + 1 in kPhotoEntries.
  t[n++] = {0, 0, 0, kEnd, 0, 0};
  return t;
}

constexpr PhotoTable kPhotoTables[x1007::kPhotoPages] = {photo_table(1), photo_table(2),
                                                         photo_table(3)};

// Counts tables from 0, unlike Placement; a field of blanks alone comes back empty.
std::string value(int table, int field) {
  return std::string(x1007::trim(x1007::field_text(table, field)));
}

bool ticked(int table, int field) { return !value(table, field).empty(); }

// A path whose file is gone counts as no picture.
std::string picture_of(int photo_page, int place) {
  const std::string path =
      x1007::photo_file_path(x1007::file_name_of(g_report_path), photo_page, place);
  return !path.empty() && plat::file_exists(path) ? path : std::string();
}

// The letter of transmittal's firm lines: the appraiser's letterhead.
constexpr int kLetterTable = 6;
constexpr int kFirmFields[] = {11, 12, 13, 14, 15, 16};

}  // namespace

PhotoPagePlan photo_page_plan(int photo_page) {
  PhotoPagePlan p;
  if (photo_page < 1 || photo_page > x1007::kPhotoPages) return p;
  const int table = x1007::photo_page_table(photo_page);
  p.photo_page = photo_page;
  p.title = value(table, 0);
  // The first ticked choice wins when several are.
  if (ticked(table, 1)) p.layout = PhotoLayout::one;
  else if (ticked(table, 2)) p.layout = PhotoLayout::two;
  else if (ticked(table, 3)) p.layout = PhotoLayout::three;
  else if (ticked(table, 4)) p.layout = PhotoLayout::stationery;
  // The smaller size wins when both are ticked, and is also the default.
  p.large = !ticked(table, 5) && ticked(table, 6);

  PhotoPlacePlan all[x1007::kPhotoPlaces];
  int used = 0;  // the last place with a caption or a picture
  for (int place = 1; place <= x1007::kPhotoPlaces; ++place) {
    PhotoPlacePlan& pl = all[place - 1];
    const int first = x1007::photo_caption_field(place);
    int last = -1;
    for (int line = 0; line < x1007::kPhotoCaptionLines; ++line)
      if (!value(table, first + line).empty()) last = line;
    for (int line = 0; line <= last; ++line)
      pl.caption.push_back(std::string(x1007::trim_right(x1007::field_text(table, first + line))));
    pl.picture = picture_of(photo_page, place);
    if (last >= 0 || !pl.picture.empty()) used = place;
  }
  // Without a fixed count, places run up to the last used one: a picture in place 3 alone still
  // yields three, so it keeps its position.
  int shown = used > 0 ? used : 1;
  // A fixed layout overrides the count, dropping filled places beyond it or adding empty ones.
  if (p.layout == PhotoLayout::one) shown = 1;
  if (p.layout == PhotoLayout::two) shown = 2;
  if (p.layout == PhotoLayout::three) shown = 3;
  for (int i = 0; i < shown; ++i) p.places.push_back(all[i]);
  if (p.layout == PhotoLayout::stationery)
    for (int f : kFirmFields) {
      std::string line = value(kLetterTable, f);
      if (!line.empty()) p.stationery.push_back(line);
    }
  return p;
}

// Layout and size ticks alone do not count as content.
bool photo_page_holds_something(int photo_page) {
  if (photo_page < 1 || photo_page > x1007::kPhotoPages) return false;
  const int table = x1007::photo_page_table(photo_page);
  if (!value(table, 0).empty()) return true;
  for (int place = 1; place <= x1007::kPhotoPlaces; ++place) {
    if (!picture_of(photo_page, place).empty()) return true;
    const int first = x1007::photo_caption_field(place);
    for (int line = 0; line < x1007::kPhotoCaptionLines; ++line)
      if (!value(table, first + line).empty()) return true;
  }
  return false;
}

// Page 6 gives index 1; the tables are static, so the pointer stays valid.
const Placement* photo_placement_table(int page) {
  return is_photo_print_page(page) ? kPhotoTables[page - kFirstPhotoPrintPage].data() : nullptr;
}

}  // namespace print
