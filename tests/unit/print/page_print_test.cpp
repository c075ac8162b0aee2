// The printer configuration in the print program (options into the print
// state, loading definitions, matching printers to a block's paper, the
// order a page printer forces) and sending composed pages and alignment
// marks to the printer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/form_tables.h"
#include "common/keyboard.h"
#include "common/launcher.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "print/menus/dump_steps.h"
#include "print/messages/messages.h"
#include "print/output/output.h"
#include "print/page/page_print.h"
#include "print/pak/pak.h"
#include "print/printers/config.h"
#include "print/start/state.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> g_messages;
void catch_message(print::MessageKind, const std::string& text) { g_messages.push_back(text); }
void message_to_stderr(print::MessageKind, const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

std::string installed_config() {
  return testsupport::read_file(std::string(X1007_FIXTURES) + "/../../data/pak/morv.pcd");
}

// Two printers on host files: a line printer on PRN (paper 0) and a page
// printer on LPT1 (paper 1), whose alignment end command forces INV order.
// Both papers are pre-printed forms: pages carry the values alone.
const char* kTwoPrinters =
    "V 071387\n"
    "N 1 0 0 2\nN 2 1 1 3\nN 0 0 0 0\nN 0 0 0 0\nN 0 0 0 0\n*\n"
    "T L d\nT 3\nT N\nT A\nT N\n*\n"
    "T Line printer\nT PRN\n"
    "C \"<start1>\"\nC \"<end1>\"\nC 0\nC 0\nC \"<5>\"\nC \"|\" 10\nC \"<stop1>\"\nC 0\nC 0\nC 0\nC 0\n"
    "N 42 2 0 0\n*\n"
    "T Page printer\nT LPT1:\n"
    "C \"<start2>\"\nC \"<end2>\"\nC 0\nC 0\nC 0\nC 10\nC 0\nC \"<8>\"\nC \"i<9>\"\nC \"<10>\"\nC \"<11>\"\n"
    "N 88 0 3 0\n*\n"
    "*\nT Other\nT File\nT Printer\nT Laser\n*\nT x\n*\nT Continuous\nT Single sheet\n*\n"
    "T Pre-printed paper\nT Pre-printed form\n*\n";

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::temp_drive_c("printing");
    testsupport::write_file(dir + "/morv.pcd", kTwoPrinters);
    devices = "PRN=" + dir + "/prn.txt;LPT1=" + dir + "/lpt1.txt";
    ::setenv("X1007_DEVICES", devices.c_str(), 1);
    print::st = print::PrintState{};
    print::g_output.d_device.clear();
    print::g_output.stop = false;
    print::g_message_hook = catch_message;
    g_messages.clear();
    x1007::set_setting_byte(x1007::setting::PRINTOFFSETS, 0);
    std::memset(x1007::settings() + x1007::setting::ZEROTEXT, 0, 8);
    std::memset(x1007::settings() + x1007::setting::PRINTZERO, 0, 8);
    x1007::settings()[x1007::setting::ZEROTEXT] = '0';
    x1007::settings()[x1007::setting::PRINTZERO] = '0';
    x1007::clear_values(false);
    use_keys("");
  }
  void TearDown() override {
    print::prtclose();
    plat::key_script_unload();
    print::g_message_hook = nullptr;
    ::unsetenv("X1007_DEVICES");
  }
  void use_keys(const std::string& script) {
    plat::key_script_unload();
    testsupport::write_file(dir + "/keys.txt", script);
    std::string error;
    ASSERT_TRUE(plat::key_script_load((dir + "/keys.txt").c_str(), error)) << error;
  }
  std::string out(const std::string& name) {
    std::string p = dir + "/" + name;
    return testsupport::file_exists(p) ? testsupport::read_file(p) : std::string();
  }
  std::string dir, devices;
};

