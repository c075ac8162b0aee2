// Variable replacement in PAK command texts: &DATPATH&, &FILE& and the rest in
// the first stage, the photo variables in the second.
#pragma once
#include <string>
#include <string_view>

namespace print {

constexpr int kReplaceSize = 127;     // destination size callers pass
constexpr int kReplaceSizeMax = 127;  // a larger size is refused
constexpr int kHardWorkSize = 132;    // work copy of the second stage

// Report header numbers of the loaded report (0 when none matched).
struct ReportNumbers {
  long client = 0, appr = 0, rappr = 0;
};
extern ReportNumbers g_numbers;
// The loaded report's name as given (argv[1] or the queue line).
extern std::string g_report_name;

// What the first stage substitutes, gathered once per replacement.
struct ReplaceValues {
  std::string outdev, file, ltype, ina, temp;
  long appr = 0, rappr = 0, client = 0;
  char order = 'N';
  int prtline = 0;
  std::string maspath, datpath, defpath, docpath, pimpath, addpath, textpath;
  std::string pakpath, compath, copypath, arcpath;
  std::string progpath;            // the suite's programs (the report check among them)
  bool defaults_report = false;    // the report is DEFAULTS
  bool defaults_picture = false;   // DEFAULTS with 'P' exists in the defaults path
  bool defaults_addendum = false;  // DEFAULTS with 'A' exists in the defaults path
  // The text goes to the command processor (PAK S): every value is quoted
  // so that the shell passes it through unchanged; the PAK's own text is not.
  bool shell_quote = false;
};

// A value as one shell word that stands for exactly its bytes: 'it'\''s'.
std::string shell_quoted(std::string_view value);

enum class ReplaceResult {
  unchanged,  // no ampersand: the caller uses its text as it is
  replaced,   // destination holds the result
  failed,     // too long, or an ampersand without its closing one
  bad_size,   // a destination size above 127
};

// First stage. With keep_double, "&&" is written back as "&&" so that the
// second stage, which reduces it, sees a literal ampersand and not the start
// of a variable.
ReplaceResult replace_with(const ReplaceValues& v, std::string_view source, std::string& dest,
                           int size, bool keep_double = false);

// Value of a photo variable, or false when the name is none of them.
using PhotoLookup = bool (*)(std::string_view name, std::string& value);
// Second stage on a work copy: "&&" and the photo variables. dest gets the
// reduced text whenever the stage succeeds; replaced only when a photo
// variable was among it.
ReplaceResult hard_replace_with(PhotoLookup lookup, std::string_view text, std::string& dest,
                                int size);

// The values of the program's current state.
ReplaceValues current_values();

// The program's forms, with the warnings: true when dest holds the text to
// use (possibly empty after a warning), false when the source is unchanged.
bool replace(std::string_view source, std::string& dest, int size);
bool hard_replace(std::string_view text, std::string& dest, int size);
// Both stages as the PAK run applies them to a command: true when dest holds
// the text to run.
bool replace_command(std::string_view source, std::string& dest);

}  // namespace print
