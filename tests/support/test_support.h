// Helpers shared by the tests: scratch directories, files, child runs.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

// A fresh empty directory under the build's test-tmp folder, unique per call.
std::string make_temp_dir(const std::string& tag);

// A fresh folder (make_temp_dir) mapped as drive C:, which becomes the
// current drive at its root. Returns the folder's host path.
std::string temp_drive_c(const std::string& tag);
// The process's working directory moved into a folder for as long as this
// lives, and back.
struct WorkingDirectory {
  std::string previous;
  explicit WorkingDirectory(const std::string& dir);
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;
};

void write_file(const std::string& path, const std::string& bytes);
// The bytes of a file; a file that cannot be read throws (the test fails).
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

struct RunResult {
  int exit_code = -1;
  std::string stdout_text;
  std::string stderr_text;
};

// Runs a program with extra environment entries ("NAME=value"), in cwd,
// with standard input from /dev/null; waits for it.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, const std::string& cwd);

}  // namespace testsupport
