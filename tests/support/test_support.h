// Helpers shared by the tests: scratch directories, files, child runs.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

// A fresh empty directory under the build's test-tmp folder, unique per call.
std::string make_temp_dir(const std::string& tag);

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
