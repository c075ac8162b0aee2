// The file picker of the block commands: a framed list of the block and
// document files of a pattern with an input line, and the rule that turns
// what was typed into a full file name or a new pattern.
#pragma once
#include <string>
#include <string_view>

namespace form {

constexpr int kPickResultSize = 80;  // a chosen name holds at most 79 characters

// Shows the picker with the caller's title; names_only allows only names (no
// drive, directory or extension). Returns the length of the full file name
// put into result (0 when cancelled).
int pick_file(char* result, const char* title, bool names_only);

// Turns an input into a full name or pattern against a pattern (empty: no
// pattern). docpath is the DOCPATH directory ("C:\DOCS\"), doc_ext the
// document extension ("RND").
std::string resolve_pick(std::string_view pattern, std::string_view input, std::string_view docpath,
                         std::string_view doc_ext);

// Whether a file found for the pattern is listed: a name of the characters
// that may be typed (with '-' unless names only), never SCRAP.
bool pick_lists(std::string_view name, bool names_only);

// The input state of the picker: whether a key may be added to the input.
bool pick_accepts(std::string_view input, char c, bool names_only);

}  // namespace form
