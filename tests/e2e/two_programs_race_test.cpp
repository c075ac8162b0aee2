// Two form programs started at the same moment on one file that does not
// exist yet: a new report, a new document library. The first to claim the
// name has it; the other is told, and nothing either was told it saved is
// lost. A fixed number of trials, each two real programs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kTrials = 10;

// The same installation seen from a second folder of scripts and snapshots,
// so that two runs can go at once.
e2e::Install second_seat(const e2e::Install& inst) {
  e2e::Install b = inst;
  b.dir = inst.dir + "/second";
  ::mkdir(b.dir.c_str(), 0777);
  return b;
}

struct Seat {
  e2e::Install inst;
  std::string report;
  std::string keys;
  e2e::RunResult result;
};

// Runs both at once and waits for both.
void run_together(Seat& a, Seat& b) {
  std::thread other([&] { b.result = e2e::run(b.inst, "form1007", {b.report}, b.keys); });
  a.result = e2e::run(a.inst, "form1007", {a.report}, a.keys);
  other.join();
}

bool told_in_use(const e2e::RunResult& r) {
  for (const e2e::Snapshot& s : r.snaps)
    if (s.contains("is in use by another program")) return true;
  return false;
}

std::vector<std::string> temporaries(const std::string& dir) {
  testsupport::RunResult ls = testsupport::run_program("/bin/ls", {"-A", dir}, {}, "/");
  std::vector<std::string> out;
  for (const std::string& n : e2e::lines_of(ls.stdout_text))
    if (n.find(".~") != std::string::npos) out.push_back(n);
  return out;
}

// Typing into the first page and saving with F2 again and again: long
// enough that the two programs are surely at work at the same time.
std::string typing(const std::string& tag) {
  std::string keys = "{snap}";
  for (int i = 0; i < 25; ++i) keys += tag + std::to_string(i) + "{Enter}{F2}";
  return keys + "{F1}{F3}";
}

TEST(TwoProgramsAtOnce, ANewReportIsClaimedByOneTheOtherIsTold) {
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    e2e::Install inst = e2e::make_install("race-new-" + std::to_string(trial));
    const std::string data = e2e::host_path(inst, "DATA");
    Seat a{inst, "NEWREP", typing("Ash"), {}};
    Seat b{second_seat(inst), "NEWREP", typing("Birch"), {}};
    run_together(a, b);
    EXPECT_EQ(a.result.exit_code, 0) << e2e::run_dump(a.result);
    EXPECT_EQ(b.result.exit_code, 0) << e2e::run_dump(b.result);
    // Exactly one had the report; the other was sent back to the selector.
    ASSERT_NE(told_in_use(a.result), told_in_use(b.result))
        << e2e::run_dump(a.result) << e2e::run_dump(b.result);
    const Seat& kept = told_in_use(a.result) ? b : a;
    const Seat& told = told_in_use(a.result) ? a : b;
    EXPECT_SCREEN_HAS(told.result.last(), "Loading File Selector...");
    const std::string saved = testsupport::read_file(data + "/NEWREP.RNT");
    const std::string mark = &kept == &a ? "Ash0" : "Birch0";
    const std::string other = &kept == &a ? "Birch" : "Ash";
    EXPECT_NE(saved.find(mark), std::string::npos) << e2e::run_dump(kept.result);
    EXPECT_EQ(saved.find(other), std::string::npos);
    EXPECT_FALSE(testsupport::file_exists(data + "/NEWREP.RNK"));
    EXPECT_EQ(temporaries(data), std::vector<std::string>{});
  }
}

// Each program saves the address field as a document again and again; every
// "<Document saved as N>" it showed is document N of the library at the end.
std::string saving_documents(const std::string& tag) {
  std::string keys;
  for (int i = 0; i < 12; ++i)
    keys += "{Ctrl-Y}" + tag + std::to_string(i) + "{F6}{F6}{Enter}{snap}";
  return keys + "{F1}{F3}";
}

// The documents of a library file, each by its first text.
std::vector<std::string> library_texts(const std::string& host) {
  std::vector<std::string> texts;
  if (!testsupport::file_exists(host)) return texts;
  const std::string b = testsupport::read_file(host);
  if (b.size() < 4) return texts;
  const int count = static_cast<uint8_t>(b[2]) | (static_cast<uint8_t>(b[3]) << 8);
  size_t at = 4;
  for (int i = 0; i < count && at < b.size(); ++i) {
    const size_t end = b.find('\x1a', at);
    const std::string body = b.substr(at, end == std::string::npos ? end : end - at);
    texts.push_back(body.substr(0, body.find('\0')));
    at = end == std::string::npos ? b.size() : end + 1;
  }
  return texts;
}

// What a run was told it saved: (document number, text typed).
std::vector<std::pair<int, std::string>> told_saved(const e2e::RunResult& r,
                                                    const std::string& tag) {
  std::vector<std::pair<int, std::string>> out;
  int i = 0;
  for (const e2e::Snapshot& s : r.snaps) {
    if (s.reason != "snap") continue;
    const size_t at = s.rows[24].find("<Document saved as ");
    if (at != std::string::npos)
      out.emplace_back(std::atoi(s.rows[24].c_str() + at + 19), tag + std::to_string(i));
    ++i;
  }
  return out;
}

TEST(TwoProgramsAtOnce, ANewLibraryLosesNoDocumentEitherWasToldItSaved) {
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    e2e::Install inst = e2e::make_install("race-lib-" + std::to_string(trial));
    Seat a{inst, "SMITH", saving_documents("Sm"), {}};
    Seat b{second_seat(inst), "JONES", saving_documents("Jo"), {}};
    run_together(a, b);
    EXPECT_EQ(a.result.exit_code, 0) << e2e::run_dump(a.result);
    EXPECT_EQ(b.result.exit_code, 0) << e2e::run_dump(b.result);
    const std::vector<std::string> docs = library_texts(e2e::host_path(inst, "DOCS\\A-1-1.RND"));
    auto saved = told_saved(a.result, "Sm");
    for (const auto& s : told_saved(b.result, "Jo")) saved.push_back(s);
    EXPECT_EQ(saved.size(), docs.size());
    for (const auto& [number, text] : saved) {
      ASSERT_GE(number, 1);
      ASSERT_LE(number, static_cast<int>(docs.size())) << text;
      EXPECT_EQ(docs[static_cast<size_t>(number - 1)], text);
    }
    EXPECT_EQ(temporaries(e2e::host_path(inst, "DOCS")), std::vector<std::string>{});
  }
}

}  // namespace
