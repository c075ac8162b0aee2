// The help viewer: full screens of help text from the records of "FORM.HLP".
#include <cstdio>

#include "common/keyboard.h"
#include "common/launcher.h"
#include "common/scratch.h"
#include "common/screen.h"
#include "common/window.h"
#include "platform/dosfs.h"
#include "platform/video.h"

namespace x1007 {

namespace {

// A record: 8 bytes the viewer skips, then 25 rows of 80 cells, each a
// character byte and a colour-class byte.
constexpr long kRecordHeader = 8;
constexpr long kRecordCells = plat::kScreenRows * plat::kScreenCols;
constexpr long kRecordSize = kRecordHeader + 2 * kRecordCells;
static_assert(kRecordSize == 4008);

// Reads record n into buf and paints it; false when the seek or read fails.
bool show_record(plat::File& file, long n, char* buf) {
  if (!plat::file_seek(file, n * kRecordSize, SEEK_SET)) return false;
  long got = 0;
  while (got < kRecordSize) {
    long r = plat::file_read(file, buf + got, static_cast<size_t>(kRecordSize - got));
    if (r <= 0) return false;
    got += r;
  }
  const uint8_t* cells = reinterpret_cast<const uint8_t*>(buf) + kRecordHeader;
  for (long i = 0; i < kRecordCells; ++i) {
    int row = static_cast<int>(i / plat::kScreenCols);
    int col = static_cast<int>(i % plat::kScreenCols);
    put_cell(row, col, cells[2 * i], colour_attr(cells[2 * i + 1] & 15));
  }
  return true;
}

}  // namespace

void show_help(std::string_view file_name, int start_record) {
  plat::File file = plat::file_open(file_name, plat::OpenMode::read);
  if (!file) {
    beep();
    return;
  }
  long long size = plat::file_size(file_name);
  long count = size > 0 ? static_cast<long>(size / kRecordSize) : 0;
  constexpr int kLastRow = plat::kScreenRows - 1, kLastCol = plat::kScreenCols - 1;
  save_window(0, 0, kLastRow, kLastCol);
  set_cursor_shape(15, 0);
  // A start record beyond the file shows the first one.
  long record = (start_record < 0 || start_record >= count) ? 0 : start_record;
  for (;;) {
    char* buf = get_buf(static_cast<size_t>(kRecordSize));
    bool shown = show_record(file, record, buf);
    release_buf(buf);
    if (!shown) {
      beep();
      break;
    }
    int key = read_key();
    if (key == key::Up || key == key::PgUp) {
      if (record > 0) --record;
    } else if (key == key::Down || key == key::PgDn) {
      if (record < count - 1) ++record;
    } else {
      break;
    }
  }
  restore_window(0, 0, kLastRow, kLastCol);
  set_cursor_shape(0, 7);
}

}  // namespace x1007
