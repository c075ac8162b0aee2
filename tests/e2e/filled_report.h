// A filled-in report for screen tests: every field holds what an appraiser
// would type there (words, numbers, signed adjustments, marks), cut to its
// width, and the customisation that gives the Custom page its fields.
#pragma once
#include <string>

#include "tests/e2e/e2e_support.h"

namespace e2e {

// "1007.FRM": five Custom page fields, one of each kind.
extern const char* const kCustomisation;

// The bytes of the report file, its checksum right.
std::string filled_report();

// An installation with the customisation in drive C:'s root and, when
// filled, the report DATA\SMITH.RNT.
Install make_filled_install(const std::string& tag, bool filled, BlockSettings settings = {});

}  // namespace e2e
