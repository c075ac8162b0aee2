// The photo pages end to end: pictures attached to report GREEN through the
// data service's photo screen (a key script) and from the command line, a
// damaged one refused, and the Complete report's PDF with the pictures in
// their frames on the photo page and the signature on the rent schedule.
// A picture of the photo page (tests/e2e/k1007_pdf_photos.png, made with
// pdftoppm) is kept beside this test as documentation.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/launcher.h"
#include "common/text.h"
#include "tests/e2e/dsv_support.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/plain_paper_report.h"
#include "tests/e2e/saved_report.h"
#include "tests/support/test_support.h"

namespace {

const std::string kPhotos = std::string(X1007_FIXTURES) + "/photos";

bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

int capture(const std::string& cmd, std::string& out) {
  std::string file = testsupport::make_temp_dir("photo-tool") + "/out.txt";
  int rc = std::system((cmd + " > '" + file + "' 2>&1").c_str());
  out = testsupport::read_file(file);
  return rc;
}

e2e::Install photo_install(const std::string& tag) {
  e2e::BlockSettings s;
  s.return_command = "FORM1007.EXE GREEN";
  s.paths.push_back({x1007::setting::PIMPATH, "C:", "\\PICTURES\\"});
  s.paths.push_back({x1007::setting::COMPATH, "C:", "\\COMPS\\"});
  e2e::Install inst = e2e::make_install(tag, s);
  // Photo page 1 (data table 8): its title, "3 Photos", 3.5 x 5.0 inch,
  // and a caption for each place.
  testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNT"),
                          e2e::plain_paper_report({{8, 0, "SUBJECT AND STREET"},
                                                   {8, 3, "X"},
                                                   {8, 5, "X"},
                                                   {8, 7, "Front of the subject"},
                                                   {8, 8, "seen from Elm St"},
                                                   {8, 19, "Street scene"},
                                                   {8, 31, "Rear of the subject"}}));
  testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNA"), e2e::plain_paper_addendum());
  return inst;
}

std::string picture(const e2e::Install& inst, const char* name) {
  return e2e::host_path(inst, std::string("PICTURES\\") + name);
}

// The images of one page as pdfimages lists them: "width x height" each.
std::vector<std::string> images_on(const std::string& list, int page) {
  std::vector<std::string> out;
  std::istringstream in(list);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    int p = 0, num = 0, width = 0, height = 0;
    std::string type;
    if (!(w >> p >> num >> type >> width >> height)) continue;  // the heading lines
    if (p == page && type == "image")
      out.push_back(std::to_string(width) + " x " + std::to_string(height));
  }
  return out;
}

// Writes a baseline JPEG of w x h grey pixels (multiples of 8) made by
// hand: every block a flat middle grey, coded with the standard Huffman
// tables (DC difference 0 is "00", end of block "1010"), after comment
// segments that pad the file to about pad bytes. Written piece by piece: a
// camera's huge picture without the memory it takes to make one (the test
// stays small, so the program it starts is measured alone).
void write_huge_jpeg(const std::string& path, int w, int h, size_t pad) {
  auto u16 = [](int v) { return std::string{char((v >> 8) & 0xFF), char(v & 0xFF)}; };
  std::ofstream out(path, std::ios::binary);
  std::string j = "\xFF\xD8";
  j += "\xFF\xDB" + u16(67) + std::string(1, '\0') + std::string(64, '\x01');  // quantisation
  j += "\xFF\xC0" + u16(11) + "\x08" + u16(h) + u16(w) + std::string("\x01\x01\x11\x00", 4);
  const unsigned char dc_counts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  std::string dht =
      std::string(1, '\x00') + std::string(reinterpret_cast<const char*>(dc_counts), 16);
  for (int v = 0; v < 12; ++v) dht += char(v);
  j += "\xFF\xC4" + u16(int(dht.size()) + 2) + dht;
  // The AC table: the standard one's first six codes, which give the end
  // of block "1010" as there.
  const unsigned char ac_counts[16] = {0, 2, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::string aht =
      std::string(1, '\x10') + std::string(reinterpret_cast<const char*>(ac_counts), 16);
  for (unsigned char v : {0x01, 0x02, 0x03, 0x00, 0x04, 0x11}) aht += char(v);
  j += "\xFF\xC4" + u16(int(aht.size()) + 2) + aht;
  out << j;
  const std::string comment = "\xFF\xFE" + u16(65535) + std::string(65533, ' ');
  for (size_t added = 0; added + comment.size() <= pad; added += comment.size()) out << comment;
  out << "\xFF\xDA" + u16(8) + std::string("\x01\x01\x00\x00\x3F\x00", 6);
  // Each block: "00" then "1010"; four blocks fill three bytes.
  const size_t blocks = size_t(w / 8) * size_t(h / 8);
  std::string row;
  for (int i = 0; i < w / 32; ++i) row += "\x28\xA2\x8A";
  for (size_t b = 0; b + size_t(w / 8) <= blocks; b += size_t(w / 8)) out << row;
  out << "\xFF\xD9";
}

// A huge picture attaches at the print's size without the memory a whole
// decoding would take (12,000 x 9,000 x 3 bytes is 324 MB).
TEST(PhotoPages, AHugePictureAttachesAtThePrintSize) {
  e2e::Install inst = photo_install("photo-huge");
  const std::string big = inst.dir + "/HUGE.JPG";
  write_huge_jpeg(big, 12000, 9000, 50u << 20);
  ASSERT_GT(std::filesystem::file_size(big), 49u << 20);
  e2e::RunResult r = e2e::run(inst, "dsv", {"photo", "GREEN", "2", "1", big}, "");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find("HUGE.JPG attached to photo page 2 place 1 as GREEN-2-1.JPG "
                               "(1600 x 1200"),
            std::string::npos)
      << r.stderr_text;
  struct rusage used {};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &used), 0);
  // The file itself is read whole (50 MB); the picture never is.
  EXPECT_LT(used.ru_maxrss, 250L * 1024) << used.ru_maxrss << " KB at most";
}

