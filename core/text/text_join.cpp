#include "text/text_join.h"

#include <algorithm>
#include <iterator>

#include "text/code_page.h"
#include "text/code_page_rules.h"
#include "text/work_counters.h"

namespace tarnwick {
namespace {

// In code page 932 neither CR nor LF is ever the second byte of a character,
// so a byte loop removes exactly the breaks the engine would, and it cannot
// fail or run into a work limit on a long text. The joined text converts to
// what the text converts to, its removed breaks left out; it is converted
// line by line as it is joined, so that a break's place in characters is
// where the conversion stands, without counting characters again.
JoinedText join(const NarrowText& text, bool loneLineFeeds) {
    JoinedText joined;
    joined.text.reserve(text.size());
    WideText wide(1, textStart);  // laid out as the engine runs it (engine_text.h)
    wide.reserve(text.size() + 2);
    joined.wasEmpty = text.empty();
    joined.convertsBack = true;  // until a piece does not
    std::size_t from = 0;  // the first byte not yet copied
    const auto convertFrom = [&](std::size_t joinedBytes) {
        const bool back = codepage::appendDecoded932(wide, joined.text.data() + joinedBytes,
                                                     joined.text.size() - joinedBytes);
        joined.convertsBack = joined.convertsBack && back;
    };
    for (std::size_t lf = text.find('\n'); lf != NarrowText::npos; lf = text.find('\n', lf + 1)) {
        const bool pair = lf > from && text[lf - 1] == '\r';
        if (!pair && !loneLineFeeds) continue;
        const std::size_t lineBytes = (pair ? lf - 1 : lf) - from;
        const std::size_t joinedBytes = joined.text.size();
        joined.text.append(text, from, lineBytes);
        // A lead byte whose character the break cut short would pair with the
        // next line's first byte; a byte that never pairs converts as it did.
        if (codepage::endsInLoneLeadByte932(text.data() + from, lineBytes)) {
            joined.text.back() = codepage::unpairedInvalidByte;
        }
        convertFrom(joinedBytes);
        const std::size_t width = pair ? 2 : 1;
        const std::size_t before = joined.removed.empty() ? 0 : joined.removed.back().widthSoFar;
        joined.removed.push_back({wide.size() - 1, width, before + width});
        from = lf + 1;
    }
    const std::size_t joinedBytes = joined.text.size();
    joined.text.append(text, from);
    convertFrom(joinedBytes);
    // As toWideString converts: up to the first zero character.
    joined.wide = EngineText::adopt(std::move(wide));
    counters::noteConversion(joined.wide.size());
    return joined;
}

}  // namespace

JoinedText joinLineBreaks(const NarrowText& text) { return join(text, false); }

JoinedText keepUserLines(const NarrowText& text) {
    NarrowText withReturns;
    withReturns.reserve(text.size());
    std::vector<std::size_t> addedAt;  // in bytes of withReturns
    std::size_t from = 0;
    for (std::size_t lf = text.find('\n'); lf != NarrowText::npos; lf = text.find('\n', lf + 1)) {
        if (lf > 0 && text[lf - 1] == '\r') continue;
        withReturns.append(text, from, lf - from);
        addedAt.push_back(withReturns.size());
        withReturns += "\r\n";
        from = lf + 1;
    }
    if (addedAt.empty()) return keepLines(text);
    withReturns.append(text, from);
    JoinedText kept = keepLines(withReturns);
    // Each added CR's place in characters: the characters of the bytes before it.
    std::size_t bytes = 0;
    std::size_t characters = 0;
    for (std::size_t at : addedAt) {
        characters += codepage::characterCount932(withReturns.data() + bytes, at - bytes);
        bytes = at;
        if (characters <= kept.wide.size()) kept.addedReturns.push_back(characters);
    }
    return kept;
}

JoinedText keepLines(const NarrowText& text) {
    JoinedText kept;
    kept.text = text;
    kept.wasEmpty = text.empty();
    WideText wide(1, textStart);
    kept.convertsBack = codepage::appendDecoded932(wide, text.data(), text.size());
    kept.wide = EngineText::adopt(std::move(wide));
    counters::noteConversion(kept.wide.size());
    return kept;
}

JoinedText joinUserLines(const NarrowText& text) { return join(text, true); }

NarrowText joinLines(const NarrowText& text) { return joinLineBreaks(text).text; }

GroupSpan spanBeforeJoin(const JoinedText& joined, GroupSpan span) {
    if (!joined.addedReturns.empty()) {
        // The added CRs before a position (at it too, for a position between one and its LF).
        const auto before = [&](std::size_t position) {
            const auto& added = joined.addedReturns;
            return position - static_cast<std::size_t>(std::lower_bound(added.begin(), added.end(), position) - added.begin());
        };
        return {before(span.start), before(span.end)};
    }
    // The widths of the breaks before a position (and at it, when `atIncluded`).
    auto shifted = [&](std::size_t position, bool atIncluded) {
        const auto& removed = joined.removed;
        const auto after = std::partition_point(removed.begin(), removed.end(), [&](const RemovedBreak& r) {
            return atIncluded ? r.character <= position : r.character < position;
        });
        return position + (after == removed.begin() ? 0 : std::prev(after)->widthSoFar);
    };
    if (span.start == span.end) {
        const std::size_t at = shifted(span.start, true);
        return {at, at};
    }
    return {shifted(span.start, true), shifted(span.end, false)};
}

}  // namespace tarnwick