TEST_F(Printing, ConfigurationBecomesThePrintState) {
  print::read_configuration();
  EXPECT_EQ(print::g_pcd.count, 2);
  EXPECT_EQ(print::g_pcd.kind_names, 4);
  EXPECT_EQ(print::g_pcd.feed_names, 2);
  EXPECT_EQ(print::st.stage_f, 'd');  // locked to draft
  EXPECT_EQ(print::st.copies_default, '3');
  EXPECT_EQ(print::st.copies_f, 'N');
  EXPECT_EQ(print::st.queue_f, 'F');  // queuing off
  EXPECT_EQ(print::st.order_f, 'A');
  EXPECT_EQ(print::st.spawn_f, 'F');  // W and Z go by way of the launcher
  EXPECT_EQ(print::st.printer, 1);
  EXPECT_EQ(print::g_pcd.loaded.name, "Line printer");
  EXPECT_EQ(print::check_character(), 42);
  EXPECT_EQ(print::printer_left_margin(), 2);
  EXPECT_EQ(print::printer_list_line(2), "2 Page printer / Single sheet / Pre-printed form");
  print::load_printer_definition(2);
  EXPECT_EQ(print::g_pcd.loaded.device, "LPT1");  // the colon is taken off
  EXPECT_TRUE(print::page_printer());
  EXPECT_TRUE(g_messages.empty());
}

TEST_F(Printing, TheInstalledConfigurationReads) {
  testsupport::write_file(dir + "/morv.pcd", installed_config());
  print::read_configuration();
  EXPECT_EQ(print::g_pcd.count, 5);
  EXPECT_EQ(print::st.stage_f, 'F');
  EXPECT_EQ(print::st.queue_f, 'F');
  EXPECT_EQ(print::st.spawn_f, 'F');
  EXPECT_EQ(print::g_pcd.loaded.device, "C:\\DATA\\PRINTOUT.TXT");
  for (int d = 1; d <= 5; ++d) print::load_printer_definition(d);
  EXPECT_TRUE(g_messages.empty());
}

TEST_F(Printing, ConfigurationErrorsEndInTheErrorBox) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto read_with = [&](const std::string& text) {
    print::g_message_hook = message_to_stderr;
    if (text.empty()) std::remove((dir + "/morv.pcd").c_str());
    else testsupport::write_file(dir + "/morv.pcd", text);
    print::read_configuration();
  };
  EXPECT_EXIT(read_with(""), ::testing::ExitedWithCode(1),
              "ERROR: loadpaper\\(\\) Paper file \\[C:\\\\morv.pcd\\] not found");
  std::string copies0 = kTwoPrinters;
  copies0.replace(copies0.find("T 3\n"), 4, "T 0\n");
  EXPECT_EXIT(read_with(copies0), ::testing::ExitedWithCode(1),
              "ERROR: Number value out of range. \\{L9 \\[morv.pcd\\]\\}");
  auto load_bad = [&] {
    print::g_message_hook = message_to_stderr;
    print::load_printer_definition(0);
  };
  EXPECT_EXIT(load_bad(), ::testing::ExitedWithCode(1),
              "ERROR: loadpt\\(\\) Bad config table value\\? location=0");
}

// A PAK of two blocks: the first wants paper 1 for final and 0 for draft.
void load_blocks() {
  print::Pak& pak = print::loaded_pak();
  print::clear_pak(pak);
  pak.block_count = 2;
  pak.blocks[0].title = "Form page";
  pak.blocks[0].final_ptype = 1;
  pak.blocks[0].draft_ptype = 0;
  pak.blocks[1].title = "Unknown paper";
  pak.blocks[1].final_ptype = 7;
  pak.blocks[1].draft_ptype = 7;
}

int g_shown = 0;
void count_shown() { ++g_shown; }