// Nine pictures as large as a picture is ever stored (a busy one is
// stored smaller until it fits 480 KB) make a PDF under 5 MB: each is taken
// in once, as it is.
TEST(PhotoPages, NinePicturesMakeAPdfUnderFiveMegabytes) {
  if (!have("pdfimages")) GTEST_SKIP() << "poppler-utils is not installed";
  e2e::Install inst = photo_install("photo-nine");
  testsupport::write_file(e2e::host_path(inst, "DATA\\GREEN.RNT"),
                          e2e::plain_paper_report({{8, 3, "X"}, {9, 3, "X"}, {10, 3, "X"}}));
  e2e::RunResult r =
      e2e::run(inst, "dsv", {"photo", "GREEN", "1", "1", kPhotos + "/ORIENTED.JPG"}, "");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  // The stored picture padded with comments to the most a picture is stored at.
  std::string stored = testsupport::read_file(picture(inst, "GREEN-1-1.JPG"));
  const size_t most = 480u * 1024;
  std::string padded = stored.substr(0, 2);
  while (padded.size() + stored.size() + 65537 <= most)
    padded += std::string("\xFF\xFE\xFF\xFF", 4) + std::string(65533, 'x');
  padded += stored.substr(2);
  for (int page = 1; page <= 3; ++page)
    for (int place = 1; place <= 3; ++place)
      testsupport::write_file(picture(inst, x1007::format("GREEN-%d-%d.JPG", page, place).c_str()),
                              padded);
  r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A*3}E1{F3}Y");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  const std::string pdf = e2e::host_path(inst, "DATA\\GREEN.PDF");
  ASSERT_TRUE(testsupport::file_exists(pdf)) << e2e::run_dump(r);
  EXPECT_LT(std::filesystem::file_size(pdf), 5u << 20);
  std::string out;
  ASSERT_EQ(capture("pdfimages -list '" + pdf + "'", out), 0) << out;
  for (int page = 3; page <= 5; ++page) EXPECT_EQ(images_on(out, page).size(), 3u) << out;
}

