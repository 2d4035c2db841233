/*
 * Lays out text for the engine. The constructor puts `before` ahead of the text and passes the
 * buffer to adopt, which cuts it at its first zero character after the leading one and appends
 * textEnd.
 */
#include "text/engine_text.h"

#include <cwchar>

namespace tarnwick {

EngineText::EngineText(std::wstring_view text, wchar_t before) {
    WideText buffer;
    buffer.reserve(text.size() + 2);
    buffer += before;
    buffer += text;
    *this = adopt(std::move(buffer));
}

EngineText EngineText::adopt(WideText&& buffer) {
    // An empty buffer gets textStart, so the search below starts within bounds and data() stays
    // one past a real character.
    if (buffer.empty()) buffer += textStart;
    // The search starts after index 0, so a zero used as the leading character never cuts the text
    // to nothing.
    if (const wchar_t* zero = std::wmemchr(buffer.data() + 1, L'\0', buffer.size() - 1)) {
        buffer.resize(static_cast<std::size_t>(zero - buffer.data()));
    }
    buffer += textEnd;
    EngineText text;
    text.laid_ = std::move(buffer);
    return text;
}

}  // namespace tarnwick
