// The data service's figures, each beside its reference measured in the
// same run: a 100,000-row export imported by dsv against the sqlite3 shell
// importing the same file into a bare table, a search over the 100,000
// rentals, and the import's memory against an export twice the size.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "dsv/search/search.h"
#include "dsv/store/store.h"
#include "platform/dosfs.h"

namespace {

// Timed imports per program. main lets --repeats change it but never below 1, because the minimum
// and median need at least one sample.
int g_repeats = 5;

using benchfiles::bin_dir;
using benchfiles::Ran;

// Runs argv in cwd with env added, output dropped.
Ran run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        const std::string& cwd) {
  return benchfiles::run_quiet(argv, env, cwd);
}

double seconds_of(const std::function<void()>& job) {
  // The steady clock is not moved by changes to the system time, so a difference can't come out
  // negative.
  auto start = std::chrono::steady_clock::now();
  job();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string num(double v, int decimals = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// A made-up export of n rentals in the columns an MLS gives: three years of
// leases over a region of about 70 by 50 miles.
void write_export(const std::string& path, int n) {
  // Binary mode, so the written \r\n line ends and the leading byte order mark reach the file as
  // they are.
  std::ofstream out(path, std::ios::binary);
  out << "\xEF\xBB\xBFListingId,UnparsedAddress,City,PostalCode,ClosePrice,CloseDate,LeaseTerm,"
         "LivingArea,BedroomsTotal,BathroomsTotalInteger,RoomsTotal,YearBuilt,"
         "ArchitecturalStyle,GarageSpaces,Basement,Latitude,Longitude,PublicRemarks\r\n";
  static const char* kStreets[] = {"Oak St",    "Maple Ave", "Elm St",      "Cedar Ln",
                                   "Walnut Dr", "Birch Ct",  "Chestnut Rd", "Willow Way",
                                   "Spruce Pl", "Pine St"};
  static const char* kCities[] = {"Springfield", "Chatham", "Rochester", "Sherman"};
  // The seed starts over on every call, so the exports repeat from run to run and the larger one
  // begins with the same rentals as the smaller.
  unsigned seed = 1007;
  // Unsigned overflow wraps by definition. The low 8 bits are dropped and the next 16 kept, giving
  // 0 to 65535.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int i = 0; i < n; ++i) {
    // Living area runs from 700 to 2799. The rent below follows from it and the bedrooms: 1500
    // with 3 bedrooms gives 500 + 750 + 150 = 1400.
    const int gla = 700 + int(next() % 2100);
    const int beds = 1 + int(next() % 5);
    char line[512];
    // The address is quoted because it holds commas, and the remarks double their inner quotes, so
    // an importer has to parse real CSV quoting. Days stop at 28 to be valid in every month.
    std::snprintf(line, sizeof line,
                  "B%07d,\"%d %s, %s, IL\",%s,627%02d,%d,%d-%02d-%02d,12 Months,%d,%d,%d,%d,%d,"
                  "Ranch,%d,Full,%.6f,%.6f,\"Fenced yard, \"\"quiet\"\" street\"\r\n",
                  i, 1 + int(next() % 9000), kStreets[next() % 10], kCities[next() % 4],
                  kCities[next() % 4], int(next() % 100), int(500 + gla / 2 + beds * 50),
                  2024 + int(next() % 3), 1 + int(next() % 12), 1 + int(next() % 28), gla, beds,
                  1 + int(next() % 3), beds + 3, 1920 + int(next() % 100), int(next() % 3),
                  39.30 + (next() % 60000) / 60000.0, -90.15 + (next() % 60000) / 60000.0);
    out << line;
  }
}

// One line of the printed table, its figures already made into text. holds only picks yes or NO in
// the last column.
struct Row {
  std::string figure, measured, reference, ratio, goal;
  bool holds;
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc)
      g_repeats = std::max(1, std::atoi(argv[++i]));
  char dir_template[] = "/tmp/x1007-dsv-figures-XXXXXX";
  const std::string dir = ::mkdtemp(dir_template) ? dir_template : "/tmp";
  const std::string root = dir + "/root", bin = bin_dir();
  std::ofstream(dir + "/esc.keys") << "{Esc}";
  std::ofstream(dir + "/none.keys") << "";
  // Has to run before the imports: the environment below points at XSHELL.BLK under this root, and
  // nothing else here puts one there. The single Esc is all the input the shell gets.
  run({bin + "/xshell", "--root", root}, {"X1007_KEYS=" + dir + "/esc.keys"}, dir);
  const std::string big = dir + "/export-100k.csv", bigger = dir + "/export-200k.csv";
  write_export(big, 100000);
  write_export(bigger, 200000);
  const std::vector<std::string> env = {"XSHELL_BLOCK=" + root + "/XSHELL.BLK",
                                        "XSHELL_DRIVES=C=" + root,
                                        "X1007_KEYS=" + dir + "/none.keys", "COMPSDB="};
  const std::string db = root + "/COMPS/COMPS.DB";
  Ran last{};
  // Returns a job to be timed. The file name is captured by value because the job outlives this
  // call, while last is shared and holds only the most recent import. Deleting the database and
  // the key script's position first makes every import start from nothing.
  auto ours = [&](const std::string& file) {
    return [&, file] {
      ::unlink(db.c_str());
      ::unlink((dir + "/none.keys.pos").c_str());
      last = run({bin + "/dsv", "import", file}, env, dir);
    };
  };
  // The old database is deleted because .import would otherwise add the rows to the table left by
  // the previous round.
  auto reference = [&] {
    ::unlink((dir + "/bare.db").c_str());
    run({"sqlite3", dir + "/bare.db", ".import --csv " + big + " rentals"}, {}, dir);
  };
  std::vector<double> a, b;
  // The two programs take turns, so a slow spell of the machine falls on both and not on one side
  // of the ratio.
  for (int i = 0; i < g_repeats; ++i) {
    a.push_back(seconds_of(ours(big)));
    b.push_back(seconds_of(reference));
  }
  // Once sorted, the front is the minimum and the middle element the median, index 2 of 5 by
  // default.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::vector<Row> rows;
  const bool imported = last.status == 0;
  // Compares the fastest runs, which other load disturbs least: 1.8 s against 1.6 s gives 1.125
  // and meets the goal.
  const double ratio = a.front() / b.front();
  rows.push_back({"import of a 100,000-row export (min / median s)",
                  imported ? num(a.front(), 2) + " / " + num(a[a.size() / 2], 2) : "import failed",
                  num(b.front(), 2) + " / " + num(b[b.size() / 2], 2) + " (sqlite3 .import)",
                  num(ratio, 2) + "x", "<= 1.2x", imported && ratio <= 1.2});
  // Kept now, because the import of the larger export overwrites last.
  const long big_rss = last.max_rss_kb;

  // The searches over the 100,000 rentals just imported.
  plat::drives_init(("C=" + root).c_str(), root.c_str());
  dsv::Store store;
  std::vector<double> t;
  std::string per_query = "-";
  if (dsv::open_store(store, dsv::default_target())) {
    dsv::Query q;
    q.around = "2026-06-15";
    q.months = 3;
    q.rent_min = 900;
    q.rent_max = 1600;
    q.bedrooms = 3;
    q.near = true;
    q.latitude = 39.78;
    q.longitude = -89.65;
    // A copy of the criteria with words added, so the two medians differ by what the words cost.
    dsv::Query words = q;
    words.words = "maple spring";
    dsv::Query nearest;  // nothing but the subject's place
    nearest.near = true;
    nearest.latitude = 39.78;
    nearest.longitude = -89.65;
    const dsv::Query* queries[] = {&q, &words, &nearest};
    std::vector<dsv::Found> found;
    std::vector<double> each[3];
    // The three queries take turns, 10 * g_repeats searches each: 150 in all by default, 50 of
    // each kind. t gathers every time for the overall median and maximum, each keeps them apart by
    // kind.
    for (int i = 0; i < 30 * g_repeats; ++i) {
      t.push_back(seconds_of([&] { dsv::search(store, *queries[i % 3], found); }));
      each[i % 3].push_back(t.back());
    }
    std::sort(t.begin(), t.end());
    for (auto& e : each) std::sort(e.begin(), e.end());
    per_query = num(each[0][each[0].size() / 2] * 1000, 2) + " / " +
                num(each[1][each[1].size() / 2] * 1000, 2) + " / " +
                num(each[2][each[2].size() / 2] * 1000, 2);
  }
  // -1 stands for no measurement. The row tests t.empty() first, so it can't pass as a fast
  // search.
  const double median_ms = t.empty() ? -1 : t[t.size() / 2] * 1000;
  rows.push_back({"a search over 100,000 rentals (median / max ms)",
                  t.empty() ? "store failed" : num(median_ms, 2) + " / " + num(t.back() * 1000, 2),
                  per_query + " (criteria / words / place only)", "-", "<= 5 ms",
                  !t.empty() && median_ms <= 5});

  // Comes after the searches because it replaces the database they are meant to run on.
  ours(bigger)();
  // The lower bound of 1 prevents a division by zero if no memory figure came back. Twice the rows
  // may take at most a tenth more memory: 22 MB after 20 MB is 1.1 and just holds.
  const double grows = double(last.max_rss_kb) / double(std::max(1L, big_rss));
  rows.push_back({"import memory, 200,000 rows (max RSS MB)", num(last.max_rss_kb / 1024.0, 1),
                  num(big_rss / 1024.0, 1) + " (100,000 rows)", num(grows, 2) + "x",
                  "<= 1.1x (flat)", grows <= 1.1});

  for (const Row& r : rows)
    std::printf("%-50s %-22s %-32s %-7s %-15s %s\n", r.figure.c_str(), r.measured.c_str(),
                r.reference.c_str(), r.ratio.c_str(), r.goal.c_str(), r.holds ? "yes" : "NO");
  std::string cleanup = "rm -rf '" + dir + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 0;
}
