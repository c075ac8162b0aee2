// Document and scrap library files: format, reading, writing whole beside the
// old file, rebuilding, the library state and this program's claims.
#include "form/documents/doc_library.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "platform/dosfs.h"
#include "platform/process.h"
#include "platform/safe_write.h"

namespace form {

namespace {

constexpr size_t kHeaderSize = 4;
constexpr size_t kLibraryMaxBytes = 16u << 20;  // far beyond 512 documents of 10 full fields
constexpr size_t kCompareMax = 1000;            // alphabetizing looks this far into a text
constexpr int kStateRow = 24, kStateCol = 50, kStateWidth = 22;

uint16_t word_at(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) |
                               (static_cast<uint8_t>(b[at + 1]) << 8));
}

void put_word(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

std::string empty_library() {
  std::string b(kHeaderSize, '\0');
  put_word(b, 0, kLibraryVersion);
  put_word(b, 2, 0);
  return b;
}

void bad_version_notice() { x1007::show_notice("Error...Bad Document Version Number."); }

// Why a library could not be read or written, in the appraiser's words; the
// drives' own refusals (a link out of the drives) name the file themselves.
std::string failure_words(int dos_error) {
  if (plat::host_errno() == plat::kRefusedName) return plat::error_text();
  switch (dos_error) {
    case plat::kErrDiskFull: return "disk full";
    case plat::kErrWriteProtect: return "the drive is read-only";
    case plat::kErrSharing: return "in use by another program";
    case plat::kErrFileNotFound:
    case plat::kErrPathNotFound: return "its folder is missing";
    case plat::kErrAccessDenied: return "access denied";
    default: break;
  }
  if (plat::host_errno() > 0) return plat::error_text();
  return x1007::format("DOS error %d", dos_error);
}

void write_error_notice(std::string_view library, int dos_error) {
  std::string text = x1007::format("write_doc - %s not saved: %s",
                                   std::string(x1007::file_name_of(library)).c_str(),
                                   failure_words(dos_error).c_str());
  if (plat::host_errno() == plat::kRefusedName)
    text = "write_doc - not saved: " + failure_words(dos_error);
  x1007::show_notice(text.substr(0, 76));
}

// ---- Claims ----

struct OwnClaim {
  std::string key;  // absolute DOS path, upper case
  plat::SharedClaim claim;
};
std::vector<OwnClaim> g_claims;

std::string claim_key(std::string_view library) {
  return x1007::upper(plat::absolute_dos_path(library));
}

OwnClaim* find_claim(std::string_view library) {
  std::string key = claim_key(library);
  for (OwnClaim& c : g_claims)
    if (c.key == key) return &c;
  return nullptr;
}

// Takes this program's claim on an existing library; false when another
// program holds it (or it cannot be opened).
bool take_claim(std::string_view library) {
  OwnClaim c;
  c.key = claim_key(library);
  if (plat::claim_shared_file(library, c.claim) != 1) return false;
  g_claims.push_back(std::move(c));
  return true;
}

void drop_claim(std::string_view library) {
  std::string key = claim_key(library);
  for (size_t i = 0; i < g_claims.size(); ++i) {
    if (g_claims[i].key == key) {
      plat::release_shared_file(g_claims[i].claim);
      g_claims.erase(g_claims.begin() + static_cast<long>(i));
      return;
    }
  }
}

// The one place a library file is replaced whole, through the safe writer:
// at every moment one whole library is on the disk, and this program's claim
// passes to the new file. Returns 0, or the DOS error of the failure.
int replace_library_file(std::string_view library, std::string_view bytes) {
  OwnClaim* own = find_claim(library);
  OwnClaim fresh;
  fresh.key = claim_key(library);
  plat::SafeWriteOptions options;
  options.claim = own != nullptr ? &own->claim : &fresh.claim;
  plat::SafeWriteResult r = plat::write_file_safely(library, bytes, options);
  if (!r.ok) return plat::dos_error() != 0 ? plat::dos_error() : plat::kErrWriteFault;
  if (own == nullptr && fresh.claim.file) g_claims.push_back(std::move(fresh));
  return 0;
}

// A write may go ahead: the library is missing, or this program holds (or
// now takes) its claim.
bool may_write(std::string_view library) { return library_state(library) != LibraryState::in_use; }

// Reads the library file; an image that is not readable when the file is
// missing or cannot be read.
LibraryImage load_library(std::string_view library, int* dos_error = nullptr) {
  std::string bytes;
  if (!plat::read_whole_file(library, bytes, kLibraryMaxBytes)) {
    if (dos_error != nullptr) *dos_error = plat::dos_error();
    return LibraryImage{};
  }
  if (dos_error != nullptr) *dos_error = 0;
  return parse_library(std::move(bytes));
}

// The text an alphabetized document is ordered by: its bytes from the first
// one that is not 0x00, up to the next NUL, at most 1000 bytes, upper-cased.
std::string sort_text(const Document& doc) {
  std::string enc = encode_document(doc);
  size_t at = enc.find_first_not_of('\0');
  if (at == std::string::npos) return {};
  size_t end = enc.find('\0', at);
  if (end == std::string::npos) end = enc.size();
  std::string t = enc.substr(at, std::min(end - at, kCompareMax));
  for (char& c : t) c = x1007::to_upper(c);
  return t;
}

}  // namespace

