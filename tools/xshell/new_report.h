// A new report starts from the DEFAULTS report: the values that describe the
// appraiser, the firm, the usual client, the invoice terms and the letter
// stationery are copied into it, never anything about a property.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tools/xshell/install.h"

namespace xshell {

// The file in PROGPATH naming the fields a new report takes over.
constexpr const char* kDefaultFieldsFile = "NEWRPT.FLD";

struct DefaultField {
  int table = 0;
  int field = 0;
};

// Reads the field list: one field a line by its position tag ("H-1-3",
// page letter, screen and field as the page's top left corner shows them)
// and, after blanks, its label for the reader; '#' starts a comment. A line
// naming no field of the form goes to problems ("line 4: ...").
std::vector<DefaultField> parse_default_fields(std::string_view text,
                                               std::vector<std::string>& problems);

// Creates the report dos_path from DEFAULTS when it is a new report: it does
// not exist, has no backup the form program should tell about, is not the
// DEFAULTS report itself, and NEWFROMDEFAULTS is not 0. True when the file
// was written.
bool create_from_defaults(const Installation& inst, const std::string& report_name);

}  // namespace xshell
