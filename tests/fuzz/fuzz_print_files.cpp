// Fuzz target: the files and jobs of plain-paper printing: a form
// background, a drawn form's layout (and a page drawn from it), an addendum
// file read for printing, a job's bytes as PDF pages and as text for the
// print queue.
#include <cstddef>
#include <cstdint>
#include <string>

#include "print/output/pdf_output.h"
#include "print/output/queue_job.h"
#include "print/page/addendum_pages.h"
#include "print/page/form_background.h"
#include "print/page/form_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  static print::PageImage image;
  std::string error;
  (void)print::parse_background(bytes, image, error, "FUZZ.BKG");
  static print::FormLayout layout;
  if (print::parse_layout(bytes, layout, error, "FUZZ.LAY") && size < 4096 &&
      layout.cells.size() < 64) {
    print::PdfJob job;
    job.pages = {{}};
    print::PdfPagePlan plan;
    plan.page = 1;
    for (const print::LayoutCell& c : layout.cells)
      plan.values.push_back({c.table, c.field, c.format, bytes.substr(0, 40), false, 1});
    job.plans = {plan};
    job.layouts[1] = &layout;
    std::string pdf;
    (void)print::render_pdf(job, "FUZZ", pdf, error);
  }
  std::string damage;
  std::vector<print::AddendumSectionText> sections = print::parse_addendum(bytes, damage);
  if (sections.size() < 4)
    (void)print::addendum_page_images(sections, bytes.substr(0, 15), bytes.substr(0, 40));
  std::vector<print::TextPage> pages = print::text_pages(bytes);
  std::string text = print::text_for_queue(bytes);
  (void)print::lp_arguments(text, "FUZZ", false);
  if (size < 2048 && pages.size() < 8) {
    std::string pdf;
    (void)print::render_pdf(pages, "FUZZ", pdf, error);
  }
  return 0;
}