bool is_deleted(const Document& doc) {
  return std::all_of(doc.begin(), doc.end(), [](const std::string& s) { return s.empty(); });
}

// ---- Names ----

std::string library_path(std::string_view identifier) {
  return x1007::build_path(x1007::setting::DOCPATH,
                           std::string(identifier) + "." + x1007::derived_extension('D'));
}

std::string scrap_library_path() { return library_path("SCRAP"); }

// ---- The file image ----

LibraryImage parse_library(std::string bytes) {
  LibraryImage img;
  img.bytes = std::move(bytes);
  if (img.bytes.size() < kHeaderSize) return img;
  img.readable = true;
  img.version = word_at(img.bytes, 0);
  img.count = static_cast<int16_t>(word_at(img.bytes, 2));
  img.bad = img.version != kLibraryVersion || img.count < 0 || img.count > kMaxDocuments;
  return img;
}

size_t document_offset(std::string_view bytes, int index) {
  size_t at = kHeaderSize;
  for (int i = 0; i < index; ++i) {
    size_t end = bytes.find(kDocEnd, at);
    if (end == std::string_view::npos) return std::string_view::npos;
    at = end + 1;
  }
  return at <= bytes.size() ? at : std::string_view::npos;
}

Document parse_document(std::string_view bytes, size_t at) {
  Document doc;
  if (at >= bytes.size()) return doc;
  size_t end = bytes.find(kDocEnd, at);
  if (end == std::string_view::npos) end = bytes.size();  // the file ends the document
  while (at < end && static_cast<int>(doc.size()) < kMaxDocStrings) {
    size_t nul = bytes.find('\0', at);
    if (nul == std::string_view::npos || nul > end) nul = end;
    doc.emplace_back(bytes.substr(at, nul - at));
    at = nul + 1;
  }
  return doc;
}

std::string encode_document(const Document& doc) {
  std::string out;
  int n = 0;
  for (const std::string& s : doc) {
    if (n++ == kMaxDocStrings) break;
    std::string t = s.substr(0, s.find('\0'));
    // A 0x1A inside a text would end the document for every later reader.
    std::replace(t.begin(), t.end(), kDocEnd, ' ');
    out += t;
    out += '\0';
  }
  out += kDocEnd;
  return out;
}

std::string library_bytes(const std::vector<Document>& docs) {
  std::string out = empty_library();
  for (const Document& d : docs) out += encode_document(d);
  put_word(out, 2, static_cast<uint16_t>(docs.size()));
  return out;
}

