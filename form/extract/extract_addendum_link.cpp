// The addendum side of extracting a section: a field bound to an addendum
// section brings that section of the other report's addendum along, when
// the appraiser says so (asked once per extraction).
#include "form/extract/extract_addendum_link.h"

#include "form/addendum/addendum_pool.h"
#include "form/extract/extract.h"
#include "form/extract/extract_addendum.h"

namespace form {

void extract_addendum_link(const char* position_tag, AddendumLink& link) {
  int section = section_of_id(position_tag);
  if (section < 0) return;
  if (!link.asked) {
    link.asked = true;
    link.wanted = ask_extract_addendum();
  }
  if (link.wanted) take_other_section(section, link.source_report);
}

}  // namespace form
