// The ^K block commands of the addendum editor and its block files.
#include "form/addendum/addendum_blocks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/screen.h"
#include "common/text.h"
#include "common/window.h"
#include "form/addendum/addendum_file.h"
#include "form/addendum/addendum_paint.h"
#include "form/addendum/block_file.h"
#include "form/addendum/editor_chain.h"
#include "form/documents/doc_library.h"
#include "form/menus/file_picker.h"
#include "platform/dosfs.h"
#include "platform/process.h"
#include "platform/safe_write.h"

namespace form {

using namespace aed;
namespace cls = x1007::cls;
using lineflag::PARA_END;

namespace {

constexpr int kInfoTop = 9, kInfoLeft = 13, kInfoBottom = 15, kInfoRight = 67;

void order_marks(AddendumEditor& ed) {
  BlockMarks& m = ed.marks;
  if (m.begin_line < 0 || m.end_line < 0) return;
  int b = position_of(ed.section, m.begin_line);
  int e = position_of(ed.section, m.end_line);
  if (e < b || (e == b && m.end_col < m.begin_col)) {
    std::swap(m.begin_line, m.end_line);
    std::swap(m.begin_col, m.end_col);
  }
}

struct Piece {
  std::string text;
  uint8_t flags;
};

// The block's characters line by line.
std::vector<Piece> block_pieces(const AddendumEditor& ed, bool with_rulers) {
  std::vector<Piece> out;
  const BlockMarks& m = ed.marks;
  for (int c = m.begin_line; c >= 0; c = next_of(c)) {
    int len = line_length(c);
    int from = c == m.begin_line ? std::min(m.begin_col, len) : 0;
    int to = c == m.end_line ? std::min(m.end_col + 1, len) : len;
    // A block that stops short of its line's end does not take the line's
    // paragraph end with it.
    uint8_t f = flags(c);
    if (to < len) f &= static_cast<uint8_t>(~PARA_END);
    if (with_rulers || !is_ruler(c))
      out.push_back(
          Piece{std::string(L(c).text + from, static_cast<size_t>(std::max(to - from, 0))), f});
    if (c == m.end_line) break;
  }
  return out;
}

// Links new lines (already allocated, texts set) in at the cursor: splitting
// the current line when the cursor stands at column 1 or more (split holds
// the allocated remainder line), else before it.
void link_at_cursor(AddendumEditor& ed, const std::vector<int>& lines, int split) {
  int c = ed.cur;
  int after = -1;  // the line the new ones follow (-1: they go before c)
  if (split >= 0 && ed.col >= line_length(c) && !lines.empty()) {
    // At the line's end there is no remainder to split off: the new lines
    // follow the line and the last of them closes its paragraph.
    free_line(split);
    split = -1;
    if ((flags(c) & PARA_END) != 0) flags(lines.back()) |= PARA_END;
    flags(c) &= static_cast<uint8_t>(~PARA_END);
    after = c;
  }
  if (split >= 0) {
    int len = line_length(c);
    int at = std::min(ed.col, len);
    x1007::copy_text(L(split).text, kLineTextSize,
                     std::string_view(L(c).text + at, static_cast<size_t>(len - at)));
    flags(split) = flags(c);
    L(c).text[at] = '\0';
    flags(c) &= static_cast<uint8_t>(~PARA_END);
    link_after(ed.section, c, split);
    after = c;
  }
  for (int n : lines) {
    if (after >= 0) link_after(ed.section, after, n);
    else link_before(ed.section, c, n);
    after = n;
  }
  // A ruler beside the new lines closes the paragraph next to it.
  if (!lines.empty()) {
    int first = lines.front(), last = lines.back();
    if (is_ruler(next_of(last)) && !is_ruler(last)) flags(last) |= PARA_END;
    if (is_ruler(first) && prev_of(first) >= 0 && !is_ruler(prev_of(first)))
      flags(prev_of(first)) |= PARA_END;
  }
}

// Removes the block's text; the beginning line keeps what stands before the
// block and takes what follows it on the end line (and its paragraph end).
void remove_block_text(AddendumEditor& ed) {
  BlockMarks m = ed.marks;
  int b = m.begin_line, e = m.end_line;
  int blen = line_length(b);
  int bc = std::min(m.begin_col, blen);
  std::string tail;
  {
    int elen = line_length(e);
    int ec = std::min(m.end_col + 1, elen);
    tail.assign(L(e).text + ec, static_cast<size_t>(elen - ec));
  }
  uint8_t end_para = flags(e) & PARA_END;
  if (b != e) {
    for (int c = next_of(b); c >= 0;) {
      int n = next_of(c);
      bool last = c == e;
      unlink_line(ed.section, c);
      free_line(c);
      if (last) break;
      c = n;
    }
    flags(b) = static_cast<uint8_t>((flags(b) & ~PARA_END) | end_para);
  }
  std::string joined = std::string(L(b).text, static_cast<size_t>(bc)) + tail;
  if (static_cast<int>(joined.size()) > kLineKeep) {
    // A joined line longer than a line: the rest goes on a line of its own
    // (the block's lines were freed above, so one is at hand).
    int n = alloc_line();
    if (n >= 0) {
      x1007::copy_text(L(n).text, kLineTextSize, std::string_view(joined).substr(kLineKeep));
      flags(n) = flags(b);
      flags(b) &= static_cast<uint8_t>(~PARA_END);
      link_after(ed.section, b, n);
    }
    joined.resize(kLineKeep);
  }
  x1007::copy_text(L(b).text, kLineTextSize, joined);
  drop_block(ed);
  ed.cur = b;
  ed.col = bc;
}

// The marks name two lines of the section, the beginning first.
bool marks_usable(const AddendumEditor& ed) {
  const BlockMarks& m = ed.marks;
  if (ed.block_state != BlockState::shown || m.begin_line < 0 || m.end_line < 0) return false;
  int b = position_of(ed.section, m.begin_line), e = position_of(ed.section, m.end_line);
  return b >= 0 && e >= b;
}

// Where the cursor stands once the block's text is gone.
void cursor_after_removal(AddendumEditor& ed, const BlockMarks& m, int cur, int col) {
  bool single = m.begin_line == m.end_line;
  if (cur == m.end_line && col > m.end_col) {
    ed.cur = m.begin_line;
    ed.col = single ? col - (m.end_col - m.begin_col + 1) : m.begin_col + (col - m.end_col - 1);
  } else if (line_at(cur).taken) {
    ed.cur = cur;
    ed.col = col;
  } else {
    ed.cur = m.begin_line;
    ed.col = m.begin_col;
  }
  ed.col = std::clamp(ed.col, 0, line_length(ed.cur));
}

}  // namespace

bool copy_block(AddendumEditor& ed, bool move) {
  if (!marks_usable(ed)) return false;
  if (in_block(ed, ed.cur, ed.col)) return false;
  std::vector<Piece> pieces = block_pieces(ed, true);
  if (pieces.empty()) return false;
  // Every line the copy needs, the split line included, is taken before any
  // is linked: a pool running out changes nothing.
  std::vector<int> lines;
  if (!take_lines(static_cast<int>(pieces.size()) + 1, lines)) {
    x1007::beep();
    return false;
  }
  int split_line = lines.back();
  lines.pop_back();
  for (size_t i = 0; i < lines.size(); ++i) {
    x1007::copy_text(L(lines[i]).text, kLineTextSize, pieces[i].text);
    flags(lines[i]) = pieces[i].flags;
  }
  if (move) {
    BlockMarks m = ed.marks;
    int cur = ed.cur, col = ed.col;
    remove_block_text(ed);
    cursor_after_removal(ed, m, cur, col);
  }
  bool split = ed.col >= 1 && !is_ruler(ed.cur);
  if (!split) {
    free_line(split_line);
    split_line = -1;
  }
  link_at_cursor(ed, lines, split_line);
  ed.marks = BlockMarks{lines.front(), 0, lines.back(), std::max(line_length(lines.back()) - 1, 0)};
  ed.block_state = BlockState::none;
  if (!split) ed.cur = lines.front();
  settle_row(ed);
  return true;
}

bool delete_block(AddendumEditor& ed) {
  if (!marks_usable(ed)) return false;
  BlockMarks m = ed.marks;
  int cur = ed.cur, col = ed.col;
  bool inside = in_block(ed, cur, col);
  remove_block_text(ed);
  if (inside) {
    ed.cur = m.begin_line;
    ed.col = m.begin_col;
  } else {
    cursor_after_removal(ed, m, cur, col);
  }
  if (line_length(m.begin_line) > kReflowWidth) {
    int first = reflow_paragraph(ed.section, m.begin_line, 1, nullptr);
    if (ed.cur == m.begin_line || !line_at(ed.cur).taken) ed.cur = first;
  }
  settle_row(ed);
  clamp_col(ed);
  return true;
}

bool write_block_file(AddendumEditor& ed, const char* dos_path) {
  std::vector<BlockLine> lines;
  for (const Piece& p : block_pieces(ed, false))
    lines.push_back(BlockLine{p.text, (p.flags & PARA_END) != 0});
  // Claimed for the write: two programs writing one block file at once never
  // both hear that it was written.
  plat::SharedClaim claim;
  plat::SafeWriteOptions options;
  options.claim = &claim;
  const bool ok = plat::write_file_safely(dos_path, encode_block(lines), options).ok;
  plat::release_shared_file(claim);
  return ok;
}

bool read_block_file(AddendumEditor& ed, const char* dos_path) {
  std::string bytes;
  if (!plat::file_exists(dos_path) || !plat::read_whole_file(dos_path, bytes, 1u << 20))
    return false;
  std::vector<BlockLine> lines;
  if (!decode_block(bytes, lines) || lines.empty()) return false;
  bool split = ed.col >= 1 && !is_ruler(ed.cur);
  int split_line = -1;
  if (split && (split_line = alloc_line()) < 0) return false;
  // The text is laid into the hidden chain first, reflowed to the page, so
  // that a pool running out leaves the section as it was.
  free_chain(kHiddenSection);
  bool ok = true;
  for (const BlockLine& bl : lines) {
    int n = append_empty_line(kHiddenSection);
    if (n < 0) {
      ok = false;
      break;
    }
    for (char ch : bl.text) {
      int len = line_length(n);
      L(n).text[len] = ch;
      L(n).text[len + 1] = '\0';
      if (len + 1 >= kLineKeep) {
        int before = chain_length(kHiddenSection);
        reflow_paragraph(kHiddenSection, n, 1, nullptr);
        if (chain_length(kHiddenSection) == before) {
          ok = false;  // no line for the rest of the paragraph
          break;
        }
        n = last_line(kHiddenSection);
      }
    }
    if (!ok) break;
    if (bl.para_end) flags(n) |= PARA_END;
  }
  if (!ok) {
    free_chain(kHiddenSection);
    if (split_line >= 0) free_line(split_line);
    x1007::beep();
    return false;
  }
  std::vector<int> chain;
  for (int c = g_pool.head[kHiddenSection]; c >= 0; c = next_of(c)) chain.push_back(c);
  for (int c : chain) L(c).prev = L(c).next = -1;
  g_pool.head[kHiddenSection] = -1;
  link_at_cursor(ed, chain, split_line);
  ed.marks = BlockMarks{chain.front(), 0, chain.back(), std::max(line_length(chain.back()) - 1, 0)};
  ed.block_state = BlockState::none;
  if (!split) ed.cur = chain.front();
  settle_row(ed);
  return true;
}

namespace {

void print_block_file(const char* name) {
  x1007::save_window(0, 0, 24, 79);
  std::string reason;
  int rc = run_document_printer(name, reason);
  x1007::restore_window(0, 0, 24, 79);
  // Not started, or started and the block file not printed: both are said,
  // the second with the printer's reason.
  if (rc != 0) {
    if (rc >= 0xFF00) reason.clear();
    reason.resize(std::min<size_t>(reason.size(), 72));
    // A reason too long for the box takes the screen's width.
    const bool wide = reason.size() > 36;
    const int left = wide ? 2 : 20, right = wide ? 77 : 60, text_col = left + 3;
    x1007::save_window(10, left, 15, right + 1);
    x1007::put_dialog(left, 10, right, 14, "", cls::dialog);
    x1007::put_text(11, text_col,
                    rc >= 0xFF00 ? "Error...Cannot Spawn DOC_PRNT.COM"
                                 : "Error...DOC_PRNT.COM could not print",
                    cls::dialog);
    if (!reason.empty()) x1007::put_text(12, text_col, reason, cls::dialog);
    x1007::put_text(13, text_col, "Press any key to continue", cls::dialog);
    x1007::read_key();
    x1007::restore_window(10, left, 15, right + 1);
  }
}

void information_box(AddendumEditor& ed) {
  x1007::save_window(kInfoTop, kInfoLeft, kInfoBottom + 1, kInfoRight + 1);
  x1007::put_dialog(kInfoLeft, kInfoTop, kInfoRight, kInfoBottom, "", cls::dialog);
  x1007::put_text(
      10, 15, x1007::format("Current Section Uses %d Buffer Lines.", buffer_line_count(ed.section)),
      cls::dialog);
  x1007::put_text(13, 15, "This Section will be Printed on Separate Sheet.", cls::dialog);
  x1007::put_text(
      14, 15,
      x1007::format("Current Section Contains %d Print Lines.", print_line_count(ed.section)),
      cls::dialog);
  x1007::read_key();
  x1007::restore_window(kInfoTop, kInfoLeft, kInfoBottom + 1, kInfoRight + 1);
}

}  // namespace

void block_command(AddendumEditor& ed, int) {
  x1007::put_text(kWinTop, 2, "^K ", cls::message);
  x1007::set_cursor(kWinTop, 4);
  int k = x1007::read_key();
  int letter = k >= 1 && k <= 26 ? 'A' + k - 1
                                 : (k > 0 && k < 128 ? x1007::to_upper(static_cast<char>(k)) : 0);
  if (letter != 0) x1007::put_char_at(kWinTop, 4, static_cast<uint8_t>(letter), cls::message);
  char name[kPickResultSize] = {};
  const bool shown = ed.block_state == BlockState::shown;
  switch (letter) {
    case 'B':
      ed.marks.begin_line = ed.cur;
      ed.marks.begin_col = is_ruler(ed.cur) && ed.col > 0 ? kLineKeep : ed.col;
      if (ed.block_state == BlockState::none) {
        ed.block_state = BlockState::marking;
        ed.marks.end_line = ed.marks.end_col = -1;
      }
      order_marks(ed);
      break;
    case 'K':
      if (ed.block_state == BlockState::none) {
        x1007::beep();
        break;
      }
      ed.marks.end_line = ed.cur;
      ed.marks.end_col = ed.col;
      ed.block_state = BlockState::shown;
      order_marks(ed);
      break;
    case 'H':
      if (shown) ed.block_state = BlockState::none;
      else if (ed.marks.begin_line >= 0 && ed.marks.end_line >= 0)
        ed.block_state = BlockState::shown;
      break;
    case 'C':
    case 'V':
      if (!shown) {
        x1007::beep();
        break;
      }
      copy_block(ed, letter == 'V');
      break;
    case 'Y':
      if (!shown) {
        x1007::beep();
        break;
      }
      delete_block(ed);
      break;
    case 'W':
      if (!shown) {
        x1007::beep();
        break;
      }
      if (pick_file(name, "Write Block Name:", true) > 0 && !write_block_file(ed, name)) {
        x1007::beep();
        x1007::show_notice("Error...Cannot write the block file " + std::string(name));
      }
      ed.block_state = BlockState::none;
      break;
    case 'R':
      if (pick_file(name, "Read Block Name:", false) > 0) read_block_file(ed, name);
      ed.block_state = BlockState::none;
      break;
    case 'J':
      if (pick_file(name, "Delete Block Name:", true) > 0) plat::file_delete(name);
      break;
    case 'P':
      if (pick_file(name, "Print Block Name:", false) > 0) print_block_file(name);
      break;
    case '?': information_box(ed); break;
    default: x1007::beep(); break;
  }
  paint_top_frame();
  paint_bottom_frame();
}

}  // namespace form
