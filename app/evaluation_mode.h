#pragma once
// What the windows do with the expression: the whole-text match (the
// default, as the window always has), every match (search), or the text with
// the matches replaced by a format.

#include <string>
#include <utility>

#include "pattern/regex_options.h"

namespace tarnwick::app {

enum class Mode { match, search, replace };

struct ModeSettings {
    ModeSettings() = default;
    ModeSettings(Mode mode, std::string format, RegexOptions options = {})
        : mode(mode), format(std::move(format)), options(options) {}
    Mode mode = Mode::match;
    std::string format;  // UTF-8; read in Replace only
    RegexOptions options;  // what the program passes; the lines joined in Match and kept otherwise by default
    bool operator==(const ModeSettings&) const = default;
    bool searching() const { return mode != Mode::match; }
};

}  // namespace tarnwick::app
