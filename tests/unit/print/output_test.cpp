// The output channel: devices and files receiving a job's bytes, queuing,
// copying files with their switches, the stop key and write errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/keyboard.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "print/messages/messages.h"
#include "print/output/output.h"
#include "print/printers/config.h"
#include "print/start/state.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> g_messages;
void catch_message(print::MessageKind, const std::string& text) { g_messages.push_back(text); }
// In a death test the message goes where the test can see it.
void message_to_stderr(print::MessageKind, const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

class Output : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::temp_drive_c("output");
    devices = "PRN=" + dir + "/prn.txt;LPT1=|cat >" + dir + "/lpt1.txt";
    ::setenv("X1007_DEVICES", devices.c_str(), 1);
    print::g_pcd = print::PrinterConfig{};
    print::g_pcd.count = 1;
    print::g_pcd.printers[1].definition = 1;
    print::g_pcd.printers[1].device = "PRN";
    std::string* c = print::g_pcd.loaded.commands;
    c[0] = "C<start>";
    c[1] = "C<end>";
    c[5] = "C\r\n";
    c[6] = "C<stopped>";
    print::g_print_state = print::PrintState{};
    print::g_print_state.queuing = {false, false};
    print::g_print_state.printer = 1;
    print::g_output.d_device.clear();
    print::g_output.stop = false;
    print::g_message_hook = catch_message;
    g_messages.clear();
    x1007::clear_keys();
    // An empty key script: no key is ever waiting at the keyboard.
    use_keys("");
  }
  // Keys typed at the keyboard; {busy} marks the ones a polling test sees.
  void use_keys(const std::string& script) {
    plat::key_script_unload();
    testsupport::write_file(host("keys.txt"), script);
    std::string error;
    ASSERT_TRUE(plat::key_script_load(host("keys.txt").c_str(), error)) << error;
  }
  void TearDown() override {
    print::prtclose();
    plat::key_script_unload();
    print::g_message_hook = nullptr;
    ::unsetenv("X1007_DEVICES");
  }
  std::string host(const std::string& name) { return dir + "/" + name; }
  std::string dir, devices;
};

TEST_F(Output, PrinterDeviceReceivesTheJobAndLaterJobsAppend) {
  for (int job = 0; job < 2; ++job) {
    print::prtopen();
    EXPECT_EQ(print::g_output.output_f, 'H');
    print::start_output();
    print::prtstr("abc");
    print::put_printer_char('x');
    print::prt_fwrite("1\0002", 3);  // bytes pass as they are, NUL included
    print::line_feed();
    print::end_output();
    print::prtclose();
  }
  static constexpr char kJob[] = "<start>abcx1\0002\r\n<end>";
  std::string job(kJob, sizeof kJob - 1);
  EXPECT_EQ(testsupport::read_file(host("prn.txt")), job + job);
  EXPECT_TRUE(g_messages.empty());
}

TEST_F(Output, DCommandFileIsCreatedAndAppendedThroughAStream) {
  print::g_output.d_device = "C:\\JOB.TXT";
  EXPECT_EQ(print::output_device(), "C:\\JOB.TXT");
  print::prtopen();
  EXPECT_EQ(print::g_output.output_f, 'S');
  print::prtstr("first ");
  print::prtclose();
  print::prtopen();
  std::string big(10000, 'b');  // more than the stream keeps before writing
  print::prtstr(big);
  print::prtstr("end");
  print::prtclose();
  EXPECT_EQ(testsupport::read_file(host("JOB.TXT")), "first " + big + "end");
  // The printer's own file saw nothing.
  EXPECT_FALSE(testsupport::file_exists(host("prn.txt")));
}

TEST_F(Output, DCommandLeavesThePrinterAndComesBack) {
  print::prtopen();
  print::start_output();
  print::prtstr("page 1 ");
  print::g_print_state.block = 2;
  print::g_print_state.command = 5;
  print::change_output_device("C:\\LABELS.TXT");
  EXPECT_EQ(print::g_print_state.dev_block, 2);
  EXPECT_EQ(print::g_print_state.dev_command, 5);
  print::prtstr("label");
  print::change_output_device("C:\\MORE.TXT");  // from file to file: no printer command
  print::prtstr("more");
  print::change_output_device("");
  print::prtstr("page 2");
  print::end_output();
  print::prtclose();
  EXPECT_EQ(testsupport::read_file(host("prn.txt")), "<start>page 1 <end><start>page 2<end>");
  EXPECT_EQ(testsupport::read_file(host("LABELS.TXT")), "label");
  EXPECT_EQ(testsupport::read_file(host("MORE.TXT")), "more");
}

TEST_F(Output, PortDeviceGoesThroughACommand) {
  print::g_output.d_device = "lpt1";  // the loader took the colon off "LPT1:"
  print::prtopen();
  EXPECT_EQ(print::g_output.output_f, 'H');
  print::prtstr("to the port");
  print::prtclose();  // waits for the command
  EXPECT_EQ(testsupport::read_file(host("lpt1.txt")), "to the port");
}

TEST_F(Output, QueuingOnOpensAndWritesNothing) {
  print::g_print_state.queuing = {true, true};  // queuing on, locked
  print::prtopen();
  EXPECT_FALSE(print::output_is_open());
  print::start_output();
  print::prtstr("lost");
  print::end_output();
  print::prtclose();
  EXPECT_FALSE(testsupport::file_exists(host("prn.txt")));
}

TEST_F(Output, StartOfOutputIsLeftOutWhenAJobResumes) {
  print::g_print_state.resume = true;
  print::g_print_state.stateline = "J~A1";
  print::prtopen();
  print::start_output();
  print::prtclose();
  print::g_print_state.stateline = "Q~A1";  // a queued job starts its output as new
  print::prtopen();
  print::start_output();
  print::prtclose();
  EXPECT_EQ(testsupport::read_file(host("prn.txt")), "<start>");
}