TEST(PhotoPages, AttachedByKeysAndCommandLineAndPrintedInThePdf) {
  e2e::Install inst = photo_install("photo-pages");

  // From a shell: the oriented JPEG to place 1, turned upright; the
  // damaged one refused with its reason and nothing stored.
  e2e::RunResult r =
      e2e::run(inst, "dsv", {"photo", "GREEN", "1", "1", kPhotos + "/ORIENTED.JPG"}, "");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find("ORIENTED.JPG attached to photo page 1 place 1 as GREEN-1-1.JPG"),
            std::string::npos)
      << r.stderr_text;
  r = e2e::run(inst, "dsv", {"photo", "GREEN", "1", "3", kPhotos + "/DAMAGED.JPG"}, "");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.stderr_text.find("DAMAGED.JPG cannot be attached: damaged JPEG"), std::string::npos)
      << r.stderr_text;
  EXPECT_FALSE(testsupport::file_exists(picture(inst, "GREEN-1-3.JPG")));
  r = e2e::run(inst, "dsv", {"photo", "GREEN", "4", "1", kPhotos + "/CLEAR.PNG"}, "");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.stderr_text.find("PAGE and PLACE are 1, 2 or 3"), std::string::npos) << r.stderr_text;

  // Through the photo screen: the own folder named once, then the PNG to
  // place 2, the damaged JPEG refused at place 3 and the oriented one taken
  // there instead. PIMPATH holds only the report's own pictures, which are
  // not offered; the folder's are CLEAR.PNG, DAMAGED.JPG, ORIENTED.JPG and
  // SIGNATURE.PNG.
  r = e2e::run(inst, "dsv", {"GREEN", "I"},
               "{F2}" + kPhotos +
                   "{Enter}{snap}"
                   "{Down}{Enter}{Enter}{snap}"           // place 2: CLEAR.PNG
                   "{Down}{Enter}{Down}{Enter}{snap}"     // place 3: DAMAGED.JPG
                   "{Enter}{Down*2}{Enter}{snap}{Esc}");  // place 3: ORIENTED.JPG
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
  std::vector<e2e::Snapshot> snaps;
  for (const e2e::Snapshot& s : r.snaps)
    if (s.reason == "snap") snaps.push_back(s);
  ASSERT_EQ(snaps.size(), 4u) << e2e::run_dump(r, true);
  EXPECT_TRUE(snaps[0].contains("I1  SUBJECT AND STREET")) << e2e::run_dump(r, true);
  EXPECT_TRUE(snaps[0].contains("Front of the subject      GREEN-1-1.JPG"));
  EXPECT_TRUE(snaps[0].contains("240 x 160"));
  EXPECT_TRUE(snaps[0].contains("Pictures are picked from PIMPATH and " + kPhotos));
  EXPECT_TRUE(snaps[1].contains("CLEAR.PNG attached to photo page 1 place 2 as GREEN-1-2.JPG"))
      << e2e::run_dump(r, true);
  EXPECT_TRUE(snaps[1].contains("Street scene              GREEN-1-2.JPG"));
  EXPECT_TRUE(snaps[2].contains("DAMAGED.JPG cannot be attached: damaged JPEG"))
      << e2e::run_dump(r, true);
  EXPECT_TRUE(snaps[3].contains("Rear of the subject       GREEN-1-3.JPG"))
      << e2e::run_dump(r, true);
  // The own folder is kept for the next time.
  EXPECT_NE(testsupport::read_file(e2e::host_path(inst, "COMPS\\DSV.CFG"))
                .find("PHOTOFOLDER = " + kPhotos),
            std::string::npos);

  if (!have("pdfimages") || !have("pdftotext"))
    GTEST_SKIP() << "poppler-utils is not installed (scripts/deps.sh installs it)";
  // The Complete report on the PDF printer, with the appraiser's signature.
  e2e::RunOptions o;
  o.env.push_back("X1007_SIGNATURE=" + kPhotos + "/SIGNATURE.PNG");
  r = e2e::run(inst, "k1007", {"GREEN"}, "{Alt-C}{Alt-A*3}E1{F3}Y", o);
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  const std::string pdf = e2e::host_path(inst, "DATA\\GREEN.PDF");
  ASSERT_TRUE(testsupport::file_exists(pdf)) << e2e::run_dump(r);
  std::string out;
  ASSERT_EQ(capture("pdfimages -list '" + pdf + "'", out), 0) << out;
  // Page 1 the rent schedule with the signature (and its transparency as a
  // mask), page 2 the addendum, page 3 photo page I1 with its three
  // pictures upright in the stored sizes.
  EXPECT_EQ(images_on(out, 1), (std::vector<std::string>{"300 x 80"})) << out;
  EXPECT_TRUE(images_on(out, 2).empty()) << out;
  EXPECT_EQ(images_on(out, 3), (std::vector<std::string>{"240 x 160", "160 x 120", "240 x 160"}))
      << out;
  ASSERT_EQ(capture("pdftotext -layout -f 3 -l 3 '" + pdf + "' -", out), 0) << out;
  for (const char* text : {"SUBJECT AND STREET", "Front of the subject", "seen from Elm St",
                           "Street scene", "Rear of the subject", "Page 3 of 5"})
    EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;

  if (std::getenv("X1007_WRITE_FIXTURES") != nullptr && have("pdftoppm"))
    std::system(("pdftoppm -png -r 60 -f 3 -l 3 -singlefile '" + pdf + "' '" +
                 std::string(X1007_SOURCE_DIR) + "/tests/e2e/k1007_pdf_photos'")
                    .c_str());
}

