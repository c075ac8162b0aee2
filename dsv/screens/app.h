// The data service's state for one run, and its screens. Each screen is a
// row of the screen table (screens.cpp): it runs until the appraiser goes
// elsewhere and returns the screen to show next.
#pragma once
#include <string>

#include "dsv/report/comp_column.h"
#include "dsv/report/report_file.h"
#include "dsv/search/search.h"
#include "dsv/store/store.h"

namespace dsv {

enum ScreenId : int { s_search, s_subject, s_import, s_photos, s_exit, kScreenIds };

struct App {
  ReportFile report;  // not loaded for "dsv import"
  Store store;
  char letter = 0;          // the page letter the form program was on
  int column = 0;           // 2..4 the comparable to fill, 0 asked at the pick
  Rental subject_row;       // the store's row of the subject (id 0 when none)
  Place subject;            // where the subject is, when known
  Query query;              // the last search's criteria
  std::string import_file;  // a file to import at once ("dsv import FILE")
  std::string summary;      // told after the program ends
  std::string message;      // shown on the next screen
};

struct ScreenDef {
  ScreenId id;
  const char* name;
  ScreenId (*run)(App& app);
};
const ScreenDef& screen_def(ScreenId id);

ScreenId run_search_screen(App& app);
ScreenId run_subject_screen(App& app);
ScreenId run_import_screen(App& app);
ScreenId run_photo_screen(App& app);

// The subject's row and place from the store (by its address).
void look_up_subject(App& app);
// Keeps the report's subject and comparables in the store; the message
// tells how many rows were added and updated, or why none.
std::string store_report_rentals(App& app);
// Keeps the subject alone (its place typed on the search screen).
std::string store_subject(App& app);

// Shared drawing: the title row, the key line (row 24) and a message on
// row 23.
void draw_frame(const char* title, const char* keys);
void rule(int row, int col, int length);  // a plain horizontal line
void show_message(const std::string& text);
// A yes/no question on row 23; true for Y (Enter takes the default).
bool ask_yes(const std::string& question, bool default_yes);

}  // namespace dsv
