#include <gtest/gtest.h>

#include <string>

#include "form/expr.h"

namespace {

struct Case {
  const char* text;
  double value;
  const char* why;
};

std::string nested(int depth) {
  return std::string(static_cast<size_t>(depth), '(') + "7" + std::string(static_cast<size_t>(depth), ')');
}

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
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(form::expr_evaluate(c.text), c.value) << c.text << " (" << c.why << ")";
  EXPECT_NEAR(form::expr_evaluate("10/3"), 3.3333333, 1e-6);
}

TEST(Calculator, StackHoldsSeventeenNestedParentheses) {
  EXPECT_DOUBLE_EQ(form::expr_evaluate(nested(17)), 7);
  EXPECT_DOUBLE_EQ(form::expr_evaluate(nested(18)), 0);
}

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
