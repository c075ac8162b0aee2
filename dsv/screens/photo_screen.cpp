// The photo screen: the nine places of the report's three photo pages, each
// with its page's title, its caption's first line and the picture attached
// (name, size, pixels). Enter picks a picture from PIMPATH or the
// appraiser's own folder, Del detaches one.
#include <algorithm>

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "dsv/photos/photos.h"
#include "dsv/screens/app.h"
#include "dsv/screens/entry.h"
#include "platform/presenter.h"

namespace dsv {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

constexpr const char* kPlaceKeys =
    "Enter Attach a picture   Del Detach   F2 Your pictures folder   Esc Back";
constexpr const char* kListKeys = "Enter Attach  F2 Your pictures folder  Esc Back";
constexpr int kFirstRow = 3;
// The list takes rows 4 to 20, which keeps it above the rule on row 22.
constexpr int kListTop = 4, kListLines = 17;

// A name as the screen can show it: bytes beyond ASCII (a phone's file
// names are UTF-8) as '?'.
std::string shown(std::string_view s) {
  std::string out;
  for (unsigned char c : s) out += c >= 32 && c < 127 ? char(c) : '?';
  return out;
}

// Kilobytes are rounded up, so a file of 1 byte shows as 1 KB and not 0; from 1,048,576 bytes on
// the size is in MB with one decimal.
std::string size_text(long long bytes) {
  if (bytes >= (1ll << 20)) return x1007::format("%.1f MB", double(bytes) / (1 << 20));
  return x1007::format("%lld KB", (bytes + 1023) / 1024);
}

// Each page takes four rows, its title and then its three places: index 0 is on row 4, index 3 on
// row 8 and index 8 on row 14.
int row_of(int index) { return kFirstRow + (index / 3) * 4 + 1 + index % 3; }

// Redraws the whole screen, so a message on row 23 must be shown after this call, not before it.
void draw_places(const App& app, const std::vector<PhotoPlace>& places, int current,
                 const std::string& own) {
  draw_frame(("*** DATA SERVICE: PHOTOS OF " + app.report.name + " ***").c_str(), kPlaceKeys);
  x1007::put_text(2, 1, "Place", cls::field_label);
  x1007::put_text(2, 11, "Caption", cls::field_label);
  x1007::put_text(2, 37, "Picture", cls::field_label);
  x1007::put_text(2, 53, "Size", cls::field_label);
  x1007::put_text(2, 63, "Pixels", cls::field_label);
  for (int i = 0; i < int(places.size()); ++i) {
    const PhotoPlace& p = places[i];
    // The first place of a page also draws the page's title, on the row just above its own.
    if (p.place == 1)
      x1007::put_text_cut(
          row_of(i) - 1, 1,
          x1007::format("I%d  %s", p.page, p.title.empty() ? "(no title)" : p.title.c_str()),
          cls::heading, 78);
    const int c = i == current ? cls::highlight : cls::value;
    const int row = row_of(i);
    // The line starts as 78 blanks and place_at swaps in as many characters as it takes out, so
    // the columns stay put and the highlight covers the full width.
    std::string line(78, ' ');
    auto place_at = [&](size_t col, const std::string& text, size_t width) {
      line.replace(col, std::min(text.size(), width), text.substr(0, width));
    };
    place_at(1, x1007::format("Photo %d", p.place), 8);
    place_at(10, p.caption, 24);
    place_at(36, p.file.empty() ? "-" : p.file, 15);
    if (!p.file.empty()) {
      place_at(52, size_text(p.bytes), 9);
      // A width of 0 stands for a picture whose dimensions could not be had.
      place_at(62, p.width > 0 ? x1007::format("%d x %d", p.width, p.height) : "unreadable", 15);
    }
    x1007::put_text(row, 0, line, c);
  }
  x1007::put_text_cut(
      16, 1,
      "Pictures are picked from PIMPATH" +
          (own.empty() ? std::string(" (F2 adds a folder of your own)") : " and " + shown(own)),
      cls::label, 78);
  x1007::set_cursor(row_of(current), 1);
}

// Attaching runs without returning to the key loop, so each step is flushed to the screen here.
// The context is unused, and run_photo_screen passes null.
void on_step(void*, const std::string& what) {
  show_message(what);
  plat::presenter_flush();
}

// Asks for the own folder on row 23; false when Esc left it as it was.
bool ask_own_folder(std::string& folder, std::string& message) {
  show_message("");
  const std::string label = "Your pictures folder:";
  x1007::put_text(23, 0, label, cls::message);
  // The typing goes into a copy: folder changes only after Enter, and only once
  // keep_own_pictures_folder has accepted the trimmed name.
  std::string typed = folder;
  const int k = edit_value(23, int(label.size()) + 1, 79 - int(label.size()) - 1, typed);
  x1007::set_cursor_shape(15, 0);
  if (k != Enter) return false;
  typed = std::string(x1007::trim(typed));
  if (!keep_own_pictures_folder(typed, message)) return false;
  folder = typed;
  return true;
}

// The list of pictures to pick from; the one picked, or nullptr.
bool pick_picture(const PhotoPlace& place, std::string& own, PictureFile& picked,
                  std::string& message) {
  // The folders are read once on entry and again only when F2 has changed own. That change reaches
  // the caller too, even if no picture is picked.
  std::vector<PictureFile> files = picture_files(own);
  int top = 0, current = 0;
  for (;;) {
    draw_frame(x1007::format("*** DATA SERVICE: A PICTURE FOR PHOTO PAGE %d PLACE %d ***",
                             place.page, place.place)
                   .c_str(),
               kListKeys);
    x1007::put_text(2, 1, "Picture", cls::field_label);
    x1007::put_text(2, 42, "Size", cls::field_label);
    x1007::put_text(2, 52, "Folder", cls::field_label);
    if (files.empty())
      x1007::put_text_cut(
          kListTop, 1,
          "No JPEG or PNG pictures in PIMPATH" +
              (own.empty() ? std::string("; F2 names a folder of your own") : " or " + shown(own)),
          cls::label, 78);
    for (int i = 0; i < kListLines && top + i < int(files.size()); ++i) {
      const PictureFile& f = files[top + i];
      std::string line(78, ' ');
      auto put = [&](size_t col, const std::string& t, size_t w) {
        line.replace(col, std::min(t.size(), w), t.substr(0, w));
      };
      put(1, shown(f.shown), 40);
      put(42, size_text(f.bytes), 9);
      std::string where = shown(f.where);
      // A long folder keeps its end, where folders differ most: three dots and the last 23
      // characters make up the 26 of the column.
      if (where.size() > 26) where = "..." + where.substr(where.size() - 23);
      put(52, where, 26);
      x1007::put_text(kListTop + i, 0, line, top + i == current ? cls::highlight : cls::value);
    }
    // Shown after draw_frame, which would wipe it, and then cleared so that it stays for one key
    // only.
    if (!message.empty()) show_message(message);
    message.clear();
    x1007::set_cursor(kListTop + current - top, 1);
    x1007::set_cursor_shape(15, 0);
    const int k = x1007::read_key();
    // This is -1 for an empty list; the max with 0 in PgDn and End keeps current at 0 then.
    const int last = int(files.size()) - 1;
    if (k == Esc || k == F3 || k == F1) return false;
    if (k == Up && current > 0) --current;
    else if (k == Down && current < last) ++current;
    else if (k == PgUp) current = std::max(0, current - kListLines);
    else if (k == PgDn) current = std::max(0, std::min(last, current + kListLines));
    else if (k == Home) current = 0;
    else if (k == End) current = std::max(0, last);
    else if (k == F2) {
      if (ask_own_folder(own, message)) {
        files = picture_files(own);
        // The new list may be shorter than the old one, so the old position could lie beyond its
        // end.
        current = top = 0;
      }
    } else if (k == Enter && !files.empty()) {
      picked = files[current];
      // picked is set on this path alone; callers must not use it after false.
      return true;
    } else if (k != Up && k != Down) {
      // Up and Down at the ends of the list stay silent, while Enter on an empty list lands here
      // and beeps.
      x1007::beep();
    }
    // Moves the window just far enough to hold current: with 17 lines and top 0, going to picture
    // 17 makes top 1.
    if (current < top) top = current;
    if (current >= top + kListLines) top = current - kListLines + 1;
  }
}

}  // namespace

