// xshell: the launcher that starts the suite's programs (filled in by the
// launcher work).
#include <cstdio>

int main() {
  std::puts("xshell: not built yet");
  return 0;
}
