#include "mode_program.h"

#include "cpp_program.h"
#include "text/text_conversion.h"

namespace tarnwick::app {

std::string programForMode(const std::string& expression, const std::string& text, const ModeSettings& mode,
                          BoxLines lines) {
    const WideText pattern = toWideString(utf8ToCodePage932(expression));
    const WideText joined(joinedTextBox(text, lines)->wide.view());
    switch (mode.mode) {
        case Mode::search: return common::cppSearchSnippet(pattern, joined, nullptr);
        case Mode::replace:
            return common::cppReplaceSnippet(pattern, toWideString(utf8ToCodePage932(mode.format)), joined, false,
                                             nullptr);
        case Mode::match: break;
    }
    return common::cppSnippet(pattern, joined, nullptr, false);
}

}  // namespace tarnwick::app
