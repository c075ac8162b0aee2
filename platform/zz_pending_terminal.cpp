// Stand-ins until the presenter and session code arrive; delete on merge.
#include "platform/presenter.h"
#include "platform/session.h"

namespace plat {
void presenter_suspend() {}
void presenter_resume() {}
void session_save_key_position() {}
void session_reload_key_position() {}
}  // namespace plat
