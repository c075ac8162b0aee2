// The calculation hooks until the calculations are built: each answers the
// next field unchanged and computes nothing.
#include "form/calc_hooks.h"

namespace form {

int16_t adjusted_rent(int16_t next, int16_t) { return next; }
int16_t comp_totals(int16_t next, int16_t) { return next; }
int16_t subject_gla_changed(int16_t next, int16_t) { return next; }
int16_t rating_sign(int16_t next, int16_t) { return next; }
int16_t comp_gla_changed(int16_t next, int16_t) { return next; }
int16_t gla_adjust_exit(int16_t next, int16_t) { return next; }
int16_t gla_adjust_enter(int16_t next, int16_t) { return next; }
void all_comp_totals(int, char) {}
int16_t invoice_total(int16_t next, int16_t) { return next; }
int16_t invoice_skip_blank(int16_t next, int16_t) { return next; }
int16_t invoice_tax(int16_t next, int16_t) { return next; }
int16_t invoice_due(int16_t next, int16_t) { return next; }
int16_t options_changed(int16_t next, int16_t) { return next; }

}  // namespace form
