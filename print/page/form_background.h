// The form on plain paper: a background of the form's headings, row labels,
// rules and sign boxes, read from a text file beside the print scripts and
// merged under the placed values of a page. A printer whose paper type names
// a pre-printed form gets the values alone.
#pragma once
#include <string>
#include <string_view>

#include "print/page/placement.h"

namespace print {

// The background file of a printable page in the PAK path: "1007-P1.BKG".
std::string background_file_name(int page);

// Reads a background: line n of the file is image line n (from 1), its
// first character column 1. UTF-8 text (box characters as Unicode) is taken
// into code page 437; a file that is not UTF-8 is code page 437 already.
// False with a message naming the file and line for a line too long, too
// many lines, or a character code page 437 has no glyph for.
bool parse_background(std::string_view text, PageImage& out, std::string& error,
                      std::string_view name);

// True when the current printer's paper is a pre-printed form (its paper
// type's name says "pre-printed" or "preprinted", any case).
bool preprinted_paper();

// The background of the page merged under the image: every blank cell takes
// the background's character; values win where they meet. A missing
// background leaves the image as it is and returns a warning text; a damaged
// one returns its message. Empty when merged.
std::string merge_background(PageImage& image, int page);

}  // namespace print
