// The ^K block commands of the addendum editor: marking a block, copying,
// moving and deleting it, block files written, read, deleted and printed.
#pragma once
#include "form/addendum/addendum_editor.h"

namespace form {

// Copy (move deletes the source), delete, write and read block files.
// False when nothing changed.
bool copy_block(AddendumEditor& ed, bool move);
bool delete_block(AddendumEditor& ed);
bool write_block_file(AddendumEditor& ed, const char* dos_path);
bool read_block_file(AddendumEditor& ed, const char* dos_path);

// ^K and the letter typed after it.
void block_command(AddendumEditor& ed, int key);

}  // namespace form
