// Document libraries: the file operations as one table, the bad libraries
// that are never written to, every writer under failing host calls, and the
// claims that tell a library in use by another program.
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "../../support/test_support.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "form/documents/doc_library.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "tests/support/fault_loop.h"
#include "tests/support/setting_text.h"

namespace {

using form::Document;

// Builds the four bytes that open a library file: the version, then the count, each a 16-bit
// number with its low byte first. header(511, 3) gives FF 01 03 00, and a count of -1 gives FF FF,
// so negative counts can be planted too.
std::string header(int version, int count) {
  std::string h(4, '\0');
  h[0] = char(version & 0xFF);
  h[1] = char((version >> 8) & 0xFF);
  h[2] = char(count & 0xFF);
  h[3] = char((count >> 8) & 0xFF);
  return h;
}

std::string doc_bytes(const Document& d) { return form::encode_document(d); }

// A library file image of the documents.
std::string library_of(const std::vector<Document>& docs) {
  // The count is taken from the vector, so this image is always consistent; tests that need a
  // count that disagrees with the documents put header() and doc_bytes() together themselves.
  std::string b = header(form::kLibraryVersion, static_cast<int>(docs.size()));
  for (const Document& d : docs) b += doc_bytes(d);
  return b;
}

// Gives each test a temporary folder as drive C and one library known by two names: lib goes
// through the program's own path handling, host goes straight to the disk, so bytes can be planted
// and inspected without the write functions.
class DocLibrary : public ::testing::Test {
 protected:
  std::string root;
  std::string lib;   // DOS path of the test library
  std::string host;  // its host path
  // The settings must be in place before library_path is called, since the path is built from
  // them. AFailedWriteIsANoticeThatSaysWhy also calls this by hand to start each case on a new
  // drive.
  void SetUp() override {
    root = testsupport::make_temp_dir("doclib");
    ::mkdir((root + "/DOCS").c_str(), 0755);
    plat::drives_init(("C=" + root).c_str(), root.c_str());
    // Drive and folder are separate texts in one setting: "C:" with its ending zero fills three
    // bytes, and the folder starts right after them.
    testsupport::put_setting_text(x1007::setting::DOCPATH, "C:", 3);
    testsupport::put_setting_text(x1007::setting::DOCPATH + 3, "\\DOCS\\", 64);
    testsupport::put_setting_text(x1007::setting::RPTEXT, "RNT", 4);
    lib = form::library_path("E-1-1");
    host = root + "/DOCS/E-1-1.RND";
    x1007::clear_keys();
  }
  // Host operations, claims and waiting keys belong to the whole process, so they are put back
  // here even when a test stops early on a failed ASSERT; otherwise a replaced write would reach
  // the next test.
  void TearDown() override {
    plat::host_ops() = plat::default_host_ops();
    form::release_library_claims();
    x1007::clear_keys();
  }
  std::string file() { return testsupport::read_file(host); }
  // The names in the library folder: no temporary file may stay behind.
  std::vector<std::string> folder() {
    std::vector<std::string> names;
    if (DIR* d = ::opendir((root + "/DOCS").c_str())) {
      while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
      ::closedir(d);
    }
    // readdir promises no order, so the names are sorted before they are compared with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Parses the bytes on disk rather than asking by path. Deleted documents are included, so they
  // count in the comparisons.
  std::vector<Document> docs() { return form::all_documents(form::parse_library(file())); }
};

// The extension follows RPTEXT: SetUp stores "RNT", and the libraries end in ".RND".
TEST_F(DocLibrary, NamesFollowTheReportExtension) {
  EXPECT_EQ(form::library_path("E-1-1"), "C:\\DOCS\\E-1-1.RND");
  EXPECT_EQ(form::library_path("1"), "C:\\DOCS\\1.RND");
  EXPECT_EQ(form::scrap_library_path(), "C:\\DOCS\\SCRAP.RND");
}

// Each case writes one document to a fresh library, then checks the result through the parsed
// file, the raw bytes, the count and single reads, so that a writer and a reader sharing the same
// mistake are still caught by the byte comparison.
TEST_F(DocLibrary, FileOperations) {
  const Document one{"first text"};
  const Document two{"second", "group part"};
  const Document three{"third"};
  std::vector<std::string> eleven;
  // Makes s0 to s10, one string more than a document keeps; the case expects s0 to s9 back.
  for (int i = 0; i < 11; ++i) eleven.push_back("s" + std::to_string(i));
  // clang-format off
  struct Case {
    const char* what;
    std::vector<Document> before;  // empty: no file
    // The 0x1A case splits its literal into two pieces because "\x1ab" would be read as one longer
    // hex escape that swallows the b.
    Document write;
    // Counts from 1. Both 0 and a number beyond the last document append: 7 on a library of one
    // document adds a second.
    int number;
    // The index written, counting from 0, so replacing number 2 returns 1 and appending to one
    // document also returns 1.
    int result;
    std::vector<Document> after;
  } cases[] = {
      {"append to a missing library creates it", {}, one, 0, 0, {one}},
      {"append beyond the count", {one}, two, 7, 1, {one, two}},
      {"replace with a shorter document", {one, two, three}, Document{"x"}, 2, 1,
       {one, Document{"x"}, three}},
      {"replace with a longer document", {one, two, three}, Document{"a much longer text", "b", "c"}, 1, 0,
       {Document{"a much longer text", "b", "c"}, two, three}},
      {"replace the last document", {one, two}, one, 2, 1, {one, one}},
      {"eleven strings: ten are written", {}, eleven, 0, 0,
       {Document(eleven.begin(), eleven.begin() + 10)}},
      {"0x1A inside a string is a blank", {one}, Document{"a\x1a" "b"}, 0, 1, {one, Document{"a b"}}},
      {"the delete key's four empty strings", {one, two}, Document{"", "", "", ""}, 1, 0,
       {Document{"", "", "", ""}, two}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(host.c_str());
    // An empty list leaves the file missing instead of writing a library with count 0, which is
    // what the creating case needs.
    if (!c.before.empty()) testsupport::write_file(host, library_of(c.before));
    // Must be taken before the write, as the size check further down compares against it.
    long long size_before = c.before.empty() ? 0 : static_cast<long long>(file().size());
    EXPECT_EQ(form::write_document(lib, c.write, c.number), c.result);
    EXPECT_EQ(docs(), c.after);
    EXPECT_EQ(form::document_count(lib), static_cast<int>(c.after.size()));
    // Byte for byte, so leftovers of a longer old document or a stale count in the header would
    // show.
    EXPECT_EQ(file(), library_of(c.after));
    // Only numbers from 1 to the old count are replaces; for an append there is no old document to
    // subtract.
    if (c.number >= 1 && c.number <= static_cast<int>(c.before.size())) {
      // A replace changes the size by exactly the difference of the documents.
      long long diff = static_cast<long long>(doc_bytes(c.write).size()) -
                       static_cast<long long>(doc_bytes(c.before[c.number - 1]).size());
      EXPECT_EQ(static_cast<long long>(file().size()), size_before + diff);
    }
    for (size_t i = 0; i < c.after.size(); ++i)
      EXPECT_EQ(form::read_document(lib, int(i) + 1), c.after[i]);
    // One past the last document gives no value, not an empty document.
    EXPECT_FALSE(form::read_document(lib, int(c.after.size()) + 1).has_value());
    EXPECT_EQ(folder(), std::vector<std::string>{"E-1-1.RND"});
  }
}

// A refused write returns -1 and leaves every byte as it was, whether the call was an append or a
// replace.
TEST_F(DocLibrary, FullAndBadLibrariesAreNeverWritten) {
  // Fills the library to its limit with d0 to d511, so the next append would be the 513th.
  std::string full = header(form::kLibraryVersion, form::kMaxDocuments);
  for (int i = 0; i < form::kMaxDocuments; ++i)
    full += doc_bytes(Document{"d" + std::to_string(i)});
  struct Case {
    const char* what;
    std::string bytes;
    int number;
    // True for a wrong version and for a header too short to hold one; bad counts are refused
    // without a message.
    bool notice;  // the version message waits for a key
  } cases[] = {
      {"the 513th document", full, 0, false},
      {"a bad first word", header(0x0100, 1) + doc_bytes(Document{"x"}), 0, true},
      {"a bad first word, replace", header(0x0100, 1) + doc_bytes(Document{"x"}), 1, true},
      {"a count below 0", header(form::kLibraryVersion, -1) + doc_bytes(Document{"x"}), 0, false},
      {"a count above 512", header(form::kLibraryVersion, 513) + doc_bytes(Document{"x"}), 0,
       false},
      {"a header cut short", std::string("\xff\x01\x01", 3), 0, true},
      {"fewer documents than the count",
       header(form::kLibraryVersion, 3) + doc_bytes(Document{"x"}), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::write_file(host, c.bytes);
    x1007::clear_keys();
    // Exactly one key is waiting. A notice takes it and leaves a depth of 0; a silent refusal
    // leaves it there, depth 1. The clearing before it keeps the keys of earlier cases out of this
    // count.
    x1007::push_key('\r');
    EXPECT_EQ(form::write_document(lib, Document{"new"}, c.number), -1);
    EXPECT_EQ(x1007::key_stack_depth(), c.notice ? 0 : 1);
    EXPECT_EQ(file(), c.bytes);
  }
  // The full library still reads; a bad one reads as none.
  testsupport::write_file(host, full);
  // Document numbers start at 1 while the texts start at d0, so number 512 is "d511".
  EXPECT_EQ(form::read_document(lib, 512), Document{"d511"});
  EXPECT_EQ(form::document_count(lib), 512);
  // A count of 600 is above the limit, so the whole library reads as empty although one sound
  // document follows the header.
  testsupport::write_file(host, header(form::kLibraryVersion, 600) + doc_bytes(Document{"x"}));
  EXPECT_FALSE(form::read_document(lib, 1).has_value());
  EXPECT_EQ(form::document_count(lib), 0);
}

// Reading is more forgiving than writing: a file that ends early still yields what can be
// collected. The raw bytes show the layout, with a zero after each string and 0x1A after each
// document.
TEST_F(DocLibrary, DamagedFilesRead) {
  // clang-format off
  struct Case {
    const char* what;
    // An explicit length is given where the bytes hold a zero, since a plain literal would stop
    // there. No bytes at all means no file.
    std::string bytes;
    int number;
    // nullopt means there is no such document; an empty Document means it exists but is deleted.
    // With a count of 3 and one document stored, number 2 runs off the end while skipping and
    // gives nullopt.
    std::optional<Document> expected;
  } cases[] = {
      {"end of file while skipping", header(511, 3) + doc_bytes(Document{"a"}), 2, std::nullopt},
      {"end of file while collecting ends the document", header(511, 1) + std::string("ab\0cd", 5), 1,
       Document{"ab", "cd"}},
      {"a document without strings is deleted", header(511, 2) + "\x1a" + doc_bytes(Document{"b"}), 1,
       Document{}},
      {"number 0", header(511, 1) + doc_bytes(Document{"a"}), 0, std::nullopt},
      {"missing file", "", 1, std::nullopt},
      {"a short header", std::string("\xff", 1), 1, std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(host.c_str());
    if (!c.bytes.empty()) testsupport::write_file(host, c.bytes);
    EXPECT_EQ(form::read_document(lib, c.number), c.expected);
  }
  // A document counts as deleted when it has no strings or only empty ones; a single string with
  // text keeps it.
  EXPECT_TRUE(form::is_deleted(Document{}));
  EXPECT_TRUE(form::is_deleted(Document{"", ""}));
  EXPECT_FALSE(form::is_deleted(Document{"", "x"}));
}

// The notice on the bottom row, as it stands when its key is asked for.
std::string g_notice;
// Copies columns 0 to 75 of row 24 and cuts the trailing blanks, so the text can be compared with
// the plain message.
void keep_notice() {
  g_notice.clear();
  for (int c = 0; c < 76; ++c) g_notice += static_cast<char>(plat::cell_at(24, c)->ch);
  while (!g_notice.empty() && g_notice.back() == ' ') g_notice.pop_back();
}

// A library that cannot be read or written is a notice saying why, and the
// program goes on.
TEST_F(DocLibrary, AFailedWriteIsANoticeThatSaysWhy) {
  // A second temporary folder that is not under drive C; its file shows whether a write followed
  // the link out of the drive.
  const std::string outside = testsupport::make_temp_dir("doclib-outside");
  testsupport::write_file(outside + "/victim", "victim");
  struct Case {
    const char* what;
    // Causes the failure after SetUp has made a new drive, so it works on that case's own folder.
    std::function<void(const std::string& host)> plant;  // the library's host path
    const char* notice;
  } cases[] = {
      {"no library folder",
       [](const std::string&) {
         testsupport::put_setting_text(x1007::setting::DOCPATH + 3, "\\NOWHERE\\", 64);
       },
       "write_doc - E-1-1.RND not saved: its folder is missing"},
      {"disk full",
       [](const std::string&) {
         // The comma expression sets errno first and then yields -1, the way a failing write
         // reports itself; the notice takes its reason from errno.
         plat::host_ops().write = [](int, const void*, size_t) -> long {
           return errno = ENOSPC, -1;
         };
       },
       "write_doc - E-1-1.RND not saved: disk full"},
      {"the library is a link out of the drive",
       [&](const std::string& at) {
         // A failed ASSERT returns from this lambda only, so the case itself still runs on.
         ASSERT_EQ(::symlink((outside + "/victim").c_str(), at.c_str()), 0);
       },
       "write_doc - not saved: E-1-1.RND is a link that leads outside the drives"},
  };
  // One Enter for each of the three cases, as every notice waits for a key. A new case needs
  // another one here.
  testsupport::write_file(root + "/keys.txt", "{Enter}{Enter}{Enter}");
  std::string error;
  ASSERT_TRUE(plat::key_script_load((root + "/keys.txt").c_str(), error)) << error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Brings back the normal folder setting and a new drive, undoing what the case before planted.
    SetUp();
    c.plant(host);
    // Built again after planting, because the first case changes the folder setting and lib still
    // holds the old path.
    std::string where = form::library_path("E-1-1");
    // Has to be set before the write: the notice is read at the moment its key is awaited, while
    // it is still on the screen.
    x1007::call_before_next_wait(keep_notice);
    // A write that fails at the host returns -2, unlike the -1 of a library that is refused.
    EXPECT_EQ(form::write_document(where, Document{"text"}, 0), -2);
    // Restored at once so that the failing write does not last into the next case.
    plat::host_ops() = plat::default_host_ops();
    EXPECT_EQ(g_notice, c.notice);
    EXPECT_EQ(testsupport::read_file(outside + "/victim"), "victim");
  }
  // The script is shared by the process and would otherwise go on feeding keys to later tests.
  plat::key_script_unload();
}

// Covers rebuilding with and without sorting, the order itself, the libraries that are refused,
// and the removal of a library with nothing left in it.
TEST_F(DocLibrary, RewriteDropsDeletedAndAlphabetizes) {
  const std::vector<Document> five{{"one"}, {"two"}, {"", "", "", ""}, {"four"}, {"five"}};
  testsupport::write_file(host, library_of(five));
  // Without sorting, the documents keep their order and only the deleted third one goes, leaving
  // four of five.
  EXPECT_EQ(form::rebuild_library(lib, false, nullptr).count, 4);
  EXPECT_EQ(docs(), (std::vector<Document>{{"one"}, {"two"}, {"four"}, {"five"}}));
  EXPECT_EQ(folder(), std::vector<std::string>{"E-1-1.RND"});

  struct Case {
    const char* what;
    std::vector<Document> in, out;
  } cases[] = {
      {"first letter, then the text, without regard to case",
       {{"beta"}, {"Alpha"}, {"alpha2"}},
       {{"Alpha"}, {"alpha2"}, {"beta"}}},
      {"deleted documents go", {{"b"}, {""}, {"a"}, {"", ""}}, {{"a"}, {"b"}}},
      {"an empty first string: the next text decides", {{"m"}, {"", "c"}}, {{"", "c"}, {"m"}}},
      {"equal texts keep their order", {{"x", "1"}, {"X", "2"}}, {{"x", "1"}, {"X", "2"}}},
      {"bytes above 127 order after letters", {{"\xe9t\xe9"}, {"zed"}}, {{"zed"}, {"\xe9t\xe9"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tests the order by itself, without a file. Case is ignored, so "Alpha" comes before "alpha2"
    // and both before "beta", and equal texts such as "x" and "X" stay as they came.
    EXPECT_EQ(form::alphabetized(c.in), c.out);
  }
  // Nothing is rebuilt from a library that cannot be read whole.
  struct Bad {
    const char* what;
    std::string bytes;
    int error;
  } bad[] = {
      {"missing", "", form::kRebuildUnreadable},
      {"header cut short", "\xff\x01", form::kRebuildHeader},
      {"wrong version", header(0x0100, 1) + doc_bytes(Document{"x"}), form::kRebuildVersion},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    ::unlink(host.c_str());
    if (!b.bytes.empty()) testsupport::write_file(host, b.bytes);
    // Each cause has its own error code: no file, a header that ends after the version, and a
    // version that does not match.
    EXPECT_EQ(form::rebuild_library(lib, true, nullptr).error, b.error);
    // The missing library has no bytes to compare.
    if (!b.bytes.empty()) {
      EXPECT_EQ(file(), b.bytes);
    }
  }
  // A library left without documents is removed.
  testsupport::write_file(host, library_of({{""}, {"", "", "", ""}}));
  // docs() still holds both deleted documents here, so it is the rewrite that drops them and,
  // finding none left, removes the file.
  EXPECT_EQ(form::rewrite_library(lib, docs()), 0);
  EXPECT_FALSE(testsupport::file_exists(host));
}

// ---- Every writer under failing host calls ----

TEST_F(DocLibrary, FaultLoopLeavesTheOldOrTheNewLibrary) {
  // Holds a deleted document and is out of order, so that renumbering and alphabetizing both have
  // something to change.
  const std::vector<Document> old_docs{{"beta"}, {"", "", "", ""}, {"Alpha"}, {"alpha2"}};
  // clang-format off
  struct Writer {
    const char* what;
    int (*run)(const std::string& lib);
    std::vector<Document> expected;
    // Needed because the two kinds of result overlap: a replace of number 1 returns index 0, an
    // append here returns 4, and a rebuild returns 0 for success and another number for an error.
    bool index_result = false;  // run returns the index written, else an error number
  } writers[] = {
      {"append", [](const std::string& l) { return form::write_document(l, Document{"new"}, 0); },
       {{"beta"}, {"", "", "", ""}, {"Alpha"}, {"alpha2"}, {"new"}}, true},
      {"replace", [](const std::string& l) { return form::write_document(l, Document{"longer text"}, 1); },
       {{"longer text"}, {"", "", "", ""}, {"Alpha"}, {"alpha2"}}, true},
      {"renumber", [](const std::string& l) { return form::rebuild_library(l, false, nullptr).error; },
       {{"beta"}, {"Alpha"}, {"alpha2"}}},
      {"alphabetize", [](const std::string& l) { return form::rebuild_library(l, true, nullptr).error; },
       {{"Alpha"}, {"alpha2"}, {"beta"}}},
  };
  // clang-format on
  for (const Writer& w : writers) {
    bool injected = true;
    // Fails the first counted call, then the second, and so on, until a run ends before reaching
    // the chosen one. A writer making five calls fails in passes 1 to 5, and pass 6 runs
    // undisturbed and ends the loop.
    for (int fail_at = 1; injected; ++fail_at) {
      SCOPED_TRACE(std::string(w.what) + " failing call " + std::to_string(fail_at));
      form::release_library_claims();
      // The old library is put back before the faults are installed, so every pass starts from the
      // same file.
      testsupport::write_file(host, library_of(old_docs));
      testsupport::HostFaults::install(fail_at, testsupport::HostFaults::Calls::file_writes, EIO);
      x1007::clear_keys();
      for (int i = 0; i < 4; ++i) x1007::push_key('\r');  // for a notice
      int rc = w.run(lib);
      testsupport::HostFaults::remove();
      // Fewer calls than fail_at means the fault was never reached, so this was the undisturbed
      // run.
      injected = testsupport::HostFaults::calls >= fail_at;
      std::vector<Document> now = docs();
      // Whatever call failed, the file must be one whole library or the other, never a mixture.
      EXPECT_TRUE(now == old_docs || now == w.expected) << "rc " << rc;
      // Success means the new library; a failure may come after the rename
      // (the folder's flush), with the new one whole.
      bool success = w.index_result ? rc >= 0 : rc == 0;
      if (!injected || success) {
        EXPECT_EQ(now, w.expected);
      }
      // Holds for failed passes too: a writer that gives up has to remove its temporary file.
      EXPECT_EQ(folder(), std::vector<std::string>{"E-1-1.RND"});
    }
  }
}

// ---- Claims ----

TEST_F(DocLibrary, ALibraryHeldByAnotherProgramIsInUse) {
  testsupport::write_file(host, library_of({{"one"}}));
  int to_child[2], from_child[2];
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(from_child), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The other program looks at the library and keeps it until told.
    bool ok = form::library_state(lib) == form::LibraryState::available;
    char r = ok ? 'y' : 'n', go;
    // The read blocks, which keeps the child and its claim alive. _exit leaves without running the
    // test framework's or the parent's exit work a second time.
    if (::write(from_child[1], &r, 1) != 1 || ::read(to_child[0], &go, 1) != 1) ::_exit(3);
    ::_exit(0);
  }
  char r = 0;
  // Waits for the child's report; without it the parent could look first and claim the library
  // itself.
  ASSERT_EQ(::read(from_child[0], &r, 1), 1);
  EXPECT_EQ(r, 'y');
  EXPECT_EQ(form::library_state(lib), form::LibraryState::in_use);
  // A library in use is refused with -1 for a write and a rewrite alike, and its one document
  // stays.
  EXPECT_EQ(form::write_document(lib, Document{"two"}, 0), -1);
  EXPECT_EQ(form::rewrite_library(lib, {{"x"}}), -1);
  EXPECT_EQ(docs(), (std::vector<Document>{{"one"}}));
  // Lets the child go. Its claim ends with the process, so the wait below must finish before the
  // library is looked at again.
  ASSERT_EQ(::write(to_child[1], "g", 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) ::close(fd);

  // Free again: this program's own claim is found again, held across a write
  // and given up on release.
  EXPECT_EQ(form::library_state(lib), form::LibraryState::available);
  // Asked twice on purpose: a claim already held by this program must not read as in use.
  EXPECT_EQ(form::library_state(lib), form::LibraryState::available);
  EXPECT_EQ(form::write_document(lib, Document{"two"}, 0), 1);
  // Two looks and a write share a single claim on the same library.
  EXPECT_EQ(form::library_claims_held(), 1);
  form::release_library_claims();
  EXPECT_EQ(form::library_claims_held(), 0);
  ::unlink(host.c_str());
  // A missing file is its own state, distinct from a library that is free.
  EXPECT_EQ(form::library_state(lib), form::LibraryState::none);
}

}  // namespace
