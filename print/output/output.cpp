// The output channel: opening the device or file, writing to it, the
// printer's own commands, copying files to it and the stop test.
#include "print/output/output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "print/messages/messages.h"
#include "print/output/job_report.h"
#include "print/output/pdf_output.h"
#include "print/output/queue_job.h"
#include "print/page/addendum_pages.h"
#include "print/page/form_background.h"
#include "print/page/form_layout.h"
#include "print/page/placement_pages.h"
#include "print/pak/pak.h"
#include "print/pak/replace.h"
#include "print/printers/config.h"
#include "print/start/program.h"
#include "print/start/report_paths.h"
#include "print/start/state.h"

namespace print {

OutputState g_output;
void (*g_docommand)(std::string_view text) = nullptr;
char (*g_device_error)(int host_errno, bool device, std::string_view target) = nullptr;

namespace {

constexpr int kCtrlZ = 26;

std::string system_error_text(bool device_side) {
  if (device_side) {
    std::string said = plat::device_error_detail();
    return said.empty() ? plat::device_error_text() : said;
  }
  // The drives' own reasons (a link out of the drives, a name that is no
  // regular file) have no system error text.
  if (plat::host_errno() == 0 && plat::dos_error() == plat::kErrNone) return "write failed";
  return plat::error_text();
}

// A plain-paper text file is read in an editor of this system: its box
// characters and accented letters are written as UTF-8. Control bytes and
// ASCII stay as they are.
std::string file_text_utf8(const void* bytes, size_t n) {
  std::string out;
  out.reserve(n);
  const auto* b = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < n; ++i) {
    if (b[i] < 0x80) out += static_cast<char>(b[i]);
    else out += plat::cp437_utf8(b[i]);
  }
  return out;
}

// Writes the bytes to whatever is open; false on a write error.
bool raw_write(const void* bytes, size_t n) {
  std::string converted;
  if (g_output.utf8 && !g_output.device) {
    converted = file_text_utf8(bytes, n);
    bytes = converted.data();
    n = converted.size();
  }
  for (;;) {
    bool device = static_cast<bool>(g_output.device);
    bool ok = device ? plat::device_write(g_output.device, bytes, n)
                     : plat::file_write(g_output.file, bytes, n);
    if (ok || g_device_error == nullptr) return ok;
    int err = device ? plat::device_errno() : plat::host_errno();
    if (g_device_error(err, device, g_output.name) != 'R') return false;
  }
}

bool flush_pending() {
  if (g_output.pending.empty()) return true;
  bool ok = raw_write(g_output.pending.data(), g_output.pending.size());
  g_output.pending.clear();
  return ok;
}

// The place of the job's page count in a footer until the job ends.
constexpr std::string_view kPageCountMark = "\x1D#N#\x1D";

// One write through the channel: straight to a device handle, through the
// pending bytes for a stream. False on a write error.
bool channel_put(const void* bytes, size_t n) {
  if (g_output.hold) {
    if (g_output.held.size() + n > kPdfJobMax) {
      g_output.open = false;
      g_output.held.clear();
      error("prt_fwrite() the job is larger than %d MB", int(kPdfJobMax >> 20));
    }
    g_output.held.append(static_cast<const char*>(bytes), n);
    return true;
  }
  if (g_output.output_f == 'H') return raw_write(bytes, n);
  if (g_output.output_f == 'P') {
    if (g_output.pdf_job.size() + n > kPdfJobMax) {
      g_output.open = false;
      g_output.pdf_job.clear();
      error("prt_fwrite() the PDF job is larger than %d MB", int(kPdfJobMax >> 20));
    }
    g_output.pdf_job.append(static_cast<const char*>(bytes), n);
    return true;
  }
  if (g_output.pending.size() + n > kStreamBuffer && !flush_pending()) return false;
  if (n >= kStreamBuffer) return raw_write(bytes, n);
  g_output.pending.append(static_cast<const char*>(bytes), n);
  return true;
}

void channel_write(const void* bytes, size_t n, const char* handle_error,
                   const char* stream_error) {
  if (!g_output.open || n == 0) return;
  if (!channel_put(bytes, n))
    output_device_error(g_output.output_f == 'H' ? handle_error : stream_error,
                        static_cast<bool>(g_output.device));
}

// The D command's device while a state line is replayed: its payload is
// replaced again, as when the command first ran.
void replay_d_device() {
  const Pak& pak = loaded_pak();
  if (st.dev_block < 0 || st.dev_block >= pak.block_count) return;
  const PakBlock& b = pak.blocks[static_cast<size_t>(st.dev_block)];
  if (st.dev_command < 0 || st.dev_command >= b.command_count) return;
  const std::string& text = b.commands[static_cast<size_t>(st.dev_command)].text;
  std::string payload = text.empty() ? std::string() : text.substr(1);
  std::string replaced;
  g_output.d_device = replace(payload, replaced, kReplaceSize) ? replaced : payload;
  if (g_printer_shown != nullptr) g_printer_shown();
}

bool raw_printer() {
  return st.printer >= 1 && st.printer <= kPrintersMax &&
         g_pcd.printers[st.printer].kind == kRawPrinterKind;
}

// A job for the print queue is text the queue can print, with the
// arguments that fit the page on one sheet; a raw printer's goes as it is.
void shape_queue_job() {
  if (!plat::device_is_queue(g_output.device) || g_output.queue_shaped) return;
  bool raw = raw_printer();
  if (!raw) g_output.device.job = text_for_queue(g_output.device.job);
  std::vector<std::string> args = lp_arguments(g_output.device.job, job_title(), raw);
  plat::set_lp_arguments(args.data(), static_cast<int>(args.size()));
  g_output.queue_shaped = true;
}

// Closing a device: a command that failed (lp refused the job, the queue
// is not there) goes to the critical-error screen; R gives it the job again.
bool close_device() {
  shape_queue_job();
  for (;;) {
    if (plat::device_close(g_output.device)) {
      std::string notice = plat::device_notice();
      if (!notice.empty()) note_job_output(notice);
      return true;
    }
    if (g_device_error == nullptr ||
        g_device_error(plat::device_errno(), true, g_output.name) != 'R')
      return false;
  }
}

// Where the job's bytes went, for the menu's line after the job.
void note_destination(const std::string& dos_name, bool device) {
  if (!device) {
    note_job_output("Printed to " + dos_name);
    return;
  }
  plat::DeviceTarget t = plat::device_target(dos_name);
  note_job_output((t.pipe ? "Sent to " : "Printed to ") + t.shown);
}

// The PDF of the job: rendered, then written beside under a temporary name
// and renamed, so that no half-written PDF is ever left. R on the
// critical-error screen writes it again.
PdfJob pdf_job_of_output() {
  PdfJob job;
  job.pages = text_pages(g_output.pdf_job);
  job.plans = g_output.pdf_plans;
  job.paper = job_paper();
  for (const PdfPagePlan& p : job.plans) {
    if (p.page < 1 || p.page > kMaxPages || job.layouts[p.page] != nullptr) continue;
    std::string why;
    job.layouts[p.page] = page_layout(p.page, why);
    if (job.layouts[p.page] == nullptr && p.page != kAddendumPrintPage &&
        !is_photo_print_page(p.page) && !why.empty())
      warning("%s", why.c_str());
  }
  job.file_number = std::string(x1007::trim(x1007::field_text(4, 0)));
  job.report = std::string(x1007::cut_at_dot(x1007::file_name_of(g_report_path)));
  job.property = subject_property();
  if (const char* sig = std::getenv("X1007_SIGNATURE")) job.signature = sig;
  if (const char* sig = std::getenv("X1007_REVIEWSIGNATURE")) job.review_signature = sig;
  return job;
}

// Tells, once each, what the PDF could not place.
struct PdfProblems {
  std::vector<std::string> list;
  ~PdfProblems() {
    std::vector<std::string> told;
    for (const std::string& p : list) {
      if (std::find(told.begin(), told.end(), p) != told.end()) continue;
      told.push_back(p);
      warning("%s", p.c_str());
    }
  }
};

bool write_pdf() {
  PdfJob job = pdf_job_of_output();
  PdfProblems problems;
  job.problems = &problems.list;
  for (;;) {
    std::string why;
    bool rendered = false;
    if (g_output.pdf_path.empty()) {
      // To the print queue: the PDF itself.
      std::string pdf;
      if (!render_pdf(job, job_title(), pdf, why)) {
        g_output.open = false;
        error("prtclose() PDF: %s", why.c_str());
      }
      g_output.device = plat::queue_open();
      plat::device_write(g_output.device, pdf.data(), pdf.size());
      std::vector<std::string> args = lp_arguments("", job_title(), false, true);
      plat::set_lp_arguments(args.data(), static_cast<int>(args.size()));
      g_output.queue_shaped = true;
      g_output.output_f = 'H';
      return close_device();
    }
    if (write_job_pdf(g_output.pdf_path, job, job_title(), why, &rendered)) return true;
    int e = plat::host_errno();
    if (!rendered) {
      // The library failed: nothing a retry would change.
      g_output.open = false;
      error("prtclose() PDF: %s", why.c_str());
    }
    if (g_device_error == nullptr || g_device_error(e, false, g_output.pdf_path) != 'R')
      return false;
  }
}

bool has_switch(const std::string& upper_payload, char letter) {
  char s[3] = {'/', letter, 0};
  return upper_payload.find(s) != std::string::npos;
}

}  // namespace

