// The calculator window: the appraiser types an expression, every time the
// line is left the total is shown; F3 takes the total into the field.
#include "form/calc/calculator.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/numfmt.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/calc/expr.h"
#include "form/editor/editor_commands.h"
#include "form/editor/line_editor.h"
#include "form/editor/state.h"

namespace form {

namespace {

using namespace x1007::key;
namespace cls = x1007::cls;

constexpr int kExprRow = 9, kExprCol = 15, kExprWidth = 50;
constexpr int kTotalRow = 10, kTotalCol = 25, kTotalWidth = 10;
constexpr int kMaxDecimals = 8;

struct Text {
  int row, col;
  const char* text;
};
constexpr Text kTexts[] = {
    {10, 15, "TOTAL ="},
    {12, 15, "+ : Add"},
    {13, 15, "- : Subtract"},
    {14, 15, "x : Multiply"},
    {15, 15, "/ : Divide"},
    {12, 33, "(): Order of Calculation"},
    {14, 33, "Example: ((120+150)/2)x200"},
    {17, 15, "RETURN to TOTAL,  ESC return,  F3 return with value"},
};

// The total of the expression, formatted as the window shows it.
std::string total_text(const std::string& expression) {
  int decimals = std::min(expr_decimals(expression), kMaxDecimals);
  double total = expr_evaluate(expression);
  char out[kTotalWidth + 1] = {};
  x1007::format_number(total, out, kTotalWidth, static_cast<uint8_t>(decimals << 4), 0);
  return out;
}

}  // namespace

bool calculator_popup(int& cursor) {
  const std::string saved(g_line.line);
  const int saved_cursor = cursor;

  const x1007::Dialog box = x1007::open_dialog(13, 6, 66, 18, "ZEL CALCULATOR", cls::blank);
  for (const Text& t : kTexts) x1007::put_text(t.row, t.col, t.text, cls::label);
  x1007::set_text_cursor(kExprRow, kExprCol);
  x1007::put_repeat(kExprWidth, '_', cls::underscore);

  std::string expression;
  std::string total;
  int at = 0;
  int last_key = 0;
  for (;;) {
    total = total_text(expression);
    x1007::put_text(kTotalRow, kTotalCol, "__________", cls::computed);
    x1007::put_text(kTotalRow, kTotalCol, total, cls::computed);
    if (last_key == Esc || last_key == F3) break;
    build_line_layout(kExprRow, kExprCol, kExprWidth);
    load_field_text(expression.c_str());
    expression = edit_text(at, true);
    at = g_line.cursor;
    last_key = x1007::read_key();
  }
  x1007::close_dialog(box);

  // The field's text and cursor as they were.
  std::string line = saved;
  cursor = saved_cursor;
  bool taken = last_key == F3;
  if (taken) {
    std::string r(x1007::skip_white(total));
    if (cursor > 0) {
      size_t pos = std::min<size_t>(static_cast<size_t>(cursor), line.size());
      line.insert(pos, r);
      cursor = static_cast<int>(pos + r.size());
    } else {
      line = r;
      cursor = static_cast<int>(r.size());
    }
  }
  line.resize(std::min<size_t>(line.size(), kTextLimit));
  cursor = std::min<int>(cursor, static_cast<int>(line.size()));
  std::memcpy(g_line.line, line.c_str(), line.size() + 1);
  g_line.len = static_cast<int>(line.size());
  g_line.cursor = cursor;
  return taken;
}

// Alt-= in a field: the calculator over the field's text as the line editor
// left it; the editor starts the field again at the cursor. The new text goes
// straight into the field (a comment field holds far more than out), and out
// gets it too when it fits; a text too long for out answers false so that the
// caller keeps the field's full text.
bool calculator_key(int table_index, int field, char* out, int cap) {
  // Check boxes and choice groups are not edited as text: the edit line
  // holds some other field's text then.
  const int kind = x1007::field_kind(table_index, field);
  if (kind == x1007::kind::check || kind == x1007::kind::choice) return false;
  int cursor = g_line.cursor;
  bool taken = calculator_popup(cursor);
  g_ed.start_offset = cursor;
  if (!taken) return false;
  const int width = x1007::field_def(table_index, field).width;
  const int n = std::min(g_line.len, width);
  char* text = x1007::field_text(table_index, field);
  std::memcpy(text, g_line.line, static_cast<size_t>(n));
  text[n] = '\0';
  g_ed.start_offset = std::min(cursor, n);
  if (out == nullptr || n >= cap) return false;
  std::memcpy(out, text, static_cast<size_t>(n) + 1);
  return true;
}

}  // namespace form
