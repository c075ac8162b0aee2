// The one editor state of form1007.
#include "form/editor/state.h"

namespace form {

EditorState g_ed;

x1007::ResumePosition current_position() {
  x1007::ResumePosition at;
  at.letter = g_ed.page_letter;
  at.screen = g_ed.screen;
  at.field = g_ed.current_field;
  return at;
}

}  // namespace form
