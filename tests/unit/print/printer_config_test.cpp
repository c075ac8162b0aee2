/*
 * Checks the reader of the printer configuration against two kinds of text: the installed
 * morv.pcd, and small texts that config() puts together so that one block at a time can be varied
 * or broken. parse_printer_config fills the printers, options and lists, while parse_definition
 * reads a single definition by its number. Both report through a ConfigStatus, which carries a
 * numbered reader error or a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "print/printers/printer_config.h"
#include "tests/support/test_support.h"

namespace {

std::string installed_config() {
  return testsupport::read_file(std::string(X1007_FIXTURES) + "/../../data/pak/morv.pcd");
}

// A small configuration: options and printers given, one definition.
std::string config(const std::string& printers, const std::string& options,
                   const std::string& definitions = "") {
  std::string defs = definitions;
  // An empty argument selects one complete definition, closed by its own star. The star that ends
  // the whole block is added below, so callers leave it out.
  if (defs.empty()) {
    defs = "T Text file\nT OUT.TXT:\n";
    for (int i = 0; i < 11; ++i) defs += "C 0\n";
    defs += "N 88 2 0 0\n*\n";
  }
  return "V 071387\n" + printers + "*\n" + options + "*\n" + defs +
         "*\nT Other\nT File\n*\nT x\n*\nT Continuous\n*\nT Plain\n*\n";
}

// Five rows, of which only the first is filled. That row is 10 characters long with its newline,
// which the substr(10) further down relies on to cut it off.
const std::string kFive = "N 1 0 0 1\nN 0 0 0 0\nN 0 0 0 0\nN 0 0 0 0\nN 0 0 0 0\n";
const std::string kOptions = "T F\nT 1\nT N\nT N\nT N\n";

TEST(PrinterConfig, TheInstalledConfigurationLoads) {
  print::PrinterConfig c;
  print::ConfigStatus st = print::parse_printer_config(installed_config(), "morv.pcd", c);
  ASSERT_TRUE(st.ok) << print::reader_error_message(st.reader) << st.message;
  EXPECT_EQ(c.count, 5);
  EXPECT_EQ(c.printers[2].device, "PRN");
  EXPECT_EQ(c.kinds.size(), 5u);
  EXPECT_EQ(print::printer_list_text(c, 1),
            "1 Text file (C:\\DATA\\PRINTOUT.TXT) / Continuous / Plain paper");
  for (int d = 1; d <= 5; ++d) {
    print::PrinterDefinition def;
    print::ConfigStatus ds = print::parse_definition(installed_config(), "morv.pcd", d, def);
    ASSERT_TRUE(ds.ok) << d << " " << print::reader_error_message(ds.reader);
    EXPECT_EQ(def.numbers[0], 88);  // check character
  }
  print::PrinterDefinition page;
  // The status is not looked at here because the loop has already shown that definition 3 loads.
  print::parse_definition(installed_config(), "morv.pcd", 3, page);
  EXPECT_TRUE(print::is_page_printer(page));
  EXPECT_FALSE(print::has_alignment_commands(page));
}

TEST(PrinterConfig, OptionLettersBecomeThePrintState) {
  print::PrinterConfig c;
  ASSERT_TRUE(
      print::parse_printer_config(config(kFive, "T L F\nT L 3\nT Q\nT l a\nT S\n"), "t", c).ok);
  // L or l before a value locks it, and the locked stage F comes back as a lower-case letter.
  EXPECT_EQ(print::stage_letter(c.options.stage), 'f');  // locked to final
  EXPECT_EQ(c.options.copies_default, '3');
  EXPECT_TRUE(c.options.copies_locked);
  EXPECT_EQ(print::switch_letter(c.options.queuing), 'N');  // queuing on
  EXPECT_EQ(print::order_letter(c.options.order), 'a');
  EXPECT_EQ(print::switch_letter(c.options.spawn), 'N');  // started directly
}

TEST(PrinterConfig, ThreeOfFivePrinters) {
  print::PrinterConfig c;
  std::string three = "N 1 0 0 1\nN 1 0 1 2\nN 1 0 0 3\nN 0 0 0 0\nN 1 0 0 0\n";
  ASSERT_TRUE(print::parse_printer_config(config(three, kOptions), "t", c).ok);
  // The fifth row starts with 1 but is not counted: it ends in 0 and comes after an empty row.
  EXPECT_EQ(c.count, 3);
  // Paper 1 is the third number of row two. Rows are counted from 1, which leaves 0 free to mean
  // no match.
  EXPECT_EQ(print::printer_with_paper(c, 1), 2);
  EXPECT_EQ(print::printer_with_paper(c, 7), 0);
  EXPECT_EQ(c.printers[2].device, "OUT.TXT");  // trailing colon removed
}

struct Bad {
  std::string text;
  int code;
  const char* why;
};

TEST(PrinterConfig, ErrorsCarryTheirCode) {
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "T P\nT D\n*\n";
  const Bad cases[] = {
      {config(kFive, "T F\nT 0\nT N\nT N\nT N\n"), 15, "copies 0"},
      {config(kFive, "T X\nT 1\nT N\nT N\nT N\n"), 4, "unknown stage"},
      {config(kFive, "T L\nT 1\nT N\nT N\nT N\n"), 6, "locked without a value"},
      {config("N 1 0 0\n" + kFive.substr(10), kOptions), 17, "three numbers"},
      {config(kFive, kOptions + "T extra\n"), 9, "no end of the option block"},
      {config(kFive, kOptions, eleven), 21, "eleven definitions"},
      {"V 071387\nN 1 0 0 1\n", 1, "file ends early"},
      {"T no version\n", 18, "no version line"},
  };
  for (const auto& c : cases) {
    print::PrinterConfig out;
    print::ConfigStatus st = print::parse_printer_config(c.text, "t", out);
    EXPECT_FALSE(st.ok) << c.why;
    // The code is compared too, since a broken text could also be refused for a different reason
    // than the one intended.
    EXPECT_EQ(st.reader.error, c.code) << c.why;
  }
}

TEST(PrinterConfig, DefinitionOutOfRange) {
  print::PrinterDefinition d;
  print::ConfigStatus st = print::parse_definition(installed_config(), "morv.pcd", 11, d);
  EXPECT_FALSE(st.ok);
  EXPECT_EQ(st.message, "loadpt() Bad config table value? location=11");
}

}  // namespace
