// The calculator's shift-reduce parser: a state machine over tokens with a
// 20-entry stack of (state, value).
//
//   expression := expression + term | expression - term | term
//   term       := term * factor | term / factor | factor
//   factor     := - primary | primary
//   primary    := NUMBER | ( expression )
#include "form/calc/expr.h"

#include "common/numfmt.h"
#include "common/text.h"

namespace form {

Scanned expr_scan(std::string_view s, size_t& pos) {
  // A lower-case 'x' is not in the set and would be skipped, hence the upper-cased text. The comma
  // is missing too: it counts only inside a number.
  static constexpr std::string_view kTokenChars = "0123456789.+-*X/()";
  while (pos < s.size() && kTokenChars.find(s[pos]) == std::string_view::npos) ++pos;
  if (pos >= s.size()) return {Token::end, 0};
  char c = s[pos];
  if (x1007::is_digit(c) || c == '.') {
    size_t start = pos;
    bool dot = false;
    // The second '.' is left unread, so "1.2.3" scans as 1.2 and .3. Two numbers in a row fit no
    // rule, and expr_evaluate answers 0.
    while (pos < s.size() && (x1007::is_digit(s[pos]) || s[pos] == ',' || s[pos] == '.')) {
      if (s[pos] == '.') {
        if (dot) break;  // a second '.' ends the number
        dot = true;
      }
      ++pos;
    }
    // Only a K directly after the number belongs to it; in "12 K" the K is skipped by the next
    // scan.
    if (pos < s.size() && s[pos] == 'K') ++pos;
    std::string_view text = s.substr(start, pos - start);
    if (text == ".") return {Token::bad, 0};
    double v = x1007::parse_number(text, static_cast<int>(text.size())).value;
    return {Token::number, v};
  }
  ++pos;
  switch (c) {
    case '(': return {Token::lparen, 0};
    case ')': return {Token::rparen, 0};
    case '+': return {Token::plus, 0};
    case '-': return {Token::minus, 0};
    case '/': return {Token::divide, 0};
    default: return {Token::times, 0};  // '*' or 'X'
  }
}

namespace {

// Each open parenthesis holds one entry until it is closed. Seventeen around a single number just
// fit: the start state, 17 '(', the expression and the first ')' make 20.
constexpr int kStackSize = 20;

// Nonterminals a reduction produces.
enum class Sym { expression, term, factor, signed_primary, primary, atom };

// Operators and parentheses carry the value 0; only numbers and reduced symbols have one that is
// used.
struct Entry {
  int state;
  double value;
};

struct Parser {
  Entry stack[kStackSize];
  int depth = 0;
  bool failed = false;

