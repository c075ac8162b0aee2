// Document libraries at their limit: 512 documents of a full comment field.
// Reading the last one, replacing the first (the whole library written
// again) and alphabetizing the lot.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <string>

#include "form/documents/doc_library.h"
#include "platform/dosfs.h"

namespace {

// Builds the file on the first call and hands back the same path afterwards, so the benchmarks
// share one library and a replaced document stays replaced for those that run later.
const char* full_library() {
  static std::string path;
  if (!path.empty()) return path.c_str();
  // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
  // literal.
  char dir_template[] = "/tmp/x1007-bench-XXXXXX";
  const char* dir = ::mkdtemp(dir_template);
  if (dir == nullptr) std::abort();
  // Drive C: has to be mapped before the DOS path below can be opened.
  plat::drives_init((std::string("C=") + dir).c_str(), dir);
  path = "C:\\FULL.RND";
  std::string bytes = "\xff\x01";
  // The count goes in low byte first: 512 is stored as 00 02.
  bytes += static_cast<char>(form::kMaxDocuments & 0xFF);
  bytes += static_cast<char>(form::kMaxDocuments >> 8);
  // Multiplying by 7919 scatters the leading numbers (0, 919, 838, ...) without repeating one, so
  // the documents do not start out in order.
  for (int i = 0; i < form::kMaxDocuments; ++i)
    bytes += form::encode_document({std::to_string((i * 7919) % 1000) + std::string(860, 'x')});
  plat::File f = plat::file_open(path, plat::OpenMode::create);
  if (!f || !plat::file_write(f, bytes.data(), bytes.size())) std::abort();
  return path.c_str();
}

void BM_ReadLastDocument(benchmark::State& state) {
  const char* lib = full_library();
  for (auto _ : state) benchmark::DoNotOptimize(form::read_document(lib, form::kMaxDocuments));
}
BENCHMARK(BM_ReadLastDocument);

void BM_ReplaceFirstDocument(benchmark::State& state) {
  const char* lib = full_library();
  form::Document d{std::string(864, 'y')};
  for (auto _ : state) benchmark::DoNotOptimize(form::write_document(lib, d, 1));
  // Done after the loop, so its cost is not in the timing.
  form::release_library_claims();
}
BENCHMARK(BM_ReplaceFirstDocument);

void BM_AlphabetizeFull(benchmark::State& state) {
  const char* lib = full_library();
  // Read once outside the loop: only the alphabetizing is timed.
  std::vector<form::Document> docs = form::all_documents(form::read_library(lib));
  for (auto _ : state) benchmark::DoNotOptimize(form::alphabetized(docs));
}
BENCHMARK(BM_AlphabetizeFull);

}  // namespace
