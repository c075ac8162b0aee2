// The photo places of a report and the pictures attached to them.
#include "dsv/photos/photos.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "common/photo_names.h"
#include "common/pictures/jpeg_codec.h"
#include "common/pictures/photo_store.h"
#include "common/setting_lines.h"
#include "common/text.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"

namespace dsv {

namespace {

// Nothing here keeps a list of attachments: a place has a picture when a file exists under the
// name made from report, page and place, so attaching writes that file and detaching deletes it.
// Titles and captions come from the form tables in memory, so the report has to be loaded before
// its places are listed. The pictures to pick from are gathered from PIMPATH and from one host
// folder remembered in a settings file. Failures to attach, detach or write the settings come back
// as a sentence for the screen.
std::string field(int table, int f) {
  return std::string(x1007::trim(x1007::field_text(table, f)));
}

// Kilobytes are rounded up, so a file of 1 byte reads "1 KB" and not "0 KB"; from 1 MB on there is
// one decimal, as 1572864 bytes give "1.5 MB".
std::string size_text(long long bytes) {
  if (bytes >= (1ll << 20)) return x1007::format("%.1f MB", double(bytes) / (1 << 20));
  return x1007::format("%lld KB", (bytes + 1023) / 1024);
}

// Goes by the letters after the last dot alone, so "a.b.png" passes; what the file really holds is
// tested in attach_photo.
bool picture_name(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string ext = x1007::upper(name.substr(dot + 1));
  return ext == "JPG" || ext == "JPEG" || ext == "PNG";
}

// A host file read whole, up to the limit; false with the reason.
bool read_host_file(const std::string& host, std::string& out, std::string& why) {
  std::error_code ec;
  const std::filesystem::path p(host);
  // With an error code the test is false for a missing file as well as for a folder, so both get
  // this message and nothing is thrown.
  if (!std::filesystem::is_regular_file(p, ec)) {
    why = host + " is not a file that can be read";
    return false;
  }
  const auto size = std::filesystem::file_size(p, ec);
  if (ec) {
    why = "cannot read " + host;
    return false;
  }
  // Tested before the buffer is sized, so that an oversized file never takes up memory; exactly
  // 256 MB still passes.
  if (static_cast<long long>(size) > kMaxPictureFile) {
    why = x1007::format("%s is too big for a picture (%s; at most %s)", host.c_str(),
                        size_text(static_cast<long long>(size)).c_str(),
                        size_text(kMaxPictureFile).c_str());
    return false;
  }
  std::ifstream in(host, std::ios::binary);
  out.resize(size);
  // The read has to deliver every byte counted above: a file that shrank in the meantime fails
  // here instead of leaving zeros at the end.
  if (!in || !in.read(out.data(), static_cast<std::streamsize>(size))) {
    why = "cannot read " + host;
    return false;
  }
  return true;
}

void tell(const AttachProgress* p, const std::string& what) {
  if (p != nullptr && p->step != nullptr) p->step(p->context, what);
}

// "SMITH-1-2.JPG": a picture a report keeps, not one to pick.
bool stored_picture(const std::string& name) {
  // Positions are counted from the end because the report's name varies in length: in
  // "SMITH-1-2.JPG", 13 long, the dashes are at 5 and 7 and the digits at 6 and 8. More than 8
  // characters means at least one stands before the first dash.
  const std::string n = x1007::upper(name);
  const size_t len = n.size();
  return len > 8 && n.ends_with(".JPG") && n[len - 8] == '-' && n[len - 6] == '-' &&
         n[len - 7] >= '1' && n[len - 7] <= '3' && n[len - 5] >= '1' && n[len - 5] <= '3';
}

// The pictures of a host folder by name (long names and any case, as a
// phone or a camera writes them).
std::vector<PictureFile> folder_pictures(const std::string& host_dir, const std::string& where,
                                         bool leave_out_stored) {
  std::vector<PictureFile> out;
  if (host_dir.empty()) return out;
  // An error in walking the folder ends the loop, and the pictures found so far are still
  // returned.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(host_dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    // Kept apart from the loop's own error code, so that one unreadable entry is skipped, or
    // listed with size 0, without ending the walk.
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    const std::string name = it->path().filename().string();
    if (!picture_name(name) || (leave_out_stored && stored_picture(name))) continue;
    const auto size = it->file_size(fec);
    out.push_back({name, it->path().string(), where, fec ? 0 : static_cast<long long>(size)});
  }
  // By name, whatever the case of its letters.
  std::sort(out.begin(), out.end(), [](const PictureFile& a, const PictureFile& b) {
    return x1007::upper(a.shown) < x1007::upper(b.shown);
  });
  return out;
}

// Without a launcher block there is no COMPATH to ask for, and the file is looked for in the
// current directory.
std::string settings_path() {
  return x1007::have_block() ? x1007::build_path(x1007::setting::COMPATH, "DSV.CFG") : "DSV.CFG";
}

}  // namespace

std::vector<PhotoPlace> photo_places(const std::string& report_name) {
  std::vector<PhotoPlace> out;
  for (int page = 1; page <= x1007::kPhotoPages; ++page) {
    const int table = x1007::photo_page_table(page);
    for (int place = 1; place <= x1007::kPhotoPlaces; ++place) {
      PhotoPlace p;
      p.page = page;
      p.place = place;
      p.title = field(table, 0);
      p.caption = field(table, x1007::photo_caption_field(place));
      const std::string path = x1007::photo_file_path(report_name, page, place);
      if (!path.empty() && plat::file_exists(path)) {
        p.file = x1007::photo_file_name(report_name, page, place);
        p.path = path;
        // Path and size are set before the picture is read, so a file whose dimensions cannot be
        // found still shows as attached, with width and height 0.
        p.bytes = plat::file_size(path);
        std::string bytes, error;
        if (plat::read_whole_file(path, bytes, 16u << 20))
          if (!pic::jpeg_size(bytes, p.width, p.height, error)) p.width = p.height = 0;
      }
      out.push_back(p);
    }
  }
  return out;
}

