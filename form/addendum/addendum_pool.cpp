// The addendum line pool, the section chains and the paragraph reflow.
#include "form/addendum/addendum_pool.h"

#include <algorithm>
#include <cstring>

namespace form {

LinePool g_pool;

AddendumSection g_sections[kSectionCount] = {
    {"1", "1  1. <Beginning Addenda>"},
    {"E-1-1", "E  E. Comments on Rental Data"},
    {"F-1-1", "F  F. Final Reconciliation"},
    {"2", "2  2. <Ending Addenda>"},
};

namespace {

AddendumLine g_dummy;  // what line_at(-1) gives: never linked, never kept

bool is_head(int line) {
  for (int16_t h : g_pool.head)
    if (h == line) return true;
  return false;
}

bool slot_free(int i) {
  const AddendumLine& l = g_pool.line[i];
  return !l.taken && l.prev == -1 && l.next == -1 && !is_head(i);
}

bool valid(int line) { return line >= 0 && line < kPoolLines; }

void clear_marks_on(BlockMarks* marks, int line) {
  if (marks == nullptr) return;
  if (marks->begin_line == line || marks->end_line == line) *marks = BlockMarks{};
}

bool breakable(char c) { return c == ' ' || c == '-'; }

// How many leading characters of a next line's text fit after room columns:
// up to a blank (moved with the text and dropped at the end when it stands
// last) or a '-' within the room; a word that does not fit moves nothing,
// except that an empty line takes 77 characters of a line too long to break.
int movable(const char* n, int nlen, int room, bool c_empty) {
  if (room <= 0 || nlen == 0) return 0;
  if (nlen <= room) return nlen;
  int best = 0;
  for (int j = 0; j <= room && j < nlen; ++j) {
    if (n[j] == ' ') best = j + 1;
    else if (n[j] == '-' && j < room) best = j + 1;
  }
  if (best > 0) return std::min(best, room + 1);
  if (c_empty && nlen > kReflowWidth) return kReflowWidth;
  return 0;
}

void drop_trailing_blank(AddendumLine& c) {
  size_t n = std::strlen(c.text);
  if (n > 0 && c.text[n - 1] == ' ') c.text[n - 1] = '\0';
}

// Whether a line follows c: at the end of the section, with append, an
// empty one is added (and c then ends its paragraph).
bool line_follows(int section, int c, bool append) {
  if (g_pool.line[c].next >= 0) return true;
  if (!append) return false;
  int n = alloc_line();
  if (n < 0) return false;
  link_after(section, c, n);
  g_pool.line[c].flags |= lineflag::PARA_END;
  return true;
}

}  // namespace

void alloc_pool() {
  // A line still in its first state is only looked at: at start the whole
  // pool is, and writing it would copy every page of it for nothing.
  static const AddendumLine kFree{};
  for (AddendumLine& l : g_pool.line)
    if (std::memcmp(&l, &kFree, sizeof l) != 0) l = kFree;
  for (int16_t& h : g_pool.head) h = -1;
  g_pool.free_count = kPoolLines;
  g_pool.rover = -1;
}

void free_pool() { alloc_pool(); }

int alloc_line() {
  for (int probe = 0; probe < kPoolLines; ++probe) {
    g_pool.rover = static_cast<int16_t>(g_pool.rover >= kPoolLines - 1 ? 0 : g_pool.rover + 1);
    if (slot_free(g_pool.rover)) {
      AddendumLine& l = g_pool.line[g_pool.rover];
      l = AddendumLine{};
      l.taken = true;
      --g_pool.free_count;
      return g_pool.rover;
    }
  }
  return -1;
}

void free_line(int line) {
  if (!valid(line)) return;
  bool was_taken = g_pool.line[line].taken;
  g_pool.line[line] = AddendumLine{};
  if (was_taken) ++g_pool.free_count;
}

int count_free_lines() {
  int n = 0;
  for (int i = 0; i < kPoolLines; ++i) n += slot_free(i) && g_pool.line[i].text[0] == '\0' ? 1 : 0;
  g_pool.free_count = static_cast<int16_t>(n);
  return n;
}

int section_of_id(const char* id) {
  if (id == nullptr) return -1;
  for (int s = 0; s < kSectionCount; ++s)
    if (std::strcmp(g_sections[s].id, id) == 0) return s;
  return -1;
}

AddendumLine& line_at(int line) {
  if (!valid(line)) {
    g_dummy = AddendumLine{};
    return g_dummy;
  }
  return g_pool.line[line];
}

int line_length(int line) {
  return valid(line) ? static_cast<int>(strnlen(g_pool.line[line].text, kLineTextSize - 1)) : 0;
}

bool is_ruler(int line) { return valid(line) && (g_pool.line[line].flags & lineflag::RULER) != 0; }

int last_line(int section) {
  int c = g_pool.head[section];
  for (int guard = 0; c >= 0 && g_pool.line[c].next >= 0 && guard < kPoolLines; ++guard)
    c = g_pool.line[c].next;
  return c;
}

int chain_length(int section) {
  int n = 0;
  for (int c = g_pool.head[section]; c >= 0 && n < kPoolLines; c = g_pool.line[c].next) ++n;
  return n;
}

void link_after(int section, int at, int line) {
  AddendumLine& l = g_pool.line[line];
  if (at < 0) {
    l.prev = -1;
    l.next = g_pool.head[section];
    if (l.next >= 0) g_pool.line[l.next].prev = static_cast<int16_t>(line);
    g_pool.head[section] = static_cast<int16_t>(line);
    return;
  }
  AddendumLine& a = g_pool.line[at];
  l.prev = static_cast<int16_t>(at);
  l.next = a.next;
  if (a.next >= 0) g_pool.line[a.next].prev = static_cast<int16_t>(line);
  a.next = static_cast<int16_t>(line);
}

void link_before(int section, int at, int line) {
  if (at < 0) {
    link_after(section, last_line(section), line);
    return;
  }
  AddendumLine& a = g_pool.line[at];
  if (a.prev < 0) {
    link_after(section, -1, line);
    return;
  }
  link_after(section, a.prev, line);
}

void unlink_line(int section, int line) {
  AddendumLine& l = g_pool.line[line];
  if (l.prev >= 0) g_pool.line[l.prev].next = l.next;
  if (l.next >= 0) g_pool.line[l.next].prev = l.prev;
  if (g_pool.head[section] == line) g_pool.head[section] = l.next;
  l.prev = l.next = -1;
}

void free_chain(int section) {
  int c = g_pool.head[section];
  g_pool.head[section] = -1;
  for (int guard = 0; c >= 0 && guard < kPoolLines; ++guard) {
    int n = g_pool.line[c].next;
    free_line(c);
    c = n;
  }
}

int append_empty_line(int section) {
  int n = alloc_line();
  if (n >= 0) link_after(section, last_line(section), n);
  return n;
}

int section_first_line(int section, bool skip_heading, bool append) {
  int c = g_pool.head[section];
  if (c < 0) return -1;
  while (is_ruler(c)) {
    if (!line_follows(section, c, append)) return -1;
    c = g_pool.line[c].next;
  }
  while ((g_pool.line[c].flags & lineflag::TEMPLATE) != 0 && !is_ruler(c)) {
    if (!line_follows(section, c, append)) return -1;
    if (skip_heading && (g_pool.line[c].flags & lineflag::PARA_END) != 0) {
      for (int d = g_pool.line[c].next; d >= 0; d = g_pool.line[d].next)
        if (g_pool.line[d].text[0] != '\0' && !is_ruler(d)) return d;
      return -1;
    }
    c = g_pool.line[c].next;
  }
  // A ruler below the heading: the first line is below it.
  while (is_ruler(c)) {
    if (g_pool.line[c].next < 0) return append ? (append_empty_line(section)) : -1;
    c = g_pool.line[c].next;
  }
  return c;
}

bool section_holds_text(int section) {
  int f = section_first_line(section, true, false);
  if (f < 0) return false;
  return !(g_pool.line[f].text[0] == '\0' && g_pool.line[f].next < 0);
}

int print_line_count(int section) {
  int head = g_pool.head[section];
  if (head < 0) return 0;
  int last = last_line(section);
  while (last != head && g_pool.line[last].text[0] == '\0') last = g_pool.line[last].prev;
  if (last == head && g_pool.line[head].text[0] == '\0') return 0;
  int n = 0;
  for (int c = head; c >= 0; c = g_pool.line[c].next) {
    if (!is_ruler(c)) ++n;
    if (c == last) break;
  }
  return n;
}

int buffer_line_count(int section) { return chain_length(section); }

int reflow_paragraph(int section, int line, int count, BlockMarks* marks) {
  if (!valid(line) || is_ruler(line)) return line;
  int result = line;
  int c = line;
  bool split = false;
  for (int guard = 0; c >= 0 && count != 0 && guard < 4 * kPoolLines; ++guard) {
    AddendumLine* cl = &g_pool.line[c];
    // 1. A line too long for the page: a new line before it takes its head.
    if (line_length(c) > kReflowWidth) {
      int h = alloc_line();
      if (h < 0) {
        cl->text[kLineKeep] = '\0';
      } else {
        AddendumLine& hl = g_pool.line[h];
        hl.flags = cl->flags & static_cast<uint8_t>(~lineflag::PARA_END);
        link_before(section, c, h);
        if (c == result) result = h;
        clear_marks_on(marks, c);
        c = h;
        cl = &hl;
        split = true;
      }
    }
    // 2. The paragraph ends here.
    if (cl->next < 0 || (cl->flags & lineflag::PARA_END) != 0) break;
    int n = cl->next;
    if (is_ruler(n)) break;
    AddendumLine& nl = g_pool.line[n];
    // 3. Pull the next line's leading words up.
    if (cl->text[0] != '\0' || split) {
      int clen = line_length(c);
      bool c_empty = clen == 0;
      if (!c_empty && !breakable(cl->text[clen - 1])) {
        cl->text[clen++] = ' ';
        cl->text[clen] = '\0';
      }
      int nlen = line_length(n);
      int take = movable(nl.text, nlen, kReflowWidth - clen, c_empty);
      take = std::min(take, kLineTextSize - 1 - clen);
      std::memcpy(cl->text + clen, nl.text, static_cast<size_t>(take));
      cl->text[clen + take] = '\0';
      std::memmove(nl.text, nl.text + take, static_cast<size_t>(nlen - take + 1));
      drop_trailing_blank(*cl);
      if (nl.text[0] != '\0') {
        bool merge = split && (nl.flags & lineflag::PARA_END) == 0 && nl.next >= 0 &&
                     !is_ruler(nl.next) && line_length(n) + line_length(nl.next) < kReflowWidth;
        if (!merge && count > 0) --count;
        c = n;
        split = false;
        continue;
      }
      cl->flags =
          static_cast<uint8_t>((cl->flags & ~lineflag::PARA_END) | (nl.flags & lineflag::PARA_END));
      clear_marks_on(marks, n);
      unlink_line(section, n);
      free_line(n);
      continue;
    }
    // 4. An empty line inside a paragraph goes.
    int next = cl->next;
    unlink_line(section, c);
    clear_marks_on(marks, c);
    free_line(c);
    if (c == result) result = next;
    c = next;
  }
  return result;
}

}  // namespace form
