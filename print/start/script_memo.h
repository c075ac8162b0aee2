// The PAK files and the printer configuration kept in memory while a queue
// prints: every report of the queue would otherwise find, read and check the
// same dozen files again. A PAK command that writes or deletes a file or
// starts a program may change any of them, so it drops what was kept.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace print {

// Keeping starts with a queue and ends with it (what was kept is dropped).
void begin_script_memo();
void end_script_memo();
// Drops the kept texts; later reads go to the files again (and are kept
// again while the queue runs).
void forget_script_memo();

// The whole text of a PAK file or of the printer configuration, as
// plat::read_whole_file gives it; while a queue runs, a second read of the
// same path (found or not) comes from memory.
bool read_script_file(std::string_view dos_path, std::string& text, size_t max);

}  // namespace print
