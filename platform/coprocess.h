// A helper program of the suite that runs beside this one for the whole run
// and answers requests one line at a time over a pair of pipes: work that
// needs a large library (the spelling dictionary) is done there, so that
// this program neither loads nor maps the library until it is needed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct Coprocess {
  int pid = -1;
  int to_child = -1;    // the helper's standard input
  int from_child = -1;  // the helper's standard output
  std::string pending;  // read from the helper, not yet taken as a line

  Coprocess() = default;
  Coprocess(const Coprocess&) = delete;
  Coprocess& operator=(const Coprocess&) = delete;
  ~Coprocess();
};

// Starts the program `name` from the folder of this program's own
// executable (the suite's programs are installed side by side) with args.
// Its standard error goes to /dev/null; it inherits no other open file. False
// when it could not be started.
bool coprocess_start(Coprocess& co, std::string_view name, const std::vector<std::string>& args);
// Sends one line (a newline is added). False when the helper is gone.
bool coprocess_send(Coprocess& co, std::string_view line);
// The next line from the helper, without its newline, waiting at most
// timeout_ms. False when the helper ended, stayed silent that long, or sent
// a line longer than `most` bytes.
bool coprocess_read_line(Coprocess& co, std::string& line, size_t most, int timeout_ms);
// Closes the pipes (the helper sees the end of its input and ends), ends a
// helper that does not, and collects it.
void coprocess_stop(Coprocess& co);

}  // namespace plat
