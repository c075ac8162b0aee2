// Video memory as a headless snapshot shows it, to hold against what a
// terminal model shows of the same screen.
#pragma once
#include "platform/video.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {

plat::Video video_of(const Snapshot& snap);

}  // namespace e2e