// Needs a loaded report. Without one the waiting message becomes the summary, so the reason is
// still told after the program ends.
ScreenId run_photo_screen(App& app) {
  if (!app.report.loaded) {
    app.summary = app.message;
    return s_exit;
  }
  std::string own = own_pictures_folder();
  int current = 0;
  // Taken over and cleared in app, so that the message is shown once here and not again elsewhere.
  std::string message = app.message;
  app.message.clear();
  for (;;) {
    // Read anew for every key, so a picture just attached or detached shows at once. The reference
    // p below points into this list and holds for one pass only.
    std::vector<PhotoPlace> places = photo_places(app.report.name);
    draw_places(app, places, current, own);
    if (!message.empty()) show_message(message);
    message.clear();
    x1007::set_cursor_shape(15, 0);
    const int k = x1007::read_key();
    const PhotoPlace& p = places[current];
    if (k == Esc || k == F3 || k == F1) return s_exit;
    // Up from the first place goes to the last, and Down from the last to the first.
    if (k == Up) current = current > 0 ? current - 1 : int(places.size()) - 1;
    else if (k == Down) current = (current + 1) % int(places.size());
    else if (k == F2) ask_own_folder(own, message);
    else if (k == Del) {
      // An empty place has nothing to detach, so it beeps without asking.
      if (p.file.empty()) {
        x1007::beep();
      } else if (ask_yes("Detach " + p.file + " from photo page " + std::to_string(p.page) +
                             " place " + std::to_string(p.place) + "?",
                         false)) {
        detach_photo(app.report.name, p.page, p.place, message);
      }
    } else if (k == Enter) {
      PictureFile picked;
      if (!pick_picture(p, own, picked, message)) continue;
      // pick_picture has drawn its list over the places; they are put back before on_step writes
      // its progress on row 23.
      draw_places(app, places, current, own);
      AttachProgress progress{nullptr, on_step};
      // The message is taken whatever the outcome, and the next pass shows it under the redrawn
      // places.
      message = attach_photo(app.report.name, p.page, p.place, picked.host, &progress).message;
    } else {
      x1007::beep();
    }
  }
}

}  // namespace dsv