std::string output_device() {
  if (!g_output.d_device.empty()) return g_output.d_device;
  if (st.printer >= 1 && st.printer <= kPrintersMax) return g_pcd.printers[st.printer].device;
  return {};
}

bool handle_device(std::string_view name) {
  static constexpr const char* kDevices[] = {"CON",  "PRN", "LPT1", "LPT2",
                                             "LPT3", "AUX", "COM1", "COM2"};
  for (const char* d : kDevices)
    if (x1007::equals_nocase(name, d)) return true;
  return false;
}

bool queuing_on() { return x1007::to_upper(st.queue_f) == 'N'; }

bool output_is_open() { return g_output.open; }

bool output_fills_storage() {
  if (!g_output.open) return false;
  if (!g_output.device) return true;  // a file stream
  return g_output.device.pipe || g_output.device.regular;
}

void output_device_error(const char* what, bool device_side) {
  std::string why = system_error_text(device_side);
  // The box ends the message with its own full stop.
  while (!why.empty() && (why.back() == '.' || why.back() == ' ')) why.pop_back();
  // Nothing more reaches the device; the job cannot be continued.
  g_output.pending.clear();
  g_output.open = false;
  plat::device_discard(g_output.device);
  error("%s: %s", what, why.c_str());
}

void prtopen() {
  if (queuing_on()) return;
  if (g_output.open) prtclose();
  if (st.resume && st.dev_block != 255) replay_d_device();
  std::string name = output_device();
  g_output.name = name;
  g_output.pending.clear();
  g_output.queue_shaped = false;
  g_output.utf8 = false;
  g_output.pdf_plans.clear();
  g_output.pages = 0;
  g_output.hold = false;
  g_output.held.clear();
  if (x1007::equals_nocase(name, kPdfQueueDevice)) {
    g_output.output_f = 'P';
    g_output.pdf_job.clear();
    g_output.pdf_path.clear();
    note_job_output("Sent to lp as a PDF");
  } else if (x1007::equals_nocase(name, kPdfDevice)) {
    g_output.output_f = 'P';
    g_output.pdf_job.clear();
    std::string report(x1007::cut_at_dot(x1007::file_name_of(g_report_path)));
    g_output.pdf_path = free_pdf_name(x1007::build_path(x1007::setting::DATPATH, ""), report);
    if (g_output.pdf_path.empty()) error("prtopen() no free PDF name for %s", report.c_str());
    note_job_output("Printed to " + g_output.pdf_path);
  } else if (handle_device(name)) {
    g_output.output_f = 'H';
    g_output.device = plat::device_open(name);
    if (!g_output.device) output_device_error("prtopen() open error", true);
    note_destination(name, true);
  } else {
    g_output.output_f = 'S';
    // A file name that DOS reads as a device ("C:\OUT\LPT1") is the device.
    plat::Resolved where = plat::resolve_path(name);
    if (where.kind == plat::PathKind::printer_device) {
      g_output.device = plat::device_open(where.device);
      if (!g_output.device) output_device_error("prtopen() fopen error", true);
      note_destination(where.device, true);
    } else {
      g_output.file = plat::file_open(name, plat::OpenMode::append);
      if (!g_output.file) {
        std::string shown = plat::absolute_dos_path(name);
        if (shown.empty()) shown = name;
        std::string what =
            x1007::format("prtopen() cannot open the output file %.80s", shown.c_str());
        output_device_error(what.c_str(), false);
      }
      g_output.utf8 = !preprinted_paper();
      note_destination(name, false);
    }
  }
  g_output.open = true;
}

