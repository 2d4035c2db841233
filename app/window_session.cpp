/*
 * Turns the window's session into JSON and back, and keeps it as session.json in the settings
 * folder. The expression and mode go through the suite file's writer and reader as a suite without
 * cases, so they use that format's words, and an unsaved suite is written whole the same way.
 * readSession accepts only an object whose version key equals sessionVersion. A missing or wrongly
 * typed field, or a suite that cannot be read, gives no session.
 */
#include "window_session.h"

#include <nlohmann/json.hpp>

#include "file_store.h"
#include "language/translation.h"
#include "kept_cases.h"
#include "suite_file.h"

namespace tarnwick::app {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* sessionKey = "tarnwick-session";
constexpr int sessionVersion = 1;

// The window's expression and mode as a suite without cases: the suite file's
// own words for them, read and written by its reader and writer.
Json settingsJson(const std::string& expression, const ModeSettings& mode) {
    // writeSuite's text is parsed back so that it nests as a JSON object, not as a string.
    return Json::parse(common::writeSuite(suiteSettings(expression, mode)));
}

}  // namespace

std::string writeSession(const WindowSession& session) {
    Json out = Json::object();
    out[sessionKey] = sessionVersion;
    out["window"] = settingsJson(session.expression, session.mode);
    out["text"] = session.text;
    if (!session.suitePath.empty()) out["suite"] = session.suitePath;
    if (session.unsavedSuite) out["unsaved"] = Json::parse(common::writeSuite(*session.unsavedSuite));
    // One-space indent; invalid UTF-8 in a string is replaced instead of throwing.
    return out.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<WindowSession> readSession(std::string_view bytes) {
    // With exceptions off, bad bytes give a discarded value that is_object rejects; a missing
    // version key reads as 0.
    const Json in = Json::parse(bytes, nullptr, false);
    if (!in.is_object() || in.value(sessionKey, 0) != sessionVersion) return std::nullopt;
    WindowSession session;
    try {
        // Dumped back to text for readSuite, which reports no suite where the object is not one.
        const auto window = common::readSuite(in.at("window").dump());
        if (!window.suite) return std::nullopt;
        session.expression = window.suite->expression;
        session.mode = modeOf(*window.suite);
        // A missing key or a non-string throws a nlohmann::json::exception, caught below.
        session.text = in.at("text").get<std::string>();
        if (in.contains("suite")) session.suitePath = in.at("suite").get<std::string>();
        if (in.contains("unsaved")) {
            auto unsaved = common::readSuite(in.at("unsaved").dump());
            if (!unsaved.suite) return std::nullopt;
            session.unsavedSuite = std::move(unsaved.suite);
        }
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return session;
}

std::string sessionPath() {
    const std::string folder = common::settingsFolder();
    // Without a settings folder the path is empty, and keepSession and lastSession both check for
    // that.
    return folder.empty() ? std::string() : folder + "/session.json";
}

bool keepSession(const WindowSession& session, std::string& error) {
    const std::string path = sessionPath();
    if (path.empty()) {
        error = tr("There is no folder for the settings");
        return false;
    }
    return common::replaceFile(path, writeSession(session), error);
}

std::optional<WindowSession> lastSession() {
    const std::string path = sessionPath();
    if (path.empty()) return std::nullopt;
    std::string error;
    const std::optional<std::string> bytes = common::readFile(path, error);
    // A read error's message is dropped: an unreadable file is simply no session.
    return bytes ? readSession(*bytes) : std::nullopt;
}

}  // namespace tarnwick::app
