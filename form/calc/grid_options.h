// The market grid options from the rent schedule: the Alt-O menu and its
// three dialogs over the options of page J.
#pragma once

namespace form {

void grid_options_menu();
// Each edits one option; true when the GLA adjustments were recomputed.
bool edit_gla_factor();
bool edit_rounding();
bool edit_print_percentages();

}  // namespace form