// The held bytes with the job's page count in every footer, written.
bool release_held() {
  if (!g_output.hold) return true;
  g_output.hold = false;
  std::string bytes;
  bytes.swap(g_output.held);
  std::string count = std::to_string(g_output.pages);
  for (size_t at = bytes.find(kPageCountMark); at != std::string::npos;
       at = bytes.find(kPageCountMark, at + count.size()))
    bytes.replace(at, kPageCountMark.size(), count);
  return channel_put(bytes.data(), bytes.size());
}

bool pdf_output() { return g_output.open && g_output.output_f == 'P'; }

void note_pdf_page(PdfPagePlan plan) {
  if (!pdf_output()) return;
  // The job's text so far: the page begins after the last form feed, and
  // only what prints nothing may stand before it there.
  size_t ff = g_output.pdf_job.rfind('\f');
  size_t from = ff == std::string::npos ? 0 : ff + 1;
  for (size_t i = from; i < g_output.pdf_job.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(g_output.pdf_job[i]);
    if (c >= 32 && c != 127) return;
  }
  size_t page = 0;
  for (char c : g_output.pdf_job) page += c == '\f';
  plan.text_page = page;
  g_output.pdf_plans.push_back(std::move(plan));
}

std::string plain_page_footer() {
  ++g_output.pages;
  g_output.hold = g_output.open;
  std::string file_number(x1007::trim(x1007::field_text(4, 0)));
  std::string footer = page_footer(file_number, g_output.pages, 0);
  return footer.substr(0, footer.size() - 1) + std::string(kPageCountMark);
}

