// The print program from start to exit.
#pragma once

namespace print {

int run(int argc, char** argv);

}  // namespace print
