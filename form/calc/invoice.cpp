// The invoice page: the total of the detail amounts, the tax, the amount due,
// and Enter past a blank detail line straight to the total.
#include "common/form_tables.h"
#include "common/keyboard.h"
#include "form/calc/calc.h"
#include "form/calc/calc_hooks.h"
#include "form/calc/market_grid.h"
#include "form/editor/state.h"

namespace form {

namespace {

constexpr int kFirstAmount = 7, kTotal = 16, kRate = 17, kTax = 18, kPaid = 19, kDue = 20;

bool on_invoice() { return current_table() == invoice_table(); }

}  // namespace

int16_t invoice_total(int16_t next, int16_t key) {
  if (!on_invoice() || !current_field_changed()) return next;
  double sum = 0;
  // The amounts stand in every second field, 7, 9, 11, 13 and 15; the even fields between them are
  // not added.
  for (int f = kFirstAmount; f <= kFirstAmount + 8; f += 2) sum += field_value(f);
  field_store_number(kTotal, sum);
  field_show(kTotal);
  // The tax reads the total just stored and the amount due reads both, so the order total, tax,
  // due must stay.
  invoice_tax(next, key);
  invoice_due(next, key);
  return next;
}

int16_t invoice_tax(int16_t next, int16_t) {
  if (!on_invoice() || !current_field_changed()) return next;
  // The rate is held as a percent: 8 on a total of 500 stores a tax of 40.
  field_store_number(kTax, field_value(kRate) / 100 * field_value(kTotal));
  field_show(kTax);
  return next;
}

int16_t invoice_due(int16_t next, int16_t) {
  if (!on_invoice() || !current_field_changed()) return next;
  // Works from the stored total and tax, so a changed payment needs neither worked out again.
  field_store_number(kDue, field_value(kTotal) + field_value(kTax) - field_value(kPaid));
  field_show(kDue);
  return next;
}

int16_t invoice_skip_blank(int16_t next, int16_t key) {
  if (!on_invoice()) return next;
  const int cur = g_ed.current_field;
  const bool blank = x1007::field_text(invoice_table(), cur)[0] == '\0' &&
                     x1007::field_text(invoice_table(), cur + 1)[0] == '\0';
  // Only a forward move jumps to the total; moves back, Tab and Shift-Tab keep their own target.
  if (blank && next > cur && key != x1007::key::Tab && key != x1007::key::ShiftTab) return kTotal;
  return next;
}

}  // namespace form