void prtclose() {
  if (!g_output.open) return;  // queuing on: nothing was opened
  if (!release_held())
    output_device_error(g_output.output_f == 'H' ? "prtclose() close error"
                                                 : "prtclose() fclose error",
                        static_cast<bool>(g_output.device));
  bool device_side = static_cast<bool>(g_output.device);
  bool ok = true;
  const char* what = "prtclose() bad output_f";
  switch (g_output.output_f) {
    case 'H':
      what = "prtclose() close error";
      ok = close_device();
      break;
    case 'S':
      what = "prtclose() fclose error";
      ok = flush_pending();
      if (device_side) ok = close_device() && ok;
      else ok = plat::file_close(g_output.file) && ok;
      break;
    case 'P':
      what = g_output.pdf_path.empty() ? "prtclose() close error" : "prtclose() PDF write error";
      device_side = g_output.pdf_path.empty();
      ok = write_pdf();
      g_output.pdf_job.clear();
      g_output.pdf_plans.clear();
      break;
    default: g_output.open = false; error("%s", what);
  }
  g_output.open = false;
  if (!ok) output_device_error(what, device_side);
}

void prtstr(std::string_view text) {
  channel_write(text.data(), text.size(), "prtstr() write error", "prtstr() fputs write error");
}

void prt_fwrite(const void* bytes, size_t n) {
  if (!g_output.open || n == 0) return;
  if (channel_put(bytes, n)) return;
  if (st.diagnostics && std::memchr(bytes, kCtrlZ, n) != nullptr)
    warning("prt_fwrite() write error due to CTRL-Z in data");
  output_device_error(g_output.output_f == 'H' ? "prt_fwrite() write error"
                                               : "prt_fwrite() fwrite write error",
                      static_cast<bool>(g_output.device));
}

