// A rating of "Superior" or "Inferior" on a comparable's grid line puts the
// sign of its adjustment in the empty adjustment field and starts the
// editor there after the sign.
#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/text.h"
#include "form/calc/calc.h"
#include "form/calc/calc_hooks.h"
#include "form/calc/market_grid.h"
#include "form/editor/state.h"

namespace form {

int16_t rating_sign(int16_t next, int16_t) {
  const int cur = g_ed.current_field;
  if (next != cur + 1) return next;
  const int t = current_table();
  if (next >= x1007::table(t).count) return next;
  std::string_view rating = x1007::field_text(t, cur);
  const char* sign = nullptr;
  if (x1007::equals_nocase(rating, "Superior")) sign = "-";
  else if (x1007::equals_nocase(rating, "Inferior")) sign = "+";
  if (sign == nullptr) return next;
  if (x1007::field_text(t, next)[0] != '\0') return next;
  field_store_text(next, sign);
  // The line editor then starts the adjustment with a word right: after
  // the sign.
  x1007::push_key(x1007::key::ctrl('F'));
  return next;
}

}  // namespace form
