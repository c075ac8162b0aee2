// The findings as text: one line each, to the review file and to standard
// output.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/review_file.h"

namespace check {

std::string review_text(const std::vector<x1007::review::Finding>& findings);
// Replaces the review file beside the report whole; false when it could not
// be written (the old one, if any, is then as it was).
bool write_review(std::string_view report_path, std::string_view text);

}  // namespace check
