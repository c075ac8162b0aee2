// Nothing the drives resolve reaches outside the mapped roots: links planted
// inside a root that lead out, and dangling links, are refused by every file
// call; links that stay inside are followed as before; names equal ignoring
// case are refused, never one picked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/safe_write.h"
#include "tests/support/test_support.h"

namespace {

// root becomes C:, while outside is a second temporary folder that no drive maps. DATA holds a
// link to a file outside, one to the outside folder, one to a missing name there, and ALIAS.TXT,
// which points to a file in the same folder.
struct Escape {
  std::string root, outside;
  Escape()
      : root(testsupport::make_temp_dir("escape-root")),
        outside(testsupport::make_temp_dir("escape-out")) {
    testsupport::write_file(outside + "/victim", "victim");
    ::mkdir((root + "/DATA").c_str(), 0777);
    ::symlink((outside + "/victim").c_str(), (root + "/DATA/LINK.RNT").c_str());
    ::symlink(outside.c_str(), (root + "/DATA/OUTDIR").c_str());
    ::symlink((outside + "/missing").c_str(), (root + "/DATA/DANGLE.TXT").c_str());
    testsupport::write_file(root + "/DATA/INSIDE.TXT", "inside");
    ::symlink((root + "/DATA/INSIDE.TXT").c_str(), (root + "/DATA/ALIAS.TXT").c_str());
    plat::drives_init(("C=" + root).c_str(), root.c_str());
  }
  ~Escape() { plat::host_ops() = plat::default_host_ops(); }
  // Lists the folder through the host call directly, since no drive leads there; comparing the
  // whole list shows any stray file, whatever its name.
  std::vector<std::string> outside_names() const {
    std::vector<std::string> n;
    plat::default_host_ops().list_dir(outside.c_str(), &n);
    return n;
  }
};

// Runs each kind of call against the planted links. They share one fixture, so an attempt that
// went through could change what the later ones find.
TEST(Escape, LinksOutOfTheRootsAreRefusedByEveryCall) {
  Escape e;
  struct Attempt {
    const char* what;
    std::function<bool()> call;  // true when the call went through
  } attempts[] = {
      {"read a linked file",
       [] { return static_cast<bool>(plat::file_open("DATA\\LINK.RNT", plat::OpenMode::read)); }},
      {"write a linked file",
       [] { return static_cast<bool>(plat::file_open("DATA\\LINK.RNT", plat::OpenMode::create)); }},
      {"append through a linked folder",
       [] {
         return static_cast<bool>(plat::file_open("DATA\\OUTDIR\\NEW.TXT", plat::OpenMode::append));
       }},
      {"create through a dangling link",
       [] {
         return static_cast<bool>(plat::file_open("DATA\\DANGLE.TXT", plat::OpenMode::create));
       }},
      {"replace a linked file", [] { return plat::write_file_safely("DATA\\LINK.RNT", "x").ok; }},
      {"replace in a linked folder",
       [] { return plat::write_file_safely("DATA\\OUTDIR\\X.RNT", "x").ok; }},
      {"delete through a linked folder", [] { return plat::file_delete("DATA\\OUTDIR\\victim"); }},
      {"rename out",
       [] { return plat::file_rename("DATA\\INSIDE.TXT", "DATA\\OUTDIR\\MOVED.TXT"); }},
      {"make a folder out", [] { return plat::make_directory("DATA\\OUTDIR\\SUB"); }},
      {"list a linked folder",
       [] {
         plat::FindState st;
         plat::FindEntry fe;
         return plat::find_first("DATA\\OUTDIR\\*.*", st, fe);
       }},
      {"change into a linked folder", [] { return plat::change_directory("C:\\DATA\\OUTDIR"); }},
  };
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.what);
    EXPECT_FALSE(a.call());
    // The refusal code and the text matter as much as the failure: a call that failed for some
    // other cause, such as a missing file, would not show that the link was noticed.
    EXPECT_EQ(plat::host_errno(), plat::kRefusedName);
    EXPECT_NE(plat::error_text().find("is a link that leads outside the drives"), std::string::npos)
        << plat::error_text();
  }
  // A refused call must also leave no trace: the victim keeps its text, the outside folder gains
  // no name, and the dangling link's target has not been created.
  EXPECT_EQ(testsupport::read_file(e.outside + "/victim"), "victim");
  EXPECT_EQ(e.outside_names(), std::vector<std::string>{"victim"});
  EXPECT_FALSE(testsupport::file_exists(e.outside + "/missing"));
  // A link that stays inside the drives is an ordinary name.
  std::string text;
  EXPECT_TRUE(plat::read_whole_file("DATA\\ALIAS.TXT", text));
  EXPECT_EQ(text, "inside");
}

