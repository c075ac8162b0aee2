// The calculator's expression language: + - x * / ( ), numbers with commas,
// one '.', an optional K; '$', '%', blanks and other letters are skipped.
#pragma once
#include <string>
#include <string_view>

namespace form {

enum class Token { plus, minus, times, divide, lparen, rparen, number, end, bad };

struct Scanned {
  Token token = Token::end;
  double value = 0;  // for number tokens
};

// Scans one token from an upper-cased text at pos and advances pos.
Scanned expr_scan(std::string_view upper_text, size_t& pos);

// The value of the expression, 0 when it is not well formed, divides by an
// exact zero or overflows the 20-entry parse stack.
double expr_evaluate(std::string_view text);

// The most digits typed directly after any '.' of the expression.
int expr_decimals(std::string_view text);

}  // namespace form
