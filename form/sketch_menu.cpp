// The sketch-program menu. Placeholder: the return of a sketch program is
// taken without further action until the sketch menu work fills it in.
#include "form/sketch_menu.h"

namespace form {

void sketch_program_returned(std::string_view) {}

}  // namespace form
