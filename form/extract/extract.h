// Extraction: copying comparables or a whole section from another report
// file into the open report, without opening it. The other report is read
// value by value (older versions through the version conversion) and never
// written; what is copied is recalculated as if the appraiser had typed it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/report.h"
#include "platform/dosfs.h"

namespace form {

// ---- The other report ----

// An open report file positioned before one of its values. The logical
// field counter runs over the fields of the current version; fields the
// file's version does not hold are answered empty without reading.
struct SourceReport {
  plat::File file;
  uint8_t buf[4096] = {};
  long len = 0;
  long pos = 0;
  x1007::ConversionList conversions;
  int next_conversion = 0;  // the first entry not used up
  int field = 0;            // logical number of the next field
  bool open = false;
};

// Longest value taken from the other report (as the report reader keeps it).
constexpr int kSourceValueMax = 999;

// Opens the report at path and skips to the value of logical field index.
// False for a file that cannot be read, is no report ("CRS:"), has a version
// without conversion, lacks the 0x1A byte or ends before that field.
bool open_source_report(SourceReport& src, std::string_view path, int field_index);
// The next NUL-terminated value (cut at kSourceValueMax bytes); true with
// it, false at the end of the file or on a read error (the file is then
// closed). Reads bytes whatever the version: see next_source_field.
bool read_source_value(SourceReport& src, std::string& out);
// The value of the next logical field: empty for a field the file's version
// lacks, else read_source_value. False at the end of the file.
bool next_source_field(SourceReport& src, std::string& out);
// True when the next logical field is one the file's version lacks.
bool source_field_missing(const SourceReport& src);
void close_source_report(SourceReport& src);

// ---- The window and its questions ----

enum ExtractQuestion : int {
  kWindowComps = 0,    // window, "Extract Comp From Report" / "Extract All Comps ..."
  kWindowSection = 1,  // window, "Extract Section From Report"
  kAskReportName = 2,
  kAskCompNumber = 3,
  kBadReport = 4,  // "Error...Incompatible or Bad Report!", waits for a key
  kAskAdjustments = 5,
  kAskInsertMode = 6,  // insert, append, replace (the addendum editor)
  kAskAddendum = 7,
};

// What the questions answered.
struct ExtractAnswers {
  std::string path;         // the other report (question 2)
  int comparable = -1;      // 0 its Subject, 1..3 (question 3)
  bool adjustments = true;  // question 5
  char insert_mode = 0;     // 'I', 'A', 'R' (question 6)
  bool addendum = false;    // question 7
};

// Shows the window (questions 0 and 1), asks a question until it has a
// usable answer, or shows the bad-report message. False when the question
// was cancelled (Esc, or an empty answer where that cancels).
bool extract_prompt(int question, ExtractAnswers& answers);

// The other report's path from the typed name: the name cut at the first
// '.' of its last component, "." and RPTEXT added; a name with a path
// separator is taken as typed, "X:NAME" is NAME in DATPATH on drive X, a
// bare name lies in DATPATH. Empty when no path can be built.
std::string source_report_path(std::string_view typed);

// ---- The commands ----

// Alt-X on a grid column: from the Subject column all three comparables of
// the other report, from a comparable one comparable (S: its Subject).
void extract_comps();
// Alt-X on any other page: every field of every screen of the page letter.
void extract_page();
// Asks, over the extraction window, whether the addendum section bound to a
// field goes with the section (question 7); false for no or Esc.
bool ask_extract_addendum();

// The rectangle the window saves (the box and its shadow).
constexpr int kExtractTop = 9, kExtractLeft = 11, kExtractBottom = 16, kExtractRight = 68;

}  // namespace form
