/*
 * Converts line ends in byte strings one byte at a time into a new string. Neither direction
 * changes a lone CR.
 */
#include "text/line_ends.h"

namespace tarnwick {

std::string toCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An LF that already follows a CR gets no second one: "a\r\nb" stays as it is, while
        // "a\nb" becomes "a\r\nb".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string fromCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops only the CR of a CR LF pair and keeps its LF.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace tarnwick