TEST_F(Printing, PrinterFollowsThePaperOfTheBlock) {
  print::read_configuration();
  print::st.stage_f = 'F';
  load_blocks();
  print::g_printer_shown = count_shown;
  g_shown = 0;
  print::prtopen();
  print::start_output();
  EXPECT_TRUE(print::config_ok(0));  // final wants paper 1: the page printer
  EXPECT_EQ(print::st.printer, 2);
  EXPECT_EQ(print::g_pcd.loaded.name, "Page printer");
  EXPECT_TRUE(print::output_is_open());
  EXPECT_FALSE(print::config_ok(0));  // already there
  EXPECT_FALSE(print::config_ok(1));  // nobody has paper 7: stays
  EXPECT_EQ(print::st.printer, 2);
  print::st.stage_f = 'd';  // draft wants paper 0
  EXPECT_TRUE(print::config_ok(0));
  EXPECT_EQ(print::st.printer, 1);
  print::st.config_check = 'F';  // locked to this printer
  print::st.stage_f = 'F';
  EXPECT_FALSE(print::config_ok(0));
  EXPECT_EQ(print::st.printer, 1);
  print::end_output();
  print::prtclose();
  print::g_printer_shown = nullptr;
  EXPECT_EQ(g_shown, 3);  // not when nothing needed matching
  // Each printer's output was ended and reopened around the change.
  EXPECT_EQ(out("prn.txt"), "<start1><end1><start1><end1>");
  EXPECT_EQ(out("lpt1.txt"), "<start2><end2>");
}

TEST_F(Printing, PagePrinterForcesItsOrder) {
  print::read_configuration();
  EXPECT_EQ(print::forced_order(), 0);  // the line printer forces nothing
  print::st.printer = 2;
  print::load_printer_definition(2);
  EXPECT_EQ(print::forced_order(), 'I');
  print::st.resume = true;  // not while a state line is replayed
  EXPECT_EQ(print::forced_order(), 0);
}

TEST_F(Printing, LinePrinterSendsEveryRowOfTheTableWithMargins) {
  print::read_configuration();
  x1007::set_setting_byte(x1007::setting::PRINTOFFSETS, 0x21);  // two lines down, one right
  x1007::clear_values(false);
  std::strcpy(x1007::field_text(4, 0), "F-1");
  print::prtopen();
  print::print_page(1, 3);
  print::prtclose();
  std::string sent = out("prn.txt");
  // Two top-offset line feeds, then rows 1..71 (the last row of the table),
  // each after 2 + 1 + 3 blanks and followed by the line feed command.
  std::string want = "|\n|\n";
  for (int n = 1; n <= 71; ++n) {
    want += "      ";
    if (n == 6) want += std::string(93, ' ') + "F-1";
    want += "|\n";
  }
  EXPECT_EQ(sent, want);
}

TEST_F(Printing, PagePrinterLeavesOutTrailingBlankLines) {
  print::read_configuration();
  print::st.printer = 2;
  print::load_printer_definition(2);
  std::strcpy(x1007::field_text(4, 0), "F-1");
  print::prtopen();
  print::print_page(1, 0);
  print::prtclose();
  // Lines 1..6 only, and no line feed after the last.
  EXPECT_EQ(out("lpt1.txt"), std::string(5, '\n') + std::string(93, ' ') + "F-1");
  // A blank page sends nothing at all.
  x1007::clear_values(false);
  print::prtopen();
  print::print_page(1, 0);
  print::prtclose();
  EXPECT_EQ(out("lpt1.txt"), std::string(5, '\n') + std::string(93, ' ') + "F-1");
}

TEST_F(Printing, StopKeyEndsThePage) {
  print::read_configuration();
  std::strcpy(x1007::field_text(4, 0), "F-1");
  use_keys("{busy}PY");
  print::prtopen();
  print::print_page(1, 0);
  print::prtclose();
  EXPECT_EQ(out("prn.txt"), "<stop1>");
  EXPECT_TRUE(print::g_output.stop);
}

TEST_F(Printing, UndefinedPageWarnsAndSendsNothing) {
  print::read_configuration();
  print::prtopen();
  print::print_page(8, 0);
  print::prtclose();
  EXPECT_EQ(out("prn.txt"), "");
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0], "WARNING: mappage() page[8] not defined.");
}