// Extracting the photo pages from another report brings its pictures
// along; a place the other report has no picture for keeps this one's.
TEST(PhotoPages, ExtractionCopiesThePicturesWithTheCaptions) {
  e2e::Install inst = photo_install("photo-extract");
  testsupport::write_file(e2e::host_path(inst, "DATA\\SMITH.RNT"), e2e::plain_paper_report());
  const std::vector<std::vector<std::string>> attach = {{"GREEN", "1", "1", "ORIENTED.JPG"},
                                                        {"GREEN", "2", "3", "CLEAR.PNG"},
                                                        {"SMITH", "1", "1", "CLEAR.PNG"},
                                                        {"SMITH", "3", "1", "SIGNATURE.PNG"}};
  for (const auto& a : attach) {
    e2e::RunResult r = e2e::run(inst, "dsv", {"photo", a[0], a[1], a[2], kPhotos + "/" + a[3]}, "");
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  }
  const std::string own = testsupport::read_file(picture(inst, "SMITH-3-1.JPG"));
  e2e::RunResult r = e2e::run(inst, "form1007", {"SMITH"}, "{F1}I{Alt-X}GREEN{Enter}{F1}{F3}");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r);
  EXPECT_EQ(e2e::saved_value(e2e::data_file_bytes(inst, "SMITH.RNT"), e2e::report_field(13, 0)),
            "SUBJECT AND STREET");
  for (const char* n : {"1-1", "2-3"})
    EXPECT_EQ(testsupport::read_file(picture(inst, (std::string("SMITH-") + n + ".JPG").c_str())),
              testsupport::read_file(picture(inst, (std::string("GREEN-") + n + ".JPG").c_str())))
        << n;
  EXPECT_EQ(testsupport::read_file(picture(inst, "SMITH-3-1.JPG")), own);
  EXPECT_FALSE(testsupport::file_exists(picture(inst, "SMITH-1-2.JPG")));
}

