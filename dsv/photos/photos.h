// The nine photo places of a report (three photo pages, three places each)
// and the pictures attached to them: what each place shows, attaching a
// picture from a file of this computer, detaching, and the files the
// appraiser picks from (the pictures folder PIMPATH and a folder of their
// own, such as where a phone's pictures land).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dsv {

struct PhotoPlace {
  int page = 0, place = 0;  // 1..3 each
  std::string title;        // the photo page's title
  std::string caption;      // the first line of the place's caption
  std::string file;         // SMITH-1-2.JPG, empty when nothing is attached
  std::string path;         // its DOS path in PIMPATH
  long long bytes = 0;
  int width = 0, height = 0;  // 0 when the stored file cannot be read
};

// The places of the report in memory (report_name as SMITH.RNT), page by
// page.
std::vector<PhotoPlace> photo_places(const std::string& report_name);

// The largest picture file read at all: a camera's picture is far smaller.
constexpr long long kMaxPictureFile = 256ll << 20;

struct AttachProgress {
  void* context = nullptr;
  // Told before each step: "Reading IMG_2041.JPG (48.2 MB)..."
  void (*step)(void* context, const std::string& what) = nullptr;
};
// Reads the picture at host_path and stores it for the place. ok false:
// message says why and nothing was attached (an earlier picture of the
// place stays as it was).
struct AttachResult {
  bool ok = false;
  std::string message;
};
AttachResult attach_photo(const std::string& report_name, int page, int place,
                          const std::string& host_path, const AttachProgress* progress = nullptr);
// Deletes the place's picture; true when none is left.
bool detach_photo(const std::string& report_name, int page, int place, std::string& message);

// A picture the appraiser may pick.
struct PictureFile {
  std::string shown;  // the name as listed
  std::string host;   // where it is
  std::string where;  // "PIMPATH" or the own folder as named
  long long bytes = 0;
};
// The JPEG and PNG files of PIMPATH (the stored pictures of the reports
// left out) and of the own folder, each by name.
std::vector<PictureFile> picture_files(const std::string& own_folder);

// The own pictures folder, kept in the data service's settings file
// (DSV.CFG in the comparables folder, the line "PHOTOFOLDER = path").
std::string own_pictures_folder();
bool keep_own_pictures_folder(const std::string& folder, std::string& message);

}  // namespace dsv
