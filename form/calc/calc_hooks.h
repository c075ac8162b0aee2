// The calculation hooks of the rent schedule, the market grid, the invoice
// and the grid options, as the calculation tables name them.
#pragma once
#include <cstdint>

namespace form {

// Rent screen and adjustment grid (pages A..D).
int16_t adjusted_rent(int16_t next, int16_t key);
int16_t comp_totals(int16_t next, int16_t key);
int16_t subject_gla_changed(int16_t next, int16_t key);
int16_t rating_sign(int16_t next, int16_t key);
int16_t comp_gla_changed(int16_t next, int16_t key);
int16_t gla_adjust_exit(int16_t next, int16_t key);
int16_t gla_adjust_enter(int16_t next, int16_t key);
// Page shown: the totals of all three comparables, shown.
void all_comp_totals(int screen, char page_letter);

// Invoice (page G).
int16_t invoice_total(int16_t next, int16_t key);
int16_t invoice_skip_blank(int16_t next, int16_t key);
int16_t invoice_tax(int16_t next, int16_t key);
int16_t invoice_due(int16_t next, int16_t key);

// Market grid options (page J).
int16_t options_changed(int16_t next, int16_t key);

}  // namespace form
