// The sketch-program menu: what happens when a sketch program hands the
// report back (argument 2 "PLOT" or "VRTX").
#pragma once
#include <string_view>

namespace form {

void sketch_program_returned(std::string_view program);

}  // namespace form
