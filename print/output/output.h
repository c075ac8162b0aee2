// The output channel of a print job: the current printer's device, or the
// device or file of the last D command. Opening and closing it (nothing while
// jobs go to the queue), writing strings, blocks and bytes, the printer's
// start, end and line-feed commands, copying files to it (B), and the stop
// test that lets the user interrupt printing with the P key.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dosfs.h"
#include "platform/printer_device.h"
#include "print/output/pdf_output.h"

namespace print {

constexpr size_t kCopyBuffer = 4096;    // block size of a file copy
constexpr size_t kStreamBuffer = 4096;  // bytes a file output keeps before writing
constexpr int kByteCopyStopEvery = 500;

struct OutputState {
  std::string d_device;       // device of the last D command, empty when none
  char output_f = 0;          // 'H' a DOS device through a handle, 'S' a file stream,
                              // 'P' a PDF of the job
  std::string pdf_job;        // the job's text until the PDF is written
  std::string pdf_path;       // DOS path of the PDF, empty when it goes to the queue
  bool queue_shaped = false;  // the queue job's text and lp arguments are set
  bool open = false;
  plat::Device device;  // a printer device (host file or command)
  plat::File file;      // an output file
  std::string pending;  // stream bytes not yet written to the file
  bool stop = false;    // the PAK run's stop flag: the job ends at the next command
  std::string name;     // what was opened, for messages
  bool utf8 = false;    // a text file for plain paper: code page 437 goes out as UTF-8
  std::vector<PdfPagePlan> pdf_plans;  // the job's pages that are drawn, not typed
  int pages = 0;                       // plain-paper pages of the job with a footer so far
  bool hold = false;                   // a footer waits for the job's page count: bytes are held
  std::string held;                    // the bytes held until the job ends
};
extern OutputState g_output;

// The device &OUTDEV& names: the last D command's, else the current printer's.
std::string output_device();
// The device of the PDF printer: the job becomes a PDF in the data folder,
// named after the report (SMITH.PDF; SMITH-2.PDF when that exists ...).
constexpr const char* kPdfDevice = "PDF";
// The device of the PDF to the print queue: the job's PDF goes to lp, so
// that the layout is ours and not the queue's.
constexpr const char* kPdfQueueDevice = "PDF-LP";
// The printer kind (index of the kinds list) of a printer that takes its own
// commands: its jobs go to the print queue raw.
constexpr int kRawPrinterKind = 4;
constexpr size_t kPdfJobMax = size_t(32) << 20;

// True for the device names written through a handle (CON, PRN, LPT1..3,
// AUX, COM1, COM2, any case).
bool handle_device(std::string_view name);
// True while jobs go to the queue instead of the printer (queuing on).
bool queuing_on();

// True when the open output only fills storage: a file, or a command that
// takes the whole job (a print queue), not a printer device.
bool output_fills_storage();

// True while the job becomes a PDF.
bool pdf_output();
// A page of the PDF job begins that is drawn from its plan: kept when the
// page's text begins a fresh page of the job (else the text is printed).
void note_pdf_page(PdfPagePlan plan);
// The footer line of the next plain-paper page of the job, "File No. ... ·
// Page n of N": N is filled in when the job ends, so that the whole job is
// counted; until then its bytes are held back.
std::string plain_page_footer();

void prtopen();
void prtclose();
bool output_is_open();
void prtstr(std::string_view text);
void prt_fwrite(const void* bytes, size_t n);
// prtchr: one character to the printer.
void put_printer_char(char c);

// The printer's command 1 at the start of output (queuing off, no state line
// other than a queued one being replayed), command 2 at its end (queuing
// off), command 6 for a line feed.
void start_output();
void end_output();
void line_feed();

// Executes printer command n (1..11) of the loaded printer.
void printer_command(int n);
// Executes one command text (type letter and payload): C sends the bytes, B
// copies a file; other types go to the PAK run's command executor.
void run_printer_text(std::string_view text);
// The PAK run installs its command executor here (S, W, Z and the rest).
extern void (*g_docommand)(std::string_view text);

// D: the output moves to another device or file (empty: back to the
// printer's device). The printer's output is ended when it is left and
// started again when it is used again; dev_block and dev_command remember
// the run position so that a restarted job opens the same device.
void change_output_device(std::string_view device);

// B: copies a file to the output; payload "NAME /T /R /L /Z".
void pbcopy(std::string_view payload);

// True when printing should stop: the stop flag is set, or the user pressed
// P and answered yes to the stop question (command 7 is then sent).
bool stop_test();

// A failed write of the channel is answered here (the critical-error screen
// once the menus start): 'R' writes again, 'F' fails the write. Unset, every
// failed write fails.
extern char (*g_device_error)(int host_errno, bool device, std::string_view target);

// Where a device or file write error ends the program: the error box with
// the operation's message and the system's error text.
[[noreturn]] void output_device_error(const char* what, bool device_side);

}  // namespace print
