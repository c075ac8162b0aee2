// The pop-up list menu: Up and Down move the bar, Home and End jump to the
// ends, a hot key moves the bar to its item, Enter chooses, Esc and F3 cancel.
#include "form/menus/popup_menu.h"

#include <algorithm>
#include <string>

#include "common/keyboard.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"

namespace form {

namespace {

using namespace x1007::key;

constexpr int kMaxItems = 20;

}  // namespace

int popup_menu(int left, int top, int right, int bottom, const char* title,
               const char* const* items, int first) {
  int count = 0;
  while (count < kMaxItems && items != nullptr && items[count] != nullptr &&
         items[count][0] != '\0')
    ++count;
  if (count == 0) return -1;
  const int width = std::max(right - left - 3, 0);
  auto show_item = [&](int i, int colour) {
    std::string text(items[i] + 1);
    text.resize(static_cast<size_t>(width), ' ');
    x1007::put_text(top + 3 + i, left + 2, text, colour);
  };

  const x1007::Dialog box = x1007::open_dialog(left, top, right, bottom, title, x1007::cls::blank);
  for (int i = 0; i < count; ++i) show_item(i, x1007::cls::field_label);

  int d = std::clamp(first, 0, count - 1);
  int answer = -1;
  for (;;) {
    show_item(d, x1007::cls::highlight);
    int k = x1007::read_key();
    int old = d;
    if (k == Up || k == ctrl('E') || k == F5) {
      if (d > 0) --d;
    } else if (k == Down || k == ctrl('X') || k == F9) {
      if (d + 1 < count) ++d;
    } else if (k == Home) {
      d = 0;
    } else if (k == End) {
      d = count - 1;
    } else if (k == Enter) {
      answer = d;
      break;
    } else if (k == Esc || k == F3) {
      break;
    } else if (k >= '!' && k <= 'z') {
      char c = x1007::to_upper(static_cast<char>(k));
      for (int i = 0; i < count; ++i) {
        if (items[i][0] == c) {
          d = i;
          break;
        }
      }
    }
    show_item(old, x1007::cls::field_label);
  }
  x1007::close_dialog(box);
  return answer;
}

}  // namespace form
