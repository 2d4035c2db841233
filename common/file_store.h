#pragma once
// Files the programs keep for their users: a suite of cases, the window's
// last session. Nothing is ever half written: a save writes a new file beside
// the old one and puts it in the old one's place in one step, so that the old
// one stays whole where the save fails. One file per platform.

#include <optional>
#include <string>

namespace tarnwick::common {

// The file's bytes; none, with `error` saying why (in the user's language), where it cannot be read.
std::optional<std::string> readFile(const std::string& path, std::string& error);

// Writes `bytes` in the place of the file at `path` (made where it is not);
// false, with `error` saying why, where it could not, the old file left as it was.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& error);

// The folder for the programs' own settings (XDG_CONFIG_HOME/tarnwick, or
// ~/.config/tarnwick; %APPDATA%\Tarnwick), made where it is not;
// TARNWICK_CONFIG_DIR chooses another (a test's). Empty where none can be had.
std::string settingsFolder();

}  // namespace tarnwick::common
