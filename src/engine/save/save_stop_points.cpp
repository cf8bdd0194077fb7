/*
 * Raises SIGKILL when a save reaches the point named in the environment, which is looked up once,
 * at the first call.
 */
#include "engine/save/save_stop_points.hpp"

#if defined(WR_SAVE_STOP_POINTS)
#include <signal.h>

#include <cstdlib>
#include <cstring>
#endif

namespace wr {

void reachSavePoint([[maybe_unused]] const char* name) {
#if defined(WR_SAVE_STOP_POINTS)
    static const char* const wanted = std::getenv("WR_SAVE_STOP_AT");
    if (wanted != nullptr && std::strcmp(wanted, name) == 0) ::raise(SIGKILL);
#endif
}

}  // namespace wr