TEST_F(Printing, AlignmentMarksOfALinePrinter) {
  print::read_configuration();
  // Three positions 2 apart; SPACE moves on, RETURN ends.
  use_keys("{Space}{Space}{Space}{Enter}");
  print::prtopen();
  print::position_form(print::Alignment{3, 3, 2, 'L', 8, 'R', 2});
  print::prtclose();
  EXPECT_EQ(out("prn.txt"),
            "<5>  L    R"  // position 0: 2 blanks, L, 4 blanks, R
            "<5>    L  R"  // position 1
            "<5>      LR"  // position 2: the marks meet
            "<5>  L    R"  // again from the first
            "<5>|\n|\n");  // command 5 again and the line feeds
  EXPECT_FALSE(print::g_output.stop);
}

TEST_F(Printing, AlignmentOfAPagePrinterWithItsOwnPositioning) {
  print::read_configuration();
  print::st.printer = 2;
  print::load_printer_definition(2);
  use_keys("{Space}{Esc}");
  print::prtopen();
  print::position_form(print::Alignment{2, 2, 3, 'L', 50, 'R', 1});
  print::prtclose();
  EXPECT_EQ(out("lpt1.txt"), "<8><11>i<9><8><11><11><11><11>i<9><10>\n");
  EXPECT_TRUE(print::g_output.stop);  // ESC stops the run
}

std::string screen_text() {
  std::string s;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) s += char(plat::video().cells[r * 80 + c].ch);
    s += '\n';
  }
  return s;
}

TEST_F(Printing, DataDumpOfThePrinterAndThePlacementTable) {
  print::read_configuration();
  use_keys("{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_TRUE(print::dump_printer_definition());
  std::string screen = screen_text();
  EXPECT_NE(screen.find(" 1 Line printer"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" 2 PRN"), std::string::npos);
  EXPECT_NE(screen.find(" 8 C|"), std::string::npos);  // command 6, the line feed
  EXPECT_NE(screen.find("14 42   2   0 0"), std::string::npos);
  EXPECT_TRUE(print::dump_page_fields());
  screen = screen_text();
  // Page by page (1, the invoice, the letter, then the three photo pages):
  // the last entries of the last table are on the screen when it waits,
  // the third photo caption's last line.
  EXPECT_NE(screen.find(" 36 -   16   55   78 0"), std::string::npos) << screen;
  // ESC at its prompt skips the tables and goes on with the dump.
  use_keys("{Esc}");
  EXPECT_TRUE(print::dump_page_fields());
}

TEST(AlignCommand, PayloadBytes) {
  char prompt = 0;
  print::Alignment a = print::alignment_from_payload("\x05\x03\x0a*\x50#A\x02", prompt);
  EXPECT_EQ(a.left_col, 5);
  EXPECT_EQ(a.positions, 3);
  EXPECT_EQ(a.step, 10);
  EXPECT_EQ(a.left_mark, '*');
  EXPECT_EQ(a.right_col, 80);
  EXPECT_EQ(a.right_mark, '#');
  EXPECT_EQ(prompt, 'A');
  EXPECT_EQ(a.line_feeds, 2);
  a = print::alignment_from_payload("\x05", prompt);  // a short payload reads as zeros
  EXPECT_EQ(a.right_col, 0);
  EXPECT_EQ(prompt, 0);
}

TEST_F(Printing, AlignmentWithBadColumns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto align = [](int left, int right) {
    print::g_message_hook = message_to_stderr;
    print::position_form(print::Alignment{left, 1, 0, 'L', right, 'R', 0});
  };
  EXPECT_EXIT(align(0, 10), ::testing::ExitedWithCode(1), "position_form\\(\\) Bad values");
  EXPECT_EXIT(align(1, 103), ::testing::ExitedWithCode(1), "position_form\\(\\) Bad values");
}

}  // namespace
