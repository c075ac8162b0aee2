/*
 * Checks the calculator that turns typed text into a number. A table of texts and values covers
 * the operators, their precedence, the characters that are skipped and the malformed input. The
 * remaining tests probe the nesting limit, the number of decimals derived from the text, and that
 * the caller's string is left unchanged. Malformed text and division by zero both evaluate to 0,
 * so a result of 0 alone does not tell an error from a true zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "form/calc/expr.h"

namespace {

struct Case {
  const char* text;
  double value;
  const char* why;
};

// Puts the 7 inside the given number of parentheses: nested(2) is "((7))".
std::string nested(int depth) {
  return std::string(static_cast<size_t>(depth), '(') + "7" +
         std::string(static_cast<size_t>(depth), ')');
}

// Skipped characters still separate numbers: "10%3" becomes two numbers without an operator and
// gives 0, while in "$1,200 + 10%" nothing follows the % and the sum is 1210.
TEST(Calculator, EvaluatesTheLanguage) {
  const Case cases[] = {
      {"", 0, "empty expression"},
      {"((120+150)/2)x200", 27000, "example with x"},
      {"((120+150)/2)X200", 27000, "upper-case X"},
      {"((120+150)/2)*200", 27000, "star"},
      {"1.5+2.25", 3.75, "decimals"},
      {"2K+500", 2500, "thousands"},
      {"$1,200 + 10%", 1210, "dollar, comma and percent skipped"},
      {"2+3*4", 14, "precedence"},
      {"(2+3)*4", 20, "parentheses"},
      {"10-4-3", 3, "left associative minus"},
      {"100/10/2", 5, "left associative divide"},
      {"2*-3", -6, "unary minus after an operator"},
      {"-(1+2)", -3, "unary minus before a parenthesis"},
      {"-5+2", -3, "unary minus at the start"},
      {"--3", 0, "double minus"},
      {"+3", 0, "unary plus"},
      {"2*+3", 0, "plus after an operator"},
      {"5/0", 0, "division by zero"},
      {"5/(2-2)", 0, "division by a computed zero"},
      {"(1+2", 0, "unclosed parenthesis"},
      {"1+)2", 0, "stray closing parenthesis"},
      {"3 4", 0, "two numbers"},
      {".", 0, "a lone point"},
      {"1.2.3", 0, "a second point starts another number"},
      {"abc", 0, "no number at all"},
      {"2k+500", 2500, "thousands in lower case"},
      {"5 K", 5, "a K apart from the number is skipped"},
      {"1,000/4", 250, "comma inside a number"},
      {"(((1)))", 1, "nested parentheses"},
      {"-2*-3", 6, "unary minus on both factors"},
      {"2-(-3)", 5, "unary minus inside parentheses"},
      {"8/2*4", 16, "divide and multiply left to right"},
      {"1+2*3-4/2", 5, "mixed precedence"},
      {"10%3", 0, "a skipped % splits two numbers"},
      {"1..5", 0, "a second point starts another number"},
      {"*3", 0, "operator first"},
      {"3-", 0, "operator last"},
      {"2*(3", 0, "unclosed after an operator"},
      {"7)", 0, "closing parenthesis only"},
      {"()", 0, "empty parentheses"},
      {"-", 0, "a lone minus"},
      {".5+.25", 0.75, "numbers starting with a point"},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(form::expr_evaluate(c.text), c.value) << c.text << " (" << c.why << ")";
  // A third has no exact double, so this one is compared within a tolerance.
  EXPECT_NEAR(form::expr_evaluate("10/3"), 3.3333333, 1e-6);
}

TEST(Calculator, StackHoldsSeventeenNestedParentheses) {
  EXPECT_DOUBLE_EQ(form::expr_evaluate(nested(17)), 7);
  // One level more than fits gives 0, like other malformed text.
  EXPECT_DOUBLE_EQ(form::expr_evaluate(nested(18)), 0);
}

// The count comes from the digits typed, not from the result: "10/3" gives 0 although its value
// has a fraction, and "10.0/3" gives 1.
TEST(Calculator, DecimalsFollowTheMostTypedAfterAPoint) {
  EXPECT_EQ(form::expr_decimals("1.5+2.25"), 2);
  EXPECT_EQ(form::expr_decimals("10/3"), 0);
  EXPECT_EQ(form::expr_decimals("10.0/3"), 1);
}

TEST(Calculator, EvaluationLeavesTheTextAlone) {
  std::string text = "2x3";
  form::expr_evaluate(text);
  EXPECT_EQ(text, "2x3");
}

}  // namespace
