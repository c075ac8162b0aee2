// Drives and resolution: current directories from the host working directory,
// case-insensitive lookup, "..", devices, unmapped drives, and no host path
// outside the mapped roots.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "platform/dosfs.h"
#include "tests/support/test_support.h"

namespace {

// Host paths of one fresh folder tree: c and d become the drive roots, and base, their parent,
// lies outside both.
struct Tree {
  std::string base, c, d;
};

// MIXED and mixed collide once case is ignored, which needs a host file system that tells case
// apart. cc shares its beginning with the root c without lying inside it.
Tree make_tree() {
  Tree t;
  t.base = testsupport::make_temp_dir("resolve");
  t.c = t.base + "/c";
  t.d = t.base + "/d";
  for (const char* sub :
       {"/c", "/c/Data", "/c/Data/Sub", "/c/MIXED", "/c/mixed", "/d", "/d/Work", "/cc"})
    ::mkdir((t.base + sub).c_str(), 0777);
  testsupport::write_file(t.c + "/Data/Smith.rnt", "x");
  testsupport::write_file(t.c + "/Data/lower.txt", "x");
  return t;
}

// The small drive letter and the trailing slash must both be accepted: the drive still answers as
// D, and resolved paths have no doubled slash.
std::string map_of(const Tree& t) { return "C=" + t.c + ";d=" + t.d + "/"; }

TEST(Drives, CurrentDirectoryFromHostWorkingDirectory) {
  Tree t = make_tree();
  struct Case {
    std::string cwd;
    char drive;
    std::string dir;
  } cases[] = {
      {t.c + "/Data/Sub", 'C', "Data\\Sub"},
      {t.c, 'C', ""},
      {t.d + "/Work", 'D', "Work"},
      {t.base + "/cc", 'C', ""},  // "/c" is no prefix of "/cc": lowest letter at its root
      {"/", 'C', ""},
  };
  // The part of the working directory below a root becomes that drive's directory: /Data/Sub below
  // the C: root gives Data\Sub. A directory under neither root, such as / or /cc, falls back to C:
  // at its root.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cwd);
    plat::drives_init(map_of(t).c_str(), k.cwd.c_str());
    EXPECT_EQ(plat::current_drive(), k.drive);
    EXPECT_EQ(plat::current_directory(0), k.dir);
  }
}

TEST(Drives, RootGivenThroughASymbolicLink) {
  Tree t = make_tree();
  std::string link = t.base + "/link";
  ASSERT_EQ(::symlink(t.d.c_str(), link.c_str()), 0);
  // The host working directory comes resolved; the map names the link.
  plat::drives_init(("C=" + t.c + ";D=" + link).c_str(), (t.d + "/Work").c_str());
  // The working directory does not begin with the text of the mapped root, so the match has to see
  // through the link. Host paths handed out afterwards still start with the link, as the map
  // spells it.
  EXPECT_EQ(plat::current_drive(), 'D');
  EXPECT_EQ(plat::current_directory(0), "Work");
  EXPECT_EQ(plat::resolve_path("X").host, link + "/Work/X");
}

TEST(Drives, MapParsingAndDefault) {
  // An empty map puts C: at the host root, which is why /tmp shows up as the directory tmp on C:.
  EXPECT_TRUE(plat::drives_init("", "/tmp"));
  EXPECT_TRUE(plat::drive_mapped('C'));
  EXPECT_EQ(plat::current_drive(), 'C');
  EXPECT_EQ(plat::current_directory('C'), "tmp");
  EXPECT_FALSE(plat::drive_mapped('D'));

  // Malformed entries map nothing; the good ones stay.
  EXPECT_FALSE(plat::drives_init("C=/srv;9=/x;E=relative;F;G=", "/"));
  // 9 is no drive letter, E names a relative path, F has no equals sign and G has no path. The
  // false return reports them even though C: is mapped and usable.
  EXPECT_TRUE(plat::drive_mapped('C'));
  for (char l : {'E', 'F', 'G'}) EXPECT_FALSE(plat::drive_mapped(l)) << l;
  EXPECT_FALSE(plat::set_current_drive('E'));
  EXPECT_EQ(plat::dos_error(), plat::kErrInvalidDrive);
}

TEST(Drives, EveryDriveKeepsItsOwnDirectory) {
  Tree t = make_tree();
  plat::drives_init(map_of(t).c_str(), (t.c + "/Data").c_str());
  // Naming D: changes only the directory kept for D:, and C: stays current until set_current_drive
  // is called.
  ASSERT_TRUE(plat::change_directory("d:\\WORK"));
  EXPECT_EQ(plat::current_drive(), 'C');
  EXPECT_EQ(plat::current_directory('D'), "Work");  // host spelling kept
  EXPECT_EQ(plat::current_directory('C'), "Data");
  ASSERT_TRUE(plat::change_directory("sub"));
  EXPECT_EQ(plat::current_directory('C'), "Data\\Sub");
  // A failed change must leave the old directory in force, as the check two lines on shows.
  EXPECT_FALSE(plat::change_directory("C:\\NOPE"));
  EXPECT_EQ(plat::dos_error(), plat::kErrPathNotFound);
  EXPECT_EQ(plat::current_directory('C'), "Data\\Sub");
  ASSERT_TRUE(plat::set_current_drive('d'));
  EXPECT_EQ(plat::current_drive(), 'D');
  EXPECT_EQ(plat::absolute_dos_path("x.rnt"), "D:\\Work\\x.rnt");
}

