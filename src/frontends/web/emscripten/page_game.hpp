#pragma once
// The one game of the page, for the exported entry points (page_main.cpp) and the test
// build's hooks.

#include "frontends/web/browser_game.hpp"

namespace wr::web {

// Made at the first call of any entry point; started by wr_start.
BrowserGame& pageGame();

}  // namespace wr::web