  bool push(int state, double value) {
    if (depth >= kStackSize) {
      failed = true;
      return false;
    }
    stack[depth++] = {state, value};
    return true;
  }
  double pop() { return stack[--depth].value; }
  int top() const { return stack[depth - 1].state; }
};

// States where an operand may start: start, after '(', after + - * /.
bool operand_state(int s) { return s == 0 || s == 9 || s == 12 || s == 13 || s == 14 || s == 15; }

// Goto after a reduction, by the state now on top. -1: no transition (cannot
// happen for a well-formed table walk).
int goto_state(Sym sym, int from) {
  switch (sym) {
    // At the bottom of the stack an expression waits for the end of the text (1), after '(' for
    // the ')' (19).
    case Sym::expression: return from == 0 ? 1 : from == 9 ? 19 : -1;
    case Sym::term: return (from == 0 || from == 9) ? 2 : from == 12 ? 21 : from == 13 ? 22 : -1;
    case Sym::factor:
      return (from == 0 || from == 9 || from == 12 || from == 13) ? 3
             : from == 14                                         ? 23
             : from == 15                                         ? 24
                                                                  : -1;
    case Sym::signed_primary: return operand_state(from) ? 4 : -1;
    case Sym::primary: return operand_state(from) ? 6 : from == 5 ? 17 : -1;
    case Sym::atom: return (operand_state(from) || from == 5) ? 8 : -1;
  }
  return -1;
}

// Pops n symbols, pushes the goto state for sym with value v.
bool reduce(Parser& p, int n, Sym sym, double v) {
  // The symbols go first, so that top() is the state before the rule began. The caller has already
  // read their values into v, and since n is at least 1 the push always has room.
  p.depth -= n;
  int next = goto_state(sym, p.top());
  if (next < 0) {
    p.failed = true;
    return false;
  }
  return p.push(next, v);
}

}  // namespace

// The state on top and one token of lookahead decide between shifting the token and reducing a
// finished rule. "2+3x4" holds 2 and + on the stack while 3x4 becomes 12, then adds to 14.
double expr_evaluate(std::string_view text) {
  std::string upper = x1007::upper(text);
  size_t pos = 0;
  Parser p;
  p.push(0, 0);
  Scanned look = expr_scan(upper, pos);
  for (int guard = 0; guard < 100000 && !p.failed; ++guard) {
    int s = p.top();
    Token t = look.token;
    auto shift = [&](int state) {
      if (p.push(state, look.value)) look = expr_scan(upper, pos);
    };
    // A minus here is a sign, so "2x-3" gives -6. State 5 takes no second one: "--3" gives 0.
    if (operand_state(s)) {
      if (t == Token::number) shift(10);
      else if (t == Token::minus) shift(5);
      else if (t == Token::lparen) shift(9);
      else return 0;
      continue;
    }
    switch (s) {
      case 1:
        if (t == Token::end) return p.stack[p.depth - 1].value;
        if (t == Token::plus) shift(12);
        else if (t == Token::minus) shift(13);
        else return 0;
        break;
      case 2:
        // A following * or / keeps the term open; any other token closes it into an expression.
        if (t == Token::times) shift(14);
        else if (t == Token::divide) shift(15);
        else reduce(p, 1, Sym::expression, p.stack[p.depth - 1].value);
        break;
      case 3: reduce(p, 1, Sym::term, p.stack[p.depth - 1].value); break;
      case 4: reduce(p, 1, Sym::factor, p.stack[p.depth - 1].value); break;
      case 5:
        if (t == Token::number) shift(10);
        else if (t == Token::lparen) shift(9);
        else return 0;
        break;
      case 6: reduce(p, 1, Sym::signed_primary, p.stack[p.depth - 1].value); break;
      case 8: reduce(p, 1, Sym::primary, p.stack[p.depth - 1].value); break;
      case 10: reduce(p, 1, Sym::atom, p.stack[p.depth - 1].value); break;
      case 17: reduce(p, 2, Sym::signed_primary, -p.stack[p.depth - 1].value); break;
      // The end of the text is not accepted here, so "(1+2" gives 0.
      case 19:
        if (t == Token::plus) shift(12);
        else if (t == Token::minus) shift(13);
        else if (t == Token::rparen) shift(27);
        else return 0;
        break;
      // The right operand waits for * and /, but + and - reduce at once, which groups from the
      // left: "8-3-2" is 5-2 = 3. The operator lies between the two values, hence depth - 3 for
      // the left one.
      case 21:
      case 22:
        if (t == Token::times) shift(14);
        else if (t == Token::divide) shift(15);
        else {
          double right = p.stack[p.depth - 1].value, left = p.stack[p.depth - 3].value;
          reduce(p, 3, Sym::expression, s == 21 ? left + right : left - right);
        }
        break;
      case 23:
        reduce(p, 3, Sym::term, p.stack[p.depth - 3].value * p.stack[p.depth - 1].value);
        break;
      case 24: {
        double right = p.stack[p.depth - 1].value;
        // Abandons the whole expression, not just this term: "1+4/0" gives 0.
        if (right == 0) return 0;
        reduce(p, 3, Sym::term, p.stack[p.depth - 3].value / right);
        break;
      }
      case 27: reduce(p, 3, Sym::atom, p.stack[p.depth - 2].value); break;
      default: return 0;
    }
  }
  return 0;
}

// Counts digits as typed, not those of the result: "1.5+2.25" gives 2 and "10/4" gives 0.
int expr_decimals(std::string_view text) {
  int best = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '.') continue;
    int n = 0;
    while (i + 1 + n < text.size() && x1007::is_digit(text[i + 1 + n])) ++n;
    if (n > best) best = n;
  }
  return best;
}

}  // namespace form
