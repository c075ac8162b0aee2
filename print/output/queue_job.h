// A job for the system's print queue (the lp route of PRN and LPT1): the
// text the queue's text filter prints as the page was laid out, and the lp
// arguments that make the page fit one sheet: the job's title, the document
// type, the pitch and line spacing, the margins and the paper.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace print {

// The paper of the queue's sheets, as the queue names it: "Letter" or "A4"
// (job_paper).
std::string queue_paper();

// The job as UTF-8 text: code page 437 converted, the printer's escape
// sequences and control codes other than CR, LF and FF left out, and the
// form feed after the last page dropped (the queue ends the sheet itself,
// else a blank sheet follows every job).
std::string text_for_queue(std::string_view job);

// lp's arguments: "-t" title, then the options. A raw job (a printer that
// takes its own commands, kind "Raw printer") is sent as it is.
std::vector<std::string> lp_arguments(std::string_view text, const std::string& title, bool raw,
                                      bool pdf = false);

}  // namespace print
