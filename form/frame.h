// The frame of form1007: start, the main loop call, the save and chaining at
// the end.
#pragma once

namespace form {

int run(int argc, char** argv);

}  // namespace form