// Nothing is written until the place exists, the file has been read whole and its bytes are a
// known kind of picture.
AttachResult attach_photo(const std::string& report_name, int page, int place,
                          const std::string& host_path, const AttachProgress* progress) {
  AttachResult r;
  const std::string target = x1007::photo_file_path(report_name, page, place);
  if (target.empty()) {
    r.message = "There is no photo page " + std::to_string(page) + " place " +
                std::to_string(place) + " (pages and places are 1 to 3)";
    return r;
  }
  const std::string shown(x1007::file_name_of(host_path));
  std::error_code ec;
  // This size only serves the progress text; a failure is passed over here because read_host_file
  // finds it again and gives the reason.
  const auto size = std::filesystem::file_size(host_path, ec);
  tell(progress, "Reading " + shown +
                     (ec ? "" : " (" + size_text(static_cast<long long>(size)) + ")") + "...");
  std::string bytes, why;
  if (!read_host_file(host_path, bytes, why)) {
    r.message = "The picture cannot be attached: " + why + ".";
    return r;
  }
  // The bytes decide, not the name: a PNG picture named .JPG is accepted.
  if (pic::kind_of(bytes) == pic::Kind::unknown) {
    r.message = shown + " cannot be attached: it is not a JPEG or PNG picture.";
    return r;
  }
  const std::string folder = x1007::build_path(x1007::setting::PIMPATH, "");
  // Made only now, so that a refused file does not leave a new, empty folder behind.
  if (!folder.empty() && !plat::directory_exists(folder)) plat::make_directory(folder);
  tell(progress, "Fitting " + shown + " to a 4 x 6 inch print and storing it...");
  const pic::Attached a = pic::attach_picture(bytes, target);
  if (!a.ok) {
    r.message = a.message;
    // Puts the file's name into the general wording: "The picture cannot be attached: reason"
    // becomes "IMG_2041.JPG cannot be attached: reason". Messages that begin otherwise pass
    // unchanged.
    const std::string generic = "The picture cannot be attached";
    if (r.message.starts_with(generic))
      r.message.replace(0, generic.size(), shown + " cannot be attached");
    return r;
  }
  r.ok = true;
  r.message =
      x1007::format("%s attached to photo page %d place %d as %s (%d x %d, %s)", shown.c_str(),
                    page, place, x1007::photo_file_name(report_name, page, place).c_str(), a.width,
                    a.height, size_text(static_cast<long long>(a.stored_bytes)).c_str());
  return r;
}

// A place without a picture, or one that does not exist, counts as success, so detaching twice
// does no harm; only a failed delete returns false.
bool detach_photo(const std::string& report_name, int page, int place, std::string& message) {
  const std::string path = x1007::photo_file_path(report_name, page, place);
  if (path.empty() || !plat::file_exists(path)) {
    message = "No picture is attached there";
    return true;
  }
  if (!plat::file_delete(path)) {
    message = "Cannot delete " + path + ": " + plat::error_text();
    return false;
  }
  message = x1007::format("The picture of photo page %d place %d is detached", page, place);
  return true;
}

std::vector<PictureFile> picture_files(const std::string& own_folder) {
  const std::string pim = x1007::build_path(x1007::setting::PIMPATH, "");
  // The folder's host path: that of a name in it, without the name.
  std::string pim_host = plat::resolve_path(pim + "X").host;
  // Takes the "X" off again, so "/data/PIM/X" leaves "/data/PIM/". An empty host path stays empty,
  // and folder_pictures then returns no files.
  pim_host = pim_host.substr(0, pim_host.empty() ? 0 : pim_host.size() - 1);
  std::vector<PictureFile> out = folder_pictures(pim_host, "PIMPATH", true);
  if (!own_folder.empty()) {
    // Sorted by itself and put after those of PIMPATH, so the whole list is not in one order.
    // Names shaped like stored pictures are kept here.
    const std::vector<PictureFile> own = folder_pictures(own_folder, own_folder, false);
    out.insert(out.end(), own.begin(), own.end());
  }
  return out;
}

// The first PHOTOFOLDER line counts; a file that cannot be read and one without that line both
// give an empty folder.
std::string own_pictures_folder() {
  std::string text;
  if (!plat::read_whole_file(settings_path(), text, 1u << 16)) return {};
  x1007::SettingLines lines{text};
  std::string_view line, name, value;
  while (x1007::next_setting_line(lines, line))
    if (x1007::split_setting(line, name, value) && x1007::upper(name) == "PHOTOFOLDER")
      return std::string(value);
  return {};
}

// The whole file is written anew each time, so a further setting would have to be written here too
// or it would be lost. An empty folder is also written, replacing the earlier one.
bool keep_own_pictures_folder(const std::string& folder, std::string& message) {
  std::string text =
      "# The data service's settings.\n"
      "# A folder of this computer the photo pages' pictures are picked from\n"
      "# besides PIMPATH, such as where a phone's pictures land.\n"
      "PHOTOFOLDER = " +
      folder + "\n";
  if (!plat::write_file_safely(settings_path(), text).ok) {
    message = "Cannot write " + settings_path() + ": " + plat::error_text();
    return false;
  }
  message = folder.empty() ? "Pictures are picked from PIMPATH alone"
                           : "Pictures are picked from PIMPATH and " + folder;
  return true;
}

}  // namespace dsv