// Deleting a report in the selector offers to delete its pictures too; N
// (or Enter) keeps them.
TEST(PhotoPages, DeletingAReportOffersToDeleteItsPictures) {
  struct Case {
    const char* answer;
    bool kept;
  } cases[] = {{"Y", false}, {"N", true}, {"{Enter}", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    dsvtest::Suite suite = dsvtest::make_suite("photo-delete", dsvtest::sqlite_office());
    testsupport::write_file(suite.root + "/DATA/GREEN.RNT", e2e::plain_paper_report());
    for (const char* place : {"1", "2"}) {
      testsupport::RunResult a =
          dsvtest::run_dsv(suite, {"photo", "GREEN", "1", place, kPhotos + "/CLEAR.PNG"});
      ASSERT_EQ(a.exit_code, 0) << a.stderr_text;
    }
    e2e::RunResult r =
        dsvtest::run_xshell(suite, std::string("{Del}Y{snap}") + c.answer + "{snap}{Esc}");
    ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
    std::vector<e2e::Snapshot> snaps;
    for (const e2e::Snapshot& s : r.snaps)
      if (s.reason == "snap") snaps.push_back(s);
    ASSERT_EQ(snaps.size(), 2u) << e2e::run_dump(r, true);
    EXPECT_TRUE(snaps[0].contains("Delete its 2 pictures in C:\\PICTURES\\ too? (Y/N) N"))
        << e2e::run_dump(r, true);
    EXPECT_FALSE(testsupport::file_exists(suite.root + "/DATA/GREEN.RNT"));
    EXPECT_EQ(testsupport::file_exists(suite.root + "/PICTURES/GREEN-1-1.JPG"), c.kept);
    EXPECT_EQ(testsupport::file_exists(suite.root + "/PICTURES/GREEN-1-2.JPG"), c.kept);
    EXPECT_TRUE(
        snaps[1].contains(c.kept ? "GREEN.RNT deleted." : "GREEN.RNT and its pictures deleted."))
        << e2e::run_dump(r, true);
  }
}

// Alt-M on a photo page asks, chains to the data service with the page
// letter I, and the launcher brings the appraiser back into the form.
TEST(PhotoPages, AltMOnAPhotoPageOpensThePhotoPlaces) {
  dsvtest::Suite suite = dsvtest::make_suite("photo-altm", dsvtest::sqlite_office());
  testsupport::write_file(suite.root + "/DATA/GREEN.RNT",
                          e2e::plain_paper_report({{8, 0, "SUBJECT AND STREET"}}));
  e2e::RunResult r =
      dsvtest::run_xshell(suite, "{Enter}{F1}I{Alt-M}{snap}{Enter}{snap}{Esc}{snap}{F1}{F3}{Esc}");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
  std::vector<e2e::Snapshot> snaps;
  for (const e2e::Snapshot& s : r.snaps)
    if (s.reason == "snap") snaps.push_back(s);
  ASSERT_EQ(snaps.size(), 3u) << e2e::run_dump(r, true);
  EXPECT_TRUE(snaps[0].contains("Attach Photos with the Data Service? Y"))
      << e2e::run_dump(r, true);
  EXPECT_TRUE(snaps[1].contains("*** DATA SERVICE: PHOTOS OF GREEN.RNT ***"))
      << e2e::run_dump(r, true);
  EXPECT_TRUE(snaps[1].contains("I1  SUBJECT AND STREET"));
  EXPECT_TRUE(snaps[2].contains("SINGLE FAMILY COMPARABLE RENT SCHEDULE"))
      << e2e::run_dump(r, true);
  EXPECT_FALSE(snaps[2].contains("DATA SERVICE"));
}

// SIGNATURE in XSHELL.CFG reaches the print program as every setting of
// the launcher does, and the PDF of a report printed from the form carries
// the picture on the rent schedule.
TEST(PhotoPages, TheSignatureSettingReachesThePdfFromTheLauncher) {
  if (!have("pdfimages")) GTEST_SKIP() << "poppler-utils is not installed";
  dsvtest::Suite suite = dsvtest::make_suite("photo-signature", dsvtest::sqlite_office());
  testsupport::write_file(suite.root + "/DATA/GREEN.RNT", e2e::plain_paper_report());
  const std::string cfg_path = suite.root + "/XSHELL.CFG";
  std::string cfg = testsupport::read_file(cfg_path);
  const size_t at = cfg.find("\nSIGNATURE =");
  ASSERT_NE(at, std::string::npos) << cfg;
  cfg.insert(at + std::string("\nSIGNATURE =").size(), " " + kPhotos + "/SIGNATURE.PNG");
  testsupport::write_file(cfg_path, cfg);
  e2e::RunResult r =
      dsvtest::run_xshell(suite, "{Enter}{Alt-P}{Alt-C}{Alt-A*3}E1{F3}Y{F1}{F3}{Esc}");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
  const std::string pdf = suite.root + "/DATA/GREEN.PDF";
  ASSERT_TRUE(testsupport::file_exists(pdf)) << e2e::run_dump(r, true);
  std::string out;
  ASSERT_EQ(capture("pdfimages -list '" + pdf + "'", out), 0) << out;
  EXPECT_EQ(images_on(out, 1), (std::vector<std::string>{"300 x 80"})) << out;
}

// Del detaches a picture after asking; N (the default) keeps it.
TEST(PhotoPages, DelDetachesAPictureAfterAsking) {
  e2e::Install inst = photo_install("photo-detach");
  e2e::RunResult r =
      e2e::run(inst, "dsv", {"photo", "GREEN", "1", "1", kPhotos + "/ORIENTED.JPG"}, "");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  r = e2e::run(inst, "dsv", {"GREEN", "I"}, "{Del}{snap}{Enter}{Del}Y{snap}{Esc}");
  ASSERT_EQ(r.exit_code, 0) << e2e::run_dump(r, true);
  std::vector<e2e::Snapshot> snaps;
  for (const e2e::Snapshot& s : r.snaps)
    if (s.reason == "snap") snaps.push_back(s);
  ASSERT_EQ(snaps.size(), 2u) << e2e::run_dump(r, true);
  EXPECT_TRUE(snaps[0].contains("Detach GREEN-1-1.JPG from photo page 1 place 1? N"));
  EXPECT_TRUE(snaps[1].contains("The picture of photo page 1 place 1 is detached"))
      << e2e::run_dump(r, true);
  EXPECT_TRUE(snaps[1].contains("Front of the subject      -"));
  EXPECT_FALSE(testsupport::file_exists(picture(inst, "GREEN-1-1.JPG")));
}

}  // namespace
