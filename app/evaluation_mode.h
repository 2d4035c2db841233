#pragma once
// What the windows do with the expression: the whole-text match (the
// default, as the window always has), every match (search), or the text with
// the matches replaced by a format.

#include <string>

namespace tarnwick::app {

enum class Mode { match, search, replace };

struct ModeSettings {
    Mode mode = Mode::match;
    std::string format;  // UTF-8; read in Replace only
    bool operator==(const ModeSettings&) const = default;
};

}  // namespace tarnwick::app
