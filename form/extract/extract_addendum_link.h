// The addendum side of extracting a section: a field of the copied page that
// is bound to an addendum section may bring that section of the other
// report's addendum file along.
#pragma once
#include <string_view>

namespace form {

// What one extraction decided about the addendum so far.
struct AddendumLink {
  std::string_view source_report;  // DOS path of the other report
  bool asked = false;              // the question was answered
  bool wanted = false;             // ... with yes
};

// Called by the section extraction after each field it copied, with the
// field's position tag ("E-1-1"); a field bound to an addendum section
// takes the section along when the appraiser agrees.
void extract_addendum_link(const char* position_tag, AddendumLink& link);

}  // namespace form
