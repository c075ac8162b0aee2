// Pictures in the PDF: loading them into the document, fitting them in
// their frames, and the photo pages.
#include "print/output/pdf_pictures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/text.h"
#include "platform/dosfs.h"
#include "platform/pdf_library.h"
#include "print/output/pdf_output.h"
#include "print/output/pdf_text.h"
#include "print/output/png_read.h"

namespace print {

namespace {

// The text cut where it is wider than width.
std::string cut_to(HPDF_Font font, double size, std::string text, double width) {
  while (!text.empty() && text_width(font, size, text) > width) text.pop_back();
  // One byte goes per turn, which is a whole letter because callers pass text already converted to
  // WinAnsi. The loop also stops at empty text, so a width of zero or less gives an empty string.
  return text;
}

// y is the baseline, counted upwards from the bottom of the sheet.
void centred(HPDF_Page page, HPDF_Font font, double size, const Paper& p, double y,
             const std::string& cp437) {
  // Converted before it is measured, since the width depends on the font's encoding. Cutting comes
  // before centring, so a long line starts at the margin instead of left of it: on Letter at most
  // 612 - 57.6 = 554.4 points remain.
  std::string t = cut_to(font, size, win_ansi(cp437), p.width - 2 * kMinMargin);
  show_text(page, font, size, (p.width - text_width(font, size, t)) / 2, y, t);
}

bool whole_jpeg(const std::string& b) {
  if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF ||
      static_cast<unsigned char>(b[1]) != 0xD8 || static_cast<unsigned char>(b[2]) != 0xFF)
    return false;
  // A picture cut short has lost its end marker.
  size_t end = b.size();
  while (end > 2 && b[end - 1] == '\0') --end;
  // Zero padding after the marker is tolerated: a file ending FF D9 00 00 passes. The loop keeps
  // end at 2 or more, so end - 2 stays inside the string.
  return static_cast<unsigned char>(b[end - 2]) == 0xFF &&
         static_cast<unsigned char>(b[end - 1]) == 0xD9;
}

// Looks at the signature alone; read_png does the decoding and can still refuse the file.
bool png(const std::string& b) { return b.size() > 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

// photo_frames reserves room with these values and draw_photo_page places the captions with them,
// so both must go on using the same ones.
constexpr double kCaptionSize = 9, kCaptionLead = 10.8;
constexpr double kCaptionGap = 4;  // between a frame and its caption's first line
constexpr double kPlaceGap = 12;   // between one place's last caption line and the next frame

}  // namespace

// The size is checked before reading, so a file over the limit gets its own message and is never
// loaded. Use bytes only after true: a failed read can leave it resized but not filled.
bool read_picture_file(const std::string& path, std::string& bytes, std::string& why) {
  if (!path.starts_with('/')) {
    if (plat::file_size(path) > static_cast<long long>(kMaxPdfPicture)) {
      why = path + " is too big for a picture in the PDF";
      return false;
    }
    if (!plat::read_whole_file(path, bytes, kMaxPdfPicture)) {
      why = "cannot read " + path;
      return false;
    }
    return true;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    why = "cannot read " + path;
    return false;
  }
  if (size > kMaxPdfPicture) {
    why = path + " is too big for a picture in the PDF";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  bytes.resize(size);
  // A read that ends early fails too, so a file that shrank after its size was taken is reported
  // instead of being padded with zeros.
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    why = "cannot read " + path;
    return false;
  }
  return true;
}

HPDF_Image load_picture(HPDF_Doc doc, const std::string& bytes, bool* failed, std::string& why) {
  const bool jpeg = whole_jpeg(bytes);
  PngPixels px;
  if (!jpeg && !png(bytes)) {
    why = "not a whole JPEG or PNG picture";
    return nullptr;
  }
  if (!jpeg && !read_png(bytes, px, why)) return nullptr;
  // Remembered so that only an error raised by this picture is cleared; an earlier failure of the
  // document stays on record.
  const bool before = *failed;
  HPDF_Image image = nullptr;
  if (jpeg) {
    image = plat::pdf_library().load_jpeg_image_from_mem(
        doc, reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
        static_cast<HPDF_UINT>(bytes.size()));
  } else {
    // The pixels as they are, and the transparency as a mask over them.
    image = plat::pdf_library().load_raw_image_from_mem(doc, px.rgb.data(), px.width, px.height,
                                                        HPDF_CS_DEVICE_RGB, 8);
    // Without alpha the image stays opaque. If the mask fails the whole picture is refused, not
    // drawn without its transparency.
    if (image != nullptr && !px.alpha.empty()) {
      HPDF_Image mask = plat::pdf_library().load_raw_image_from_mem(
          doc, px.alpha.data(), px.width, px.height, HPDF_CS_DEVICE_GRAY, 8);
      if (mask == nullptr || plat::pdf_library().image_add_s_mask(image, mask) != HPDF_OK)
        image = nullptr;
    }
  }
  if (image == nullptr || (*failed && !before)) {
    // The library holds its error state in the document, so it is reset along with the flag;
    // otherwise later calls would keep failing.
    plat::pdf_library().reset_error(doc);
    *failed = before;
    why = "the picture cannot be read";
    return nullptr;
  }
  return image;
}

void draw_picture_in(HPDF_Page page, HPDF_Image image, double x, double y, double w, double h) {
  const double iw = plat::pdf_library().image_get_width(image),
               ih = plat::pdf_library().image_get_height(image);
  if (iw <= 0 || ih <= 0 || w <= 0 || h <= 0) return;
  // The smaller ratio lets both sides fit. A 1600 x 1200 image in 358 x 250 takes 250 / 1200,
  // becomes about 333.3 x 250 and leaves some 12.3 points free on each side. The ratio is not
  // capped at 1, so small pictures are enlarged.
  const double s = std::min(w / iw, h / ih);
  const double dw = iw * s, dh = ih * s;
  plat::pdf_library().page_draw_image(page, image, real(x + (w - dw) / 2), real(y + (h - dh) / 2),
                                      real(dw), real(dh));
}

// Must add up the same steps draw_photo_page takes down the page, plus 14 points between the rule
// and the first frame. Without stationery it is 63; two stationery lines add 13 + 10.5 + 8, making
// 94.5.
double photo_heading_height(const PhotoPagePlan& plan) {
  double h = 14;  // the first line's baseline below the margin
  for (size_t i = 0; i < plan.stationery.size(); ++i) h += i == 0 ? 13 : 10.5;
  if (!plan.stationery.empty()) h += 8;
  return h + 17 + 12 + 6 + 14;  // title, report and file number, property, rule
}

// Gives one frame per place, in the same order, because draw_photo_page uses a frame's index to
// find its place.
std::vector<LayoutRect> photo_frames(const PhotoPagePlan& plan, const Paper& p) {
  std::vector<LayoutRect> out;
  const size_t n = plan.places.size();
  if (n == 0) return out;
  const double left = kMinMargin + 14, right = p.width - kMinMargin - 14;
  double y = kMinMargin + photo_heading_height(plan);
  const double bottom = p.height - (kMinMargin + kFooterSpace + 6);
  // The frames at the photo size, all made smaller alike where the page
  // cannot hold them with their captions.
  double fw = (plan.large ? 6.0 : 5.0) * 72, fh = (plan.large ? 4.0 : 3.5) * 72;
  double captions = 0;
  for (const PhotoPlacePlan& pl : plan.places)
    captions += kCaptionGap + static_cast<double>(pl.caption.size()) * kCaptionLead;
  // n - 1 is unsigned and relies on the early return for no places.
  const double fixed = captions + kPlaceGap * static_cast<double>(n - 1);
  const double avail = bottom - y;
  // Three small photos with one caption line each on Letter, no stationery: avail is 649.4, fixed
  // 68.4, so the scale is 581 / 756, about 0.77. The floor of 0.05 keeps the size positive when
  // captions use up the height.
  const double scale = std::max(
      0.05, std::min({1.0, (right - left) / fw, (avail - fixed) / (fh * static_cast<double>(n))}));
  fw *= scale;
  fh *= scale;
  // What is left over spreads between the places, a little at most.
  const double spare = avail - fixed - fh * static_cast<double>(n);
  // With two such photos the scale stays 1 and 103.8 points are spare; half of that is over 36, so
  // the gap becomes 12 + 36 = 48.
  const double gap = kPlaceGap + std::clamp(spare / static_cast<double>(n), 0.0, 36.0);
  for (const PhotoPlacePlan& pl : plan.places) {
    out.push_back({(p.width - fw) / 2, y, fw, fh});
    y += fh + kCaptionGap + static_cast<double>(pl.caption.size()) * kCaptionLead + gap;
  }
  return out;
}

void draw_photo_page(HPDF_Doc doc, HPDF_Page page, const PhotoFonts& fonts,
                     const PhotoPagePlan& plan, const PdfJob& job, bool* failed,
                     std::vector<std::string>& problems) {
  const Paper& p = job.paper;
  const double left = kMinMargin + 14, right = p.width - kMinMargin - 14;
  // From here y is a baseline that moves down by subtraction; any changed step needs the same
  // change in photo_heading_height, or the frames no longer follow the rule.
  double y = p.height - kMinMargin - 14;
  // On stationery the appraiser's letterhead stands above the title.
  for (size_t i = 0; i < plan.stationery.size(); ++i) {
    centred(page, i == 0 ? fonts.bold : fonts.regular, i == 0 ? 13 : 8.5, p, y, plan.stationery[i]);
    y -= i == 0 ? 13 : 10.5;
  }
  if (!plan.stationery.empty()) y -= 8;
  centred(page, fonts.bold, 14, p, y, plan.title.empty() ? "PHOTOGRAPHS" : plan.title);
  y -= 17;
  report_line(page, fonts.regular, job, left, right, y);
  y -= 12;
  show_text(page, fonts.regular, 9, left, y,
            cut_to(fonts.regular, 9, win_ansi("Property: " + job.property), right - left));
  y -= 6;
  plat::pdf_library().page_set_line_width(page, 0.8f);
  line(page, left, y, right, y);
  plat::pdf_library().page_stroke(page);

  const std::vector<LayoutRect> frames = photo_frames(plan, p);
  for (size_t i = 0; i < frames.size(); ++i) {
    const PhotoPlacePlan& pl = plan.places[i];
    const LayoutRect& f = frames[i];
    // Frames are measured down from the top, the PDF up from the bottom: on Letter a frame at 91.8
    // with height 252 has its lower edge at 448.2.
    const double bottom = p.height - f.y - f.h;
    // A place without a picture still gets its frame and captions, and is not reported as a
    // problem.
    if (!pl.picture.empty()) {
      std::string bytes, why;
      HPDF_Image image = nullptr;
      // Loading is tried only after a successful read, so why holds the reason of the step that
      // failed.
      if (read_picture_file(pl.picture, bytes, why)) image = load_picture(doc, bytes, failed, why);
      if (image != nullptr) draw_picture_in(page, image, f.x + 1, bottom + 1, f.w - 2, f.h - 2);
      else problems.push_back(pl.picture + ": " + why);
    }
    // The frame over the picture's edges, whatever their colour.
    plat::pdf_library().page_set_line_width(page, 0.6f);
    plat::pdf_library().page_rectangle(page, real(f.x), real(bottom), real(f.w), real(f.h));
    plat::pdf_library().page_stroke(page);
    // The caption under its picture, one line of it after the other.
    double base = bottom - kCaptionGap;
    for (const std::string& line : pl.caption) {
      // Each line takes one slot of 10.8 points with its baseline 2 above the slot's foot, so the
      // first baseline lies 12.8 below the frame.
      base -= kCaptionLead;
      show_text(page, fonts.regular, kCaptionSize, f.x, base + 2,
                cut_to(fonts.regular, kCaptionSize, win_ansi(line), f.w));
    }
  }
}

}  // namespace print
