// The files the print program replaces whole (the print data file, the
// photo data file, a custom PAK): with any host call failing, the old file
// or the new one is whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "common/form_tables.h"
#include "common/launcher.h"
#include "platform/dosfs.h"
#include "platform/safe_write.h"
#include "print/output/pdf_output.h"
#include "print/pak/replace.h"
#include "print/start/print_data.h"
#include "print/start/program.h"
#include "tests/support/fault_loop.h"
#include "tests/support/test_support.h"

namespace {

// One file seen from both sides: file is its host name in the temporary folder, and write produces
// it through a DOS path on C: and returns true on success. The two must name the same file.
struct Writer {
  const char* name;
  const char* file;
  std::function<bool()> write;
};

TEST(WholeFileWriters, FaultLoopLeavesTheOldOrTheNewFile) {
  std::string dir = testsupport::make_temp_dir("writers");
  ASSERT_TRUE(plat::drives_init(("C=" + dir).c_str(), dir.c_str()));
  // The loop runs to index 3 so that the NUL ending "RNT" is copied too.
  for (int i = 0; i < 4; ++i)
    x1007::set_setting_byte(x1007::setting::RPTEXT + i, uint8_t("RNT"[i]));
  print::g_report_name = "SMITH";
  x1007::clear_values(false);
  std::strcpy(x1007::field_text(6, 0), "123 Main St");
  std::strcpy(x1007::field_text(8, 1), "x");
  std::strcpy(x1007::field_text(8, 6), "x");
  std::strcpy(x1007::field_text(8, 7), "front view");
  const std::string pak_text = "[CUSTOM 1-2-126] Two pages\n{A}\n1 P 1\n";

  // The writers report success in different ways (a bool, the text TRUE, an ok member), so the
  // lambdas bring them to one bool. The PAK lambda holds pak_text by reference, so that string has
  // to outlive the array.
  const Writer writers[] = {
      {"print data", "SMITH.RNS", [] { return print::write_print_data_file("C:\\SMITH.RNS"); }},
      {"photo data", "SMITH.RN!",
       [] { return print::photo_variable_value(2, "C:\\SMITH.RN!") == "TRUE"; }},
      {"custom PAK", "1007-B.PAK",
       [&] { return plat::write_file_safely("C:\\1007-B.PAK", pak_text).ok; }},
      {"PDF of a job", "SMITH.PDF",
       [] {
         std::string why;
         return print::write_job_pdf("C:\\SMITH.PDF", "Page one\r\n\xC4\xC4\xC2\xC4\f", "SMITH",
                                     why);
       }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    const std::string host = dir + "/" + w.file;
    // A run without faults supplies the bytes that the later runs are compared with. A writer's
    // output therefore has to be the same from run to run; a time stamp in it would fail the test.
    ASSERT_TRUE(w.write());
    const std::string new_bytes = testsupport::read_file(host);
    ASSERT_FALSE(new_bytes.empty());
    const std::string old_bytes = "the old file\n";
    testsupport::fault_loop_replacing(host, old_bytes, new_bytes, w.write);
    // The listing covers the whole folder, so a file with .~ in its name, left by this writer or
    // an earlier one, fails here.
    std::vector<std::string> names;
    plat::default_host_ops().list_dir(dir.c_str(), &names);
    for (const std::string& n : names) EXPECT_EQ(n.find(".~"), std::string::npos) << n;
  }
}

// A full or read-only data drive: the print data file is not written, and
// the reason names the file and what the system said.
TEST(WholeFileWriters, PrintDataFileThatCannotBeWrittenSaysWhy) {
  std::string dir = testsupport::make_temp_dir("print-data-fails");
  ASSERT_TRUE(plat::drives_init(("C=" + dir).c_str(), dir.c_str()));
  for (int i = 0; i < 4; ++i)
    x1007::set_setting_byte(x1007::setting::RPTEXT + i, uint8_t("RNT"[i]));
  print::g_report_name = "SMITH";
  x1007::clear_values(false);
  struct Case {
    const char* what;
    void (*fail)(plat::HostOps&);
    const char* reason;
  } cases[] = {
      {"disk full",
       [](plat::HostOps& ops) {
         // The comma operator sets errno first and then yields -1, as a failing system call would;
         // the expected reason is the system's text for that errno.
         ops.write = [](int, const void*, size_t) -> long { return errno = ENOSPC, -1; };
       },
       "No space left on device"},
      {"read-only drive",
       [](plat::HostOps& ops) {
         ops.open = [](const char*, int, unsigned) { return errno = EROFS, -1; };
       },
       "Read-only file system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fail(plat::host_ops());
    std::string why;
    bool written = print::write_print_data(why);
    // host_ops() is shared state: the real operations go back before the checks, so that the next
    // case does not start with this one's failure still in place.
    plat::host_ops() = plat::default_host_ops();
    EXPECT_FALSE(written);
    EXPECT_EQ(why, std::string("Cannot write the print data file C:\\SMITH.RNS: ") + c.reason);
    // In the disk-full case only write is replaced, so this also checks that no empty or partial
    // file stays behind.
    EXPECT_FALSE(testsupport::file_exists(dir + "/SMITH.RNS"));
  }
}

}  // namespace
