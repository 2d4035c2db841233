#pragma once
// The window as it was closed, for the next start: its expression, text,
// mode and options, and the suite of kept cases it had open (with the cases
// not saved to their file yet, so that closing the window loses nothing).
// Kept as JSON in the programs' settings folder; a session that cannot be
// read is an empty start, never a failed one.

#include <optional>
#include <string>

#include "compose/case_suite.h"
#include "evaluation_mode.h"

namespace tarnwick::app {

struct WindowSession {
    std::string expression;  // UTF-8
    std::string text;        // UTF-8, the Text box's line breaks
    ModeSettings mode;
    std::string suitePath;   // the open suite's file; empty: none, or not saved yet
    std::optional<CaseSuite> unsavedSuite;  // the open suite, where it holds what its file does not
    bool operator==(const WindowSession&) const = default;
};

std::string writeSession(const WindowSession& session);
// None where the bytes are no session.
std::optional<WindowSession> readSession(std::string_view bytes);

// The session file in the settings folder; empty where there is none.
std::string sessionPath();
// Kept for the next start; false, with `error`, where it could not be.
bool keepSession(const WindowSession& session, std::string& error);
// The last session; none where there is none or it cannot be read.
std::optional<WindowSession> lastSession();

}  // namespace tarnwick::app