TEST(Resolve, Table) {
  Tree t = make_tree();
  plat::drives_init(map_of(t).c_str(), (t.c + "/Data").c_str());
  using K = plat::PathKind;
  // clang-format off
  struct Case {
    const char* dos;
    K kind;
    std::string host;  // or device name
  } cases[] = {
      {"SMITH.RNT", K::file, t.c + "/Data/Smith.rnt"},
      {"C:\\DATA\\SMITH.RNT", K::file, t.c + "/Data/Smith.rnt"},
      {"c:/data/smith.rnt", K::file, t.c + "/Data/Smith.rnt"},
      {"\\Data\\.\\Sub\\..\\LOWER.TXT", K::file, t.c + "/Data/lower.txt"},
      {"NEW.RNT", K::file, t.c + "/Data/NEW.RNT"},              // missing: as written
      {"NewDir\\New.Rnt", K::file, t.c + "/Data/NewDir/New.Rnt"},
      {"..\\..\\..\\..\\etc\\passwd", K::file, t.c + "/etc/passwd"},  // never above the root
      {"C:..", K::file, t.c},
      // Two host names equal ignoring case: none is picked.
      {"\\MIXED", K::invalid, ""},
      {"\\mixed", K::invalid, ""},
      {"\\Mixed", K::invalid, ""},
      {"D:", K::file, t.d},
      {"D:work\\a", K::file, t.d + "/Work/a"},
      {"nul", K::null_device, "NUL"},
      {"C:\\DATA\\NUL.TXT", K::null_device, "NUL"},
      {"\\NOWHERE\\prn", K::printer_device, "PRN"},
      {"con", K::printer_device, "CON"},
      {"Lpt1.out", K::printer_device, "LPT1"},
      {"LPT1:", K::printer_device, "LPT1"},
      {"LPT3", K::printer_device, "LPT3"},
      {"com2", K::printer_device, "COM2"},
      {"aux", K::printer_device, "AUX"},
      {"LPT4", K::file, t.c + "/Data/LPT4"},
      {"COM3.TXT", K::file, t.c + "/Data/COM3.TXT"},
      {"NULL", K::file, t.c + "/Data/NULL"},
      {"E:\\X", K::invalid, ""},
      {"1:\\X", K::invalid, ""},
      {"", K::invalid, ""},
      {"A:B:C", K::invalid, ""},
  };
  // clang-format on
  for (const Case& k : cases) {
    // Relative names start from C:\Data. Devices are recognised before folders count, so
    // \NOWHERE\prn is a printer although NOWHERE does not exist, while LPT4 and COM3 lie outside
    // the device names and are ordinary files.
    SCOPED_TRACE(k.dos);
    plat::Resolved r = plat::resolve_path(k.dos);
    EXPECT_EQ(r.kind, k.kind);
    if (k.kind == K::file) {
      EXPECT_EQ(r.host, k.host);
    }
    if (k.kind == K::printer_device) {
      EXPECT_EQ(r.device, k.host);
    }
    if (k.kind == K::null_device) {
      EXPECT_EQ(r.host, "/dev/null");
    }
  }
  // Resolved once more so that the error state read next belongs to this name and not to the last
  // row of the table.
  plat::resolve_path("\\Mixed");
  EXPECT_EQ(plat::host_errno(), plat::kRefusedName);
  EXPECT_EQ(plat::error_text(), "MIXED and mixed differ only in case");
  plat::resolve_path("E:\\X");
  EXPECT_EQ(plat::dos_error(), plat::kErrInvalidDrive);
  EXPECT_EQ(plat::absolute_dos_path("E:\\X"), "");
  // The first ".." climbs from Data to the root, the second stays there, and "." drops out. A and
  // B need not exist for this.
  EXPECT_EQ(plat::absolute_dos_path("..\\..\\A\\.\\B"), "C:\\A\\B");
}

// Joins 1 to 8 pieces at random into 3000 paths. The fixed seed repeats the same paths on each
// run, so a failure can be reproduced. Joins that give no file, such as a drive letter in
// mid-path, are skipped.
TEST(Resolve, NeverOutsideTheMappedRoots) {
  Tree t = make_tree();
  plat::drives_init(map_of(t).c_str(), (t.c + "/Data/Sub").c_str());
  const char* pieces[] = {"..", ".", "\\", "/", "Data", "x", "...", "C:", "D:", "..\\..", "Sub"};
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    std::string p;
    int n = 1 + static_cast<int>(rng() % 8);
    for (int k = 0; k < n; ++k) p += pieces[rng() % std::size(pieces)];
    plat::Resolved r = plat::resolve_path(p);
    if (r.kind != plat::PathKind::file) continue;
    // The slash after the root matters: without it a path in base/cc would count as inside base/c.
    bool in_c = r.host == t.c || r.host.rfind(t.c + "/", 0) == 0;
    bool in_d = r.host == t.d || r.host.rfind(t.d + "/", 0) == 0;
    ASSERT_TRUE(in_c || in_d) << p << " -> " << r.host;
    // A ".." left in the result would be followed by the host itself and could climb out although
    // the text begins with a mapped root.
    ASSERT_EQ(r.host.find("/../"), std::string::npos) << p;
  }
}

}  // namespace