TEST_F(Output, FileCopySwitches) {
  testsupport::write_file(host("IN.TXT"), std::string("ab\r\ncd\x1a"
                                                      "ef\n",
                                                      10));
  // clang-format off
  struct Case {
    const char* payload;
    std::string want;
  } cases[] = {
      {"C:\\IN.TXT", std::string("ab\r\ncd\x1a" "ef\n", 10)},  // block copy, all bytes
      {"C:\\IN.TXT /Z", std::string("ab\r\ncd\x1a" "ef\n", 10)},  // raw mode: nothing to switch here
      {"C:\\IN.TXT /t", "ab\r\ncd"},                             // ends at the first CTRL-Z
      {"C:\\IN.TXT/R", std::string("ab\n\r\ncd\x1a" "ef\n", 11)},  // LF before every CR
      {"C:\\IN.TXT /L", std::string("ab\r\r\ncd\x1a" "ef\r\n", 12)},  // CR before every LF
      {"C:\\IN.TXT /T /L", "ab\r\r\ncd"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    std::remove(host("prn.txt").c_str());
    print::prtopen();
    print::pbcopy(c.payload);
    print::prtclose();
    EXPECT_EQ(testsupport::read_file(host("prn.txt")), c.want);
  }
  EXPECT_TRUE(g_messages.empty());
  print::pbcopy("C:\\MISSING.TXT /T");
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0], "WARNING: bcopy(C:\\MISSING.TXT) Input file not found.");
}

TEST_F(Output, StopKeyAsksAndNoGoesOn) {
  print::prtopen();
  EXPECT_FALSE(print::stop_test());  // no key waiting
  // Keys other than P are dropped; P asks, N goes on; later P and Y stop.
  use_keys("{busy}x{busy}pN{busy}PY");
  // Keys a replayed state line pushed for the menus are not the user's.
  static constexpr int kPushed[] = {'P', x1007::key::F3, 0};
  x1007::push_keys(kPushed);
  EXPECT_FALSE(print::stop_test());
  EXPECT_EQ(x1007::key_stack_depth(), 2);
  EXPECT_FALSE(print::g_output.stop);
  print::prtstr("more");
  print::g_print_state.resume = true;
  EXPECT_TRUE(print::stop_test());
  EXPECT_TRUE(print::g_output.stop);
  EXPECT_FALSE(print::g_print_state.resume);  // the replay of a state line is cancelled
  EXPECT_TRUE(print::stop_test());            // and stays stopped
  EXPECT_EQ(x1007::key_stack_depth(), 2);
  print::prtclose();
  EXPECT_EQ(testsupport::read_file(host("prn.txt")), "more<stopped>");
}

TEST_F(Output, StopKeyDuringAFileCopyEndsTheCopy) {
  testsupport::write_file(host("BIG.TXT"), std::string(3 * print::kCopyBuffer, 'z'));
  use_keys("{busy}PY");
  print::prtopen();
  print::pbcopy("C:\\BIG.TXT");
  print::prtclose();
  EXPECT_EQ(testsupport::read_file(host("prn.txt")),
            std::string(print::kCopyBuffer, 'z') + "<stopped>");
}

// A write error ends the program in the error box with the system's reason;
// files already written stay as they were.
void write_until_error() {
  print::g_message_hook = message_to_stderr;
  print::prtopen();
  std::string chunk(65536, 'w');
  for (int i = 0; i < 64; ++i) print::prt_fwrite(chunk.data(), chunk.size());
  print::prtclose();
}

TEST_F(Output, FullDeviceEndsInTheErrorBox) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::write_file(host("SMITH.RNT"), "the report");
  std::string full = "PRN=/dev/full";
  ::setenv("X1007_DEVICES", full.c_str(), 1);
  EXPECT_EXIT(write_until_error(), ::testing::ExitedWithCode(1),
              "ERROR: prt_fwrite\\(\\) write error: No space left on device");
  EXPECT_EQ(testsupport::read_file(host("SMITH.RNT")), "the report");
}

TEST_F(Output, ClosedPipeEndsInTheErrorBox) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::write_file(host("SMITH.RNT"), "the report");
  std::string gone = "PRN=|true";
  ::setenv("X1007_DEVICES", gone.c_str(), 1);
  // The command gets the job when the output closes; one that stops
  // reading fails the close with what went wrong, not "Broken pipe".
  EXPECT_EXIT(write_until_error(), ::testing::ExitedWithCode(1),
              "ERROR: prtclose\\(\\) close error: true failed: the job was not read to its end");
  EXPECT_EQ(testsupport::read_file(host("SMITH.RNT")), "the report");
}

TEST_F(Output, FailedCommandIsACloseError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string failing = "PRN=|cat >/dev/null && false";
  ::setenv("X1007_DEVICES", failing.c_str(), 1);
  auto run = [] {
    print::g_message_hook = message_to_stderr;
    print::prtopen();
    print::prtstr("x");
    print::prtclose();
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "ERROR: prtclose\\(\\) close error");
}

TEST_F(Output, StreamWriteErrorOnAFullFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Drive D is the host's /dev: its "full" is a file that takes no byte.
  ASSERT_TRUE(plat::drives_init(("C=" + dir + ";D=/dev").c_str(), dir.c_str()));
  print::g_output.d_device = "D:\\full";
  EXPECT_EXIT(write_until_error(), ::testing::ExitedWithCode(1),
              "ERROR: prt_fwrite\\(\\) fwrite write error: No space left on device");
}

}  // namespace