std::vector<Document> all_documents(const LibraryImage& image) {
  std::vector<Document> docs;
  if (!image.readable || image.bad) return docs;
  size_t at = kHeaderSize;
  for (int i = 0; i < image.count && at < image.bytes.size(); ++i) {
    docs.push_back(parse_document(image.bytes, at));
    size_t end = image.bytes.find(kDocEnd, at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return docs;
}

LibraryImage read_library(std::string_view library, int* dos_error) {
  return load_library(library, dos_error);
}

// ---- Reading and writing ----

std::optional<Document> read_document(std::string_view library, int number) {
  LibraryImage img = load_library(library);
  if (!img.readable) return std::nullopt;
  if (img.version != kLibraryVersion) {
    bad_version_notice();
    return std::nullopt;
  }
  if (img.bad || number < 1 || number > img.count) return std::nullopt;
  size_t at = document_offset(img.bytes, number - 1);
  if (at == std::string::npos || at >= img.bytes.size()) return std::nullopt;
  return parse_document(img.bytes, at);
}

int write_document(std::string_view library, const Document& doc, int number) {
  // Claimed before it is read: what is read is what the write replaces.
  if (!may_write(library)) return -1;
  int err = 0;
  LibraryImage img = load_library(library, &err);
  if (err == plat::kErrFileNotFound) {
    img = parse_library(empty_library());  // a new library
  } else if (err != 0) {
    // A missing folder, a drive that cannot be read: the appraiser is told
    // and the work stays as it is.
    write_error_notice(library, err);
    return -2;
  } else if (!img.readable || img.version != kLibraryVersion) {
    bad_version_notice();
    return -1;
  } else if (img.bad) {
    return -1;
  }

  const bool replace = number >= 1 && number <= img.count;
  if (!replace && img.count >= kMaxDocuments) return -1;
  const int index = replace ? number - 1 : img.count;
  size_t at = document_offset(img.bytes, index);
  if (at == std::string::npos) return -1;  // the file ends before its count: damaged
  std::string out = img.bytes.substr(0, at) + encode_document(doc);
  if (replace) {
    size_t end = img.bytes.find(kDocEnd, at);
    if (end != std::string::npos) out += img.bytes.substr(end + 1);
  } else {
    put_word(out, 2, static_cast<uint16_t>(img.count + 1));
  }
  if (int failed = replace_library_file(library, out); failed != 0) {
    write_error_notice(library, failed);
    return -2;
  }
  return index;
}

int document_count(std::string_view library) {
  LibraryImage img = load_library(library);
  return img.readable && !img.bad ? img.count : 0;
}

int rewrite_library(std::string_view library, const std::vector<Document>& docs) {
  if (!may_write(library)) return -1;
  std::vector<Document> kept;
  for (const Document& d : docs)
    if (!is_deleted(d) && static_cast<int>(kept.size()) < kMaxDocuments) kept.push_back(d);
  const int n = static_cast<int>(kept.size());
  const std::string out = library_bytes(kept);
  if (n == 0) {
    // Nothing left: the library goes (a missing library has no documents).
    drop_claim(library);
    return plat::file_delete(library) || !plat::file_exists(library) ? 0 : -2;
  }
  if (replace_library_file(library, out) != 0) return -2;
  return n;
}

Rebuild rebuild_library(std::string_view library, bool alphabetical, void (*progress)(int, int)) {
  if (plat::file_exists(library) && !may_write(library)) return Rebuild{0, kRebuildInUse};
  int err = 0;
  LibraryImage img = load_library(library, &err);
  if (err != 0) return Rebuild{0, kRebuildUnreadable};
  if (!img.readable) return Rebuild{0, kRebuildHeader};
  if (img.bad) return Rebuild{0, kRebuildVersion};
  std::vector<Document> docs = all_documents(img);
  const int all = static_cast<int>(docs.size());
  if (progress != nullptr) progress(all / 3, all);
  if (alphabetical) docs = alphabetized(docs);
  if (progress != nullptr) progress(2 * all / 3, all);
  int n = rewrite_library(library, docs);
  if (n == -1) return Rebuild{0, kRebuildInUse};
  if (n < 0) return Rebuild{0, kRebuildWrite};
  if (progress != nullptr) progress(n, n);
  return Rebuild{n, 0};
}

std::vector<Document> alphabetized(const std::vector<Document>& docs) {
  struct Entry {
    std::string text;
    const Document* doc;
  };
  std::vector<Entry> entries;
  for (const Document& d : docs)
    if (!is_deleted(d)) entries.push_back(Entry{sort_text(d), &d});
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::lexicographical_compare(
        a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
        [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
  });
  std::vector<Document> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(*e.doc);
  return out;
}

// ---- Library state and claims ----

LibraryState library_state(std::string_view library) {
  const bool exists = plat::file_exists(library);
  if (!exists) {
    // A library its first write creates: the name is claimed, so that two
    // programs never both create it and one's documents vanish under the
    // other's. A name that cannot be claimed here (a read-only folder) is
    // left to the write, which tells why it fails.
    OwnClaim* own = find_claim(library);
    if (own != nullptr && plat::holds_name(own->claim)) return LibraryState::none;
    drop_claim(library);
    OwnClaim c;
    c.key = claim_key(library);
    if (plat::claim_file_or_name(library, c.claim) != 1)
      return plat::dos_error() == plat::kErrSharing ? LibraryState::in_use : LibraryState::none;
    const bool written_meanwhile = static_cast<bool>(c.claim.file);
    g_claims.push_back(std::move(c));
    return written_meanwhile ? LibraryState::available : LibraryState::none;
  }
  if (find_claim(library) != nullptr) return LibraryState::available;
  return take_claim(library) ? LibraryState::available : LibraryState::in_use;
}

bool show_library_state(std::string_view library, bool scraps) {
  static constexpr const char* kDocTexts[] = {"Documents available   ", "Documents in use      ",
                                              "No documents available"};
  static constexpr const char* kScrapTexts[] = {"Scraps available      ", "Scraps in use         ",
                                                "No scraps available   "};
  LibraryState st = library_state(library);
  const char* const* texts = scraps ? kScrapTexts : kDocTexts;
  x1007::put_text(kStateRow, kStateCol, texts[static_cast<int>(st)], x1007::cls::underscore);
  return st != LibraryState::in_use;
}

void clear_library_state() {
  x1007::put_text(kStateRow, kStateCol, std::string(kStateWidth, ' '), x1007::cls::blank);
}

void release_library_claims() {
  for (OwnClaim& c : g_claims) plat::release_shared_file(c.claim);
  g_claims.clear();
}

int library_claims_held() { return static_cast<int>(g_claims.size()); }

int run_document_printer(std::string_view file, std::string& reason) {
  std::string program = x1007::build_path(x1007::setting::PRINTPATH, "doc_prnt.com");
  std::string said;
  int rc = plat::run_program_collecting(program, file, said);
  reason.clear();
  if (rc == 0) return rc;
  // The first line that says something, without the program's own name.
  std::string_view rest = said;
  while (!rest.empty() && reason.empty()) {
    size_t nl = rest.find('\n');
    reason = std::string(x1007::trim(rest.substr(0, nl)));
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
  }
  constexpr std::string_view kOwnName = "doc_prnt: ";
  if (reason.compare(0, kOwnName.size(), kOwnName) == 0) reason.erase(0, kOwnName.size());
  return rc;
}

}  // namespace form