void put_printer_char(char c) {
  channel_write(&c, 1, "prtchr() write error", "prtchr() fputc write error");
}

void start_output() {
  if (queuing_on()) return;
  if (st.resume && !st.stateline.empty() && x1007::to_upper(st.stateline[0]) != 'Q') return;
  printer_command(pcmd::start);
}

void end_output() {
  if (queuing_on()) return;
  printer_command(pcmd::end);
}

void line_feed() { printer_command(pcmd::line_feed); }

void printer_command(int n) { run_printer_text(printer_command_text(n)); }

void run_printer_text(std::string_view text) {
  if (text.empty()) return;
  std::string_view payload = text.substr(1);
  switch (text[0]) {
    case 'C': prt_fwrite(payload.data(), payload.size()); return;
    case 'B': pbcopy(payload); return;
    default:
      if (g_docommand != nullptr) {
        g_docommand(text);
      } else {
        std::string t(text);
        warning("docommand() unknown [%s]", t.c_str());
      }
  }
}

void change_output_device(std::string_view device) {
  if (g_output.d_device.empty()) end_output();
  prtclose();
  g_output.d_device = std::string(device);
  st.dev_block = st.block;
  st.dev_command = st.command;
  prtopen();
  if (g_output.d_device.empty()) start_output();
  if (g_printer_shown != nullptr) g_printer_shown();
}

void pbcopy(std::string_view payload) {
  std::string name(x1007::trim(payload.substr(0, payload.find('/'))));
  plat::File in = plat::file_open(name, plat::OpenMode::read);
  if (!in) {
    warning("bcopy(%s) Input file not found", name.c_str());
    return;
  }
  std::string upper(payload);
  for (char& c : upper) c = x1007::to_upper(c);
  bool text_mode = has_switch(upper, 'T'), cr_lf = has_switch(upper, 'R'),
       lf_cr = has_switch(upper, 'L');
  // /Z asks for the device's raw mode; a host device has no cooked mode, so
  // there is nothing to switch.
  static char buffer[kCopyBuffer];
  if (!text_mode && !cr_lf && !lf_cr) {
    for (;;) {
      long n = plat::file_read(in, buffer, sizeof buffer);
      if (n <= 0) break;
      prt_fwrite(buffer, static_cast<size_t>(n));
      if (stop_test()) break;
    }
  } else {
    long since_test = 0;
    bool done = false;
    while (!done) {
      long n = plat::file_read(in, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long i = 0; i < n; ++i) {
        char c = buffer[i];
        if (text_mode && c == kCtrlZ) {
          done = true;
          break;
        }
        if (cr_lf && c == '\r') put_printer_char('\n');
        if (lf_cr && c == '\n') put_printer_char('\r');
        put_printer_char(c);
        if (++since_test >= kByteCopyStopEvery) {
          since_test = 0;
          if (stop_test()) {
            done = true;
            break;
          }
        }
      }
    }
  }
  if (!plat::file_close(in)) warning("closefile() error [%s]\n", name.c_str());
}

// Only keys typed at the keyboard count: the keys a replayed state line
// pushed for the menus wait on the push-back stack for the job's end.
bool stop_test() {
  if (g_output.stop) return true;
  if (!plat::key_ready()) return false;
  while (plat::key_ready()) {
    int key = plat::key_wait();
    if (key != 'P' && key != 'p') continue;
    x1007::put_text(24, 35, "STOP PRINTING KEY HIT", x1007::cls::dialog);
    x1007::beep();
    if (!ask_stop()) return false;
    g_output.stop = true;
    st.resume = false;
    printer_command(pcmd::stopped);
    return true;
  }
  return false;
}

}  // namespace print
