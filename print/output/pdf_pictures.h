// Pictures in the PDF: the photo pages (each attached picture in its frame,
// the captions under it, the page title above) and the images of the
// signatures on the rent schedule. The stored pictures are JPEG files the
// PDF takes in as they are; a signature may be a PNG as well.
#pragma once
#include <hpdf.h>

#include <string>
#include <vector>

#include "print/page/form_layout.h"

#include "print/page/photo_pages.h"

namespace print {

struct Paper;
struct PdfJob;

// A picture file's bytes: a path of this computer when it begins with '/'
// ("/home/pat/signature.png"), else a DOS path ("C:\PICTURES\SIG.PNG")
// through the drives; false with the reason.
constexpr size_t kMaxPdfPicture = 8u << 20;
bool read_picture_file(const std::string& path, std::string& bytes, std::string& why);

// The picture as an image of the document, nullptr with the reason when it
// is neither a whole JPEG nor a PNG or the library refuses it. failed is the
// document's error flag: a refused picture clears what it set, so that the
// rest of the document is still made.
HPDF_Image load_picture(HPDF_Doc doc, const std::string& bytes, bool* failed, std::string& why);

// Draws the image as large as fits in the rectangle (points, y upwards from
// the bottom left of the sheet), its proportions kept, centred.
void draw_picture_in(HPDF_Page page, HPDF_Image image, double x, double y, double w, double h);

// Where the frames of a photo page lie on the sheet (points from its top
// left corner, y downwards): one for each place the layout shows, at the
// photo size (5.0 x 3.5 or 6.0 x 4.0 inches, across), centred, below the
// page's heading; all made smaller alike where the sheet cannot hold them
// and their captions above the footer.
std::vector<LayoutRect> photo_frames(const PhotoPagePlan& plan, const Paper& paper);
double photo_heading_height(const PhotoPagePlan& plan);

struct PhotoFonts {
  HPDF_Font regular, bold;
};
// One photo page of the job.
void draw_photo_page(HPDF_Doc doc, HPDF_Page page, const PhotoFonts& fonts,
                     const PhotoPagePlan& plan, const PdfJob& job, bool* failed,
                     std::vector<std::string>& problems);

}  // namespace print
