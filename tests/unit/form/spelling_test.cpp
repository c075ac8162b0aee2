// The spelling check: which words are looked up, the dictionary and the
// personal word list, and Ctrl-Q L in a form field with its answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "form/editor/line_editor.h"
#include "form/spelling/dictionary.h"
#include "form/spelling/words.h"
#include "platform/dosfs.h"
#include "platform/video.h"
#include "tests/support/fault_loop.h"
#include "tests/support/setting_text.h"
#include "tests/support/test_support.h"

namespace {

using namespace x1007::key;

const std::string kSmall = std::string(X1007_FIXTURES) + "/spelling/small";

TEST(SpellingWords, WordsAndWhichAreLookedUp) {
  std::vector<std::string> seen;
  const std::string text = "The tenant's 2-car garage, GLA 1,200 sq.ft. x2 Mgr.";
  for (const form::WordSpan& w : form::words_in(text))
    seen.push_back(text.substr(size_t(w.start), size_t(w.len)));
  EXPECT_EQ(seen, (std::vector<std::string>{"The", "tenant's", "2", "car", "garage", "GLA", "1",
                                            "200", "sq", "ft", "x2", "Mgr"}));
  const std::vector<std::string> abbrevs = {"S", "SIMILAR", "P", "PROPERTY", "MGR"};
  struct Case {
    const char* word;
    bool checked;
  } cases[] = {
      {"garage", true},   {"Garage", true}, {"tenant's", true}, {"x2", false},  // a digit
      {"GLA", false},                    // an abbreviation in capitals
      {"Mgr", false},                    // one of the appraiser's abbreviations
      {"mgr", false},     {"a", false},  // one letter
      {"caf\x82", false},                // outside ASCII
  };
  for (const Case& c : cases)
    EXPECT_EQ(form::word_is_checked(c.word, abbrevs), c.checked) << c.word;
}

class Spelling : public ::testing::Test {
 protected:
  std::string root;
  void SetUp() override {
    root = testsupport::make_temp_dir("spelling");
    std::filesystem::create_directories(root + "/DOCS");
    plat::drives_init(("C=" + root).c_str(), root.c_str());
    testsupport::put_setting_text(x1007::setting::DOCPATH, "C:", 3);
    testsupport::put_setting_text(x1007::setting::DOCPATH + 3, "\\DOCS\\", 64);
    ::setenv("X1007_DICTIONARY", kSmall.c_str(), 1);
    form::spelling_close();
    x1007::clear_keys();
  }
  void TearDown() override {
    ::unsetenv("X1007_DICTIONARY");
    form::spelling_close();
  }
  std::string words_file() { return root + "/DOCS/WORDS.DIC"; }
};

TEST_F(Spelling, DictionarySuggestionsAndThePersonalList) {
  testsupport::write_file(words_file(), "Zillow\n");
  ASSERT_TRUE(form::spelling_available());
  EXPECT_TRUE(form::spelling_known("house"));
  EXPECT_TRUE(form::spelling_known("Zillow"));  // from the personal list
  EXPECT_FALSE(form::spelling_known("hosue"));
  std::vector<std::string> s = form::spelling_suggestions("hosue", 5);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s[0], "house");
  EXPECT_LE(form::spelling_suggestions("strete", 2).size(), 2u);

  // A word added is known at once and in the next run.
  EXPECT_TRUE(form::spelling_add_personal("duplexes"));
  EXPECT_TRUE(form::spelling_known("duplexes"));
  EXPECT_EQ(testsupport::read_file(words_file()), "Zillow\nduplexes\n");
  form::spelling_close();
  EXPECT_TRUE(form::spelling_known("duplexes"));
}

// The dictionary is looked up in a helper program; one that goes away is
// started again with the personal words and those added in the run, and a
// word is never reported as misspelt or known on a lost answer.
TEST_F(Spelling, AHelperThatWentAwayIsStartedAgain) {
  testsupport::write_file(words_file(), "Zillow\n");
  ASSERT_TRUE(form::spelling_available());
  ASSERT_TRUE(form::spelling_add_personal("duplexes"));
  std::string children =
      testsupport::read_file("/proc/self/task/" + std::to_string(::getpid()) + "/children");
  int helper = std::atoi(children.c_str());
  ASSERT_GT(helper, 0) << children;
  ::kill(helper, SIGKILL);
  EXPECT_FALSE(form::spelling_known("hosue"));
  EXPECT_TRUE(form::spelling_known("Zillow"));
  EXPECT_TRUE(form::spelling_known("duplexes"));
  EXPECT_EQ(form::spelling_suggestions("hosue", 5).at(0), "house");
}