// A folder or file found plain once and turned into a link that leads out
// afterwards (by another program, while this one runs) is refused from then
// on: nothing found earlier is trusted without looking again.
TEST(Escape, NamesTurnedIntoLinksOutAfterUseAreRefused) {
  struct Turn {
    const char* what;
    const char* dos;  // written to before and after the turn
    // Makes the change with plain host calls, so plat is not told of it. The root case also
    // creates DATA in the new place, so the path exists there and a refusal cannot come from a
    // missing folder.
    std::function<void(const Escape&)> turn;
  } turns[] = {
      {"the data folder moved out and linked back", "DATA\\NEW.TXT",
       [](const Escape& e) {
         ::rename((e.root + "/DATA").c_str(), (e.outside + "/DATA").c_str());
         ::symlink((e.outside + "/DATA").c_str(), (e.root + "/DATA").c_str());
       }},
      {"a sub-folder moved out and linked back", "DATA\\SUB\\NEW.TXT",
       [](const Escape& e) {
         ::rename((e.root + "/DATA/SUB").c_str(), (e.outside + "/SUB").c_str());
         ::symlink((e.outside + "/SUB").c_str(), (e.root + "/DATA/SUB").c_str());
       }},
      {"a file replaced by a link out", "DATA\\INSIDE.TXT",
       [](const Escape& e) {
         ::unlink((e.root + "/DATA/INSIDE.TXT").c_str());
         ::symlink((e.outside + "/victim").c_str(), (e.root + "/DATA/INSIDE.TXT").c_str());
       }},
      {"the drive root replaced by a link out", "DATA\\NEW.TXT",
       [](const Escape& e) {
         ::rename(e.root.c_str(), (e.root + ".old").c_str());
         ::symlink(e.outside.c_str(), e.root.c_str());
         ::mkdir((e.outside + "/DATA").c_str(), 0777);
       }},
  };
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.what);
    // A new fixture for each round, because a turn moves folders or even the drive root itself.
    Escape e;
    ::mkdir((e.root + "/DATA/SUB").c_str(), 0777);
    // This write has to succeed first. It shows the path was usable and lets plat walk it once, so
    // the refusal after the turn proves that the path is looked at again.
    ASSERT_TRUE(plat::write_file_safely(t.dos, "before").ok);
    t.turn(e);
    EXPECT_FALSE(plat::write_file_safely(t.dos, "after").ok);
    EXPECT_EQ(plat::host_errno(), plat::kRefusedName);
    // In the case where the file becomes a link to victim, following it would have put "after"
    // here.
    EXPECT_EQ(testsupport::read_file(e.outside + "/victim"), "victim");
  }
}

TEST(Escape, NamesEqualIgnoringCaseAreAConflict) {
  Escape e;
  testsupport::write_file(e.root + "/DATA/SMITH.RNT", "upper");
  testsupport::write_file(e.root + "/DATA/smith.rnt", "lower");
  // Even a name that matches one of the two files letter for letter is refused, as is a third
  // spelling that matches neither.
  for (const char* name : {"DATA\\SMITH.RNT", "DATA\\smith.rnt", "DATA\\Smith.Rnt"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(plat::file_open(name, plat::OpenMode::read));
    // The text gives both host spellings in the same order, whichever one was asked for.
    EXPECT_EQ(plat::error_text(), "SMITH.RNT and smith.rnt differ only in case");
    plat::SafeWriteOptions o;
    // With a backup asked for, a save that noticed the conflict only after its first step could
    // leave SMITH.RNK behind; the last check makes sure there is none.
    o.backup = "DATA\\SMITH.RNK";
    EXPECT_FALSE(plat::write_file_safely(name, "new", o).ok);
  }
  EXPECT_EQ(testsupport::read_file(e.root + "/DATA/SMITH.RNT"), "upper");
  EXPECT_EQ(testsupport::read_file(e.root + "/DATA/smith.rnt"), "lower");
  EXPECT_FALSE(testsupport::file_exists(e.root + "/DATA/SMITH.RNK"));
}

}  // namespace
