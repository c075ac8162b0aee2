// Leftovers of programs of the suite that were killed: settled at the start
// of any of them.
#pragma once

namespace x1007 {

// In the folders of the reports, the defaults, the addenda, the document
// libraries, the print scripts and the installation's own: the temporaries
// of every file replaced whole whose writer is gone (removed when the file
// is whole; when it is missing the last one is kept: a report's under the
// name a damaged report gets, a scratch file's not at all, any other's as
// the file itself), the claim files nobody holds, and the print data files
// no print program holds.
void settle_leftovers();

}  // namespace x1007
