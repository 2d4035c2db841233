#pragma once
// tarnwick-check's options a program passes: --icase, --nosubs, --collate,
// --optimize, --multiline, --text-ends, --match-flags, --format-sed,
// --format-no-copy, --keep-lines, --join-lines.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "pattern/regex_options.h"

namespace tarnwick::tools {

struct OptionArguments {
    bool icase = false;
    bool nosubs = false;
    bool collate = false;
    bool optimize = false;
    bool multiline = false;
    bool textEnds = false;
    std::string matchFlags;
    bool formatSed = false;
    bool formatNoCopy = false;
    bool keepLines = false;
    bool joinLines = false;
};

// Adds the arguments to `app`, in a group of their own.
void addOptionArguments(CLI::App& app, OptionArguments& arguments);

// The options the arguments give; none, with one line on standard error, for
// a match flag it does not know. `firstOnly` is --first-only (format_first_only).
std::optional<RegexOptions> optionsOf(const OptionArguments& arguments, bool firstOnly);

// The JSON's "options": each option and flag, the line rule and whether the lines were kept.
nlohmann::json optionsJson(const RegexOptions& options, bool searching);

}  // namespace tarnwick::tools
