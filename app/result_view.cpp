/*
 * showResult walks the Result line by line, collecting shown characters into a run. Where a line
 * is longer than the limit, the run is closed at the cut and a marker piece is added for the
 * hidden rest. Every piece records its span in the shown text, in Result characters and in Result
 * bytes. resultText and shownSpan map between the two texts through these pieces.
 */
#include "result_view.h"

#include <algorithm>

#include "edit_history.h"
#include "text/number_text.h"
#include "language/translation.h"

namespace tarnwick::app {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The byte after `count` characters from `from`.
std::size_t afterCharacters(const std::string& text, std::size_t from, std::size_t count) {
    std::size_t at = from;
    // Stops at the text's end when fewer than `count` characters remain.
    for (; count > 0 && at < text.size(); --count) {
        do ++at;
        while (at < text.size() && !startsCharacter(text[at]));
    }
    return at;
}

}  // namespace

ShownResult showResult(const std::string& result, std::size_t lineCharacters) {
    ShownResult shown;
    std::size_t shownAt = 0;
    std::size_t characterAt = 0;
    std::size_t runStart = 0;  // the byte where the current run of shown characters began
    std::size_t runCharacters = 0;
    auto closeRun = [&](std::size_t byteEnd) {
        // An empty run adds no piece, for example when a marker was just added and the Result ends
        // there.
        if (byteEnd == runStart) return;
        shown.text.append(result, runStart, byteEnd - runStart);
        shown.pieces.push_back({{shownAt, shownAt + runCharacters}, {characterAt, characterAt + runCharacters},
                                {runStart, byteEnd}, false});
        shownAt += runCharacters;
        characterAt += runCharacters;
        runCharacters = 0;
    };
    for (std::size_t lineStart = 0; lineStart < result.size();) {
        const std::size_t breakAt = std::min(result.find('\n', lineStart), result.size());
        // An edit control's line ends in CR LF: the CR stays shown after the marker.
        const std::size_t lineEnd = breakAt > lineStart && result[breakAt - 1] == '\r' ? breakAt - 1 : breakAt;
        // For example, with a limit of 3 the line "abcdef" is cut at byte 3 and a marker stands
        // for the 3 hidden characters.
        const std::size_t cut = afterCharacters(result, lineStart, lineCharacters);
        if (cut < lineEnd) {
            runCharacters += characterCount(result.substr(lineStart, cut - lineStart));
            closeRun(cut);
            const std::size_t hidden = characterCount(result.substr(cut, lineEnd - cut));
            const std::string marker = trFormat("… {1} more characters", {withThousands(hidden)});
            const std::size_t markerCharacters = characterCount(marker);
            shown.text += marker;
            shown.pieces.push_back({{shownAt, shownAt + markerCharacters}, {characterAt, characterAt + hidden},
                                    {cut, lineEnd}, true});
            shownAt += markerCharacters;
            characterAt += hidden;
            // The next run starts at the line's end, so the CR and LF are shown after the marker.
            runStart = lineEnd;
        } else {
            runCharacters += characterCount(result.substr(lineStart, lineEnd - lineStart));
        }
        // This adds one when a CR was split off, and zero otherwise.
        runCharacters += breakAt - lineEnd;              // the CR
        if (breakAt < result.size()) ++runCharacters;  // the line feed
        lineStart = breakAt + 1;
    }
    closeRun(result.size());
    return shown;
}

// Copies the selected part of each piece. A marker that is touched at all gives back all the bytes
// it hides.
std::string resultText(const ShownResult& shown, const std::string& result, GroupSpan selected) {
    std::string text;
    for (const ShownResult::Piece& piece : shown.pieces) {
        const std::size_t from = std::max(selected.start, piece.shown.start);
        const std::size_t to = std::min(selected.end, piece.shown.end);
        if (from >= to) continue;
        if (piece.marker) {
            text.append(result, piece.bytes.start, piece.bytes.end - piece.bytes.start);
            continue;
        }
        // For example, a piece shown at 0 to 10 with 3 to 5 selected gives its bytes after 3
        // characters, for 2 characters.
        const std::size_t first = afterCharacters(result, piece.bytes.start, from - piece.shown.start);
        const std::size_t last = afterCharacters(result, first, to - from);
        text.append(result, first, last - first);
    }
    return text;
}

GroupSpan shownSpan(const ShownResult& shown, GroupSpan span) {
    // A character maps through the first piece that ends after it. A hidden character maps to just
    // after its marker, and a character past all pieces maps to the shown text's end.
    auto position = [&](std::size_t character) {
        for (const ShownResult::Piece& piece : shown.pieces) {
            if (character >= piece.characters.end) continue;
            if (piece.marker) return piece.shown.end;
            return piece.shown.start + (character - piece.characters.start);
        }
        return shown.pieces.empty() ? 0 : shown.pieces.back().shown.end;
    };
    return {position(span.start), position(span.end)};
}

}  // namespace tarnwick::app
