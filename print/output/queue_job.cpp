// Shaping a job for the system's print queue.
#include "print/output/queue_job.h"

#include <cstdlib>

#include "common/text.h"
#include "platform/cp437.h"
#include "print/output/pdf_output.h"

namespace print {

namespace {

constexpr int kEsc = 27;

std::string number(double v) {
  std::string s = x1007::format("%.2f", v);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::string queue_paper() { return job_paper().name; }

std::string text_for_queue(std::string_view job) {
  std::string out;
  for (size_t i = 0; i < job.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(job[i]);
    if (c == kEsc) {
      // ESC and one final character ("ESC E"), or ESC, parameter characters
      // and a capital letter ("ESC ( s 16.67 H", "ESC & l 8 D").
      if (i + 1 < job.size() && static_cast<unsigned char>(job[i + 1]) >= 0x21 &&
          static_cast<unsigned char>(job[i + 1]) <= 0x2F) {
        size_t j = i + 2;
        while (j < job.size() && !(job[j] >= '@' && job[j] <= 'Z')) ++j;
        i = j;
      } else {
        ++i;
      }
      continue;
    }
    if (c == '\r' || c == '\n' || c == '\f') {
      out += static_cast<char>(c);
    } else if (c >= 32 && c != 127) {
      out += std::string(plat::cp437_utf8(c));
    }
  }
  // The last page's form feed, and any line ends after it.
  size_t end = out.size();
  while (end > 0 && (out[end - 1] == '\r' || out[end - 1] == '\n')) --end;
  if (end > 0 && out[end - 1] == '\f') out.erase(end - 1);
  return out;
}

std::vector<std::string> lp_arguments(std::string_view text, const std::string& title, bool raw,
                                      bool pdf) {
  std::vector<std::string> a = {"-t", title};
  if (raw) {
    a.insert(a.end(), {"-o", "raw"});
    return a;
  }
  a.insert(a.end(), {"-o", "media=" + queue_paper()});
  if (pdf) {
    a.insert(a.end(), {"-o", "document-format=application/pdf"});
    return a;
  }
  int columns = 1, lines = 1;
  // Columns count characters, not bytes: the text is UTF-8 now.
  for (const TextPage& p : text_pages(text)) {
    if (static_cast<int>(p.size()) > lines) lines = static_cast<int>(p.size());
    for (const std::string& l : p) {
      int n = 0;
      for (char ch : l) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
      if (n > columns) columns = n;
    }
  }
  PdfLayout l = pdf_layout(columns, lines, job_paper());
  // The margins in whole points, rounded inwards so the page still fits.
  auto pts = [](double v) { return std::to_string(static_cast<int>(v)); };
  a.insert(a.end(), {"-o", "document-format=text/plain", "-o", "cpi=" + number(l.cpi), "-o",
                     "lpi=" + number(l.lpi), "-o", "page-left=" + pts(l.left), "-o",
                     "page-right=" + pts(l.right), "-o", "page-top=" + pts(l.top), "-o",
                     "page-bottom=" + pts(l.bottom)});
  return a;
}

}  // namespace print
