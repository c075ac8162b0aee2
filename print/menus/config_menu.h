// The configuration print menu: the current printer, the default number of
// copies, the print stage, queuing and the block order.
#pragma once

namespace print {

// The configuration menu; F3 when the program should end.
int config_menu(bool from_main);
void show_config_screen(bool from_main);

}  // namespace print
