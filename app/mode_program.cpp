/*
 * Builds the "Copy as C++ program" text. The expression and the replace format go through code
 * page 932 into wide text. The Text's lines are joined as the window joins them, keeping line
 * breaks where the mode's options keep lines. The snippet generator is chosen by mode; match mode
 * uses the plain snippet.
 */
#include "mode_program.h"

#include "cpp_program.h"
#include "text/text_conversion.h"

namespace tarnwick::app {

std::string programForMode(const std::string& expression, const std::string& text, const ModeSettings& mode,
                          BoxLines lines) {
    const WideText pattern = toWideString(utf8ToCodePage932(expression));
    const bool kept = keepsLines(mode.options.lines, mode.searching());
    // The joined text is copied out of the box's wide view into a WideText of its own.
    const WideText joined((kept ? keptTextBox(text, lines) : joinedTextBox(text, lines))->wide.view());
    const RegexOptions& options = mode.options;
    switch (mode.mode) {
        case Mode::search: return common::cppSearchSnippet(pattern, joined, nullptr, options, kept);
        case Mode::replace:
            return common::cppReplaceSnippet(pattern, toWideString(utf8ToCodePage932(mode.format)), joined, false,
                                             nullptr, options, kept);
        case Mode::match: break;
    }
    return common::cppSnippet(pattern, joined, nullptr, false, options, kept);
}

}  // namespace tarnwick::app