TEST_F(Spelling, ThePersonalListIsReplacedWhole) {
  ASSERT_TRUE(form::spelling_available());
  testsupport::fault_loop_replacing(words_file(), "Zillow\n", "Zillow\ncondo\n",
                                    [] { return form::spelling_add_personal("condo"); });
}

TEST_F(Spelling, WithoutADictionaryTheKeySaysSo) {
  ::setenv("X1007_DICTIONARY", (root + "/none").c_str(), 1);
  form::spelling_close();
  EXPECT_FALSE(form::spelling_available());
  form::set_insert_mode(true);
  form::g_line.addendum_mode = false;
  form::build_line_layout(5, 10, 40);
  form::load_field_text("the hosue");
  x1007::clear_keys();
  for (int k : {Enter, int('x'), int('L'), ctrl('Q')}) x1007::push_key(k);
  // The notice takes the x; the text stays as it was.
  std::string text = form::edit_text(0, false);
  EXPECT_EQ(text, "the hosue");
}

// Ctrl-Q L over a field: every unknown word in turn, answered with the keys.
TEST_F(Spelling, EachUnknownWordIsAnsweredInTurn) {
  struct Case {
    const char* what;
    std::vector<int> answers;
    const char* kept;
  } cases[] = {
      {"take the first suggestion twice", {'1', '1'}, "the house is in a quiet street"},
      {"skip the first, take the second", {' ', '1'}, "the hosue is in a quiet street"},
      {"stop at the first", {Esc}, "the hosue is in a quiet strete"},
      {"add the first to the list", {'a', ' '}, "the hosue is in a quiet strete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form::spelling_close();
    testsupport::write_file(words_file(), "");
    form::set_insert_mode(true);
    form::g_line.addendum_mode = false;
    form::g_line.prompt = false;
    form::build_line_layout(5, 10, 40);
    form::load_field_text("the hosue is in a quiet strete");
    std::vector<int> keys = {ctrl('Q'), 'L'};
    keys.insert(keys.end(), c.answers.begin(), c.answers.end());
    if (c.answers.back() != Esc) keys.push_back('x');  // the "Spelling checked" notice
    keys.push_back(Enter);
    x1007::clear_keys();
    for (size_t i = keys.size(); i > 0; --i) x1007::push_key(keys[i - 1]);
    std::string text = form::edit_text(0, false);
    EXPECT_EQ(text, c.kept);
    EXPECT_EQ(x1007::read_key(), Enter);
  }
  EXPECT_EQ(testsupport::read_file(words_file()), "hosue\n");
}

// After a word is replaced by a longer one, typing goes on where the
// appraiser left off, not a few characters short of it inside a word.
TEST_F(Spelling, TypingGoesOnWhereItStoodAfterAReplacement) {
  struct Case {
    const char* what;
    std::vector<int> before;  // keys that place the cursor
    const char* kept;
  } cases[] = {
      {"at the end", {End}, "a well kept house!"},
      {"before a later word",
       {Home, Right, Right, Right, Right, Right, Right},
       "a well !kept house"},
      {"before the word", {Home}, "!a well kept house"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form::set_insert_mode(true);
    form::g_line.addendum_mode = false;
    form::g_line.prompt = false;
    form::build_line_layout(5, 10, 40);
    form::load_field_text("a wel kept house");
    std::vector<int> keys = c.before;
    // "wel" takes "well"; a key for the "Spelling checked" notice; then typing.
    for (int k : {ctrl('Q'), int('L'), int('1'), int('x'), int('!'), Enter}) keys.push_back(k);
    x1007::clear_keys();
    for (size_t i = keys.size(); i > 0; --i) x1007::push_key(keys[i - 1]);
    EXPECT_EQ(std::string(form::edit_text(0, false)), c.kept);
  }
}

}  // namespace
