// Damaged document libraries: reading, counting, rebuilding and writing any
// bytes must neither crash nor leave a library that reads differently from
// what was written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "common/keyboard.h"
#include "form/documents/doc_library.h"
#include "platform/dosfs.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The file the bytes are written to, on drive C:.
const std::string& host_file() {
  static const std::string path = fuzz::drive_c() + "/FUZZ.RND";
  return path;
}

void write_host(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(host_file().c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// Any notice the library shows gets its key.
void keys_for_notices() {
  x1007::clear_keys();
  for (int i = 0; i < 8; ++i) x1007::push_key('\r');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the number written and whether the file gets the
  // right version word (most damage lies behind a sound header).
  const int number = data[0] % 4;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 0x80) != 0 && bytes.size() >= 2) {
    bytes[0] = '\xff';
    bytes[1] = '\x01';
  }
  write_host(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const char* lib = "C:\\FUZZ.RND";
  keys_for_notices();
  form::LibraryImage img = form::parse_library(bytes);
  std::vector<form::Document> docs = form::all_documents(img);
  if (static_cast<int>(docs.size()) > form::kMaxDocuments) std::abort();
  for (const form::Document& d : docs)
    if (static_cast<int>(d.size()) > form::kMaxDocStrings) std::abort();
  int count = form::document_count(lib);
  for (int n = 0; n <= count + 1 && n < 20; ++n) (void)form::read_document(lib, n);
  (void)form::alphabetized(docs);

  // A write either is refused and leaves the bytes alone, or the document
  // reads back as written.
  const form::Document doc{"fuzz text", std::string("\x1a\x00x", 3)};
  int at = form::write_document(lib, doc, number);
  std::string now;
  plat::read_whole_file(lib, now);
  if (at < 0 && now != bytes) std::abort();
  if (at >= 0) {
    keys_for_notices();
    std::optional<form::Document> back = form::read_document(lib, at + 1);
    if (!back || *back != form::Document({"fuzz text", " "})) std::abort();
  }
  form::release_library_claims();
  x1007::clear_keys();
  return 0;
}
