#pragma once
// The windows' "Copy as C++ program": the program for the window's mode,
// from its boxes' UTF-8 texts, its lines joined as the window joins them.

#include <string>

#include "box_evaluation.h"
#include "evaluation_mode.h"

namespace tarnwick::app {

std::string programForMode(const std::string& expression, const std::string& text, const ModeSettings& mode,
                          BoxLines lines = BoxLines::lineFeeds);

}  // namespace tarnwick::app
