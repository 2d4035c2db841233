#pragma once
// tarnwick-check --cases FILE: every case of the suite in FILE.

#include <string>

namespace tarnwick::tools {

inline constexpr int casesUnreadable = 3;

// Exit status: 0 every case passed, 1 one failed, 3 the file (or the JUnit
// report's place) could not be read or written. With `engines`, a case that
// asks the libraries to agree fails where one does not.
int runCasesCommand(const std::string& file, bool json, const std::string& junit, bool engines);

}  // namespace tarnwick::tools
