// The look-alike behind a search that found nothing. The search has no one
// furthest point to stand on, so each kind of look-alike is tried over the
// whole text at once (every «３» read as «3», say): where the automaton then
// finds a part, the first changed character the expression reads in that
// part is the one to name.

#include <algorithm>
#include <array>
#include <unordered_map>

#include "nomatch/furthest_point.h"
#include "nomatch/look_alikes.h"

namespace tarnwick {
namespace {

constexpr std::size_t kindCount = 7;
// One kind of look-alike in one direction («３» → «3» apart from «3» → «３»).
constexpr std::size_t directionCount = kindCount * 2;
using Twins = std::array<wchar_t, directionCount>;  // 0: none in that direction

std::size_t directionOf(LookAlikeKind kind, wchar_t found, wchar_t twin) {
    return static_cast<std::size_t>(kind) * 2 + (twin < found ? 0 : 1);
}

}  // namespace

std::optional<LookAlikeHint> searchLookAlike(const FurthestPointFinder& finder, std::wstring_view text,
                                             std::uint64_t stepLimit, const std::atomic<bool>* cancel,
                                             const MatchFlags& flags) {
    if (!finder.exact() || text.empty()) return std::nullopt;
    // Each character's first twin in each direction, worked out once per character.
    std::unordered_map<wchar_t, Twins> twinsByCharacter;
    std::array<bool, directionCount> present{};
    for (const wchar_t c : text) {
        const auto [entry, added] = twinsByCharacter.try_emplace(c, Twins{});
        if (!added) continue;
        for (const wchar_t twin : twinsOf(c)) {
            const auto kind = lookAlikeKindOf(c, twin);
            if (!kind) continue;
            const std::size_t direction = directionOf(*kind, c, twin);
            // Of several twins one way («－» → «ー», «-», …) the ASCII one is what expressions write most.
            if (entry->second[direction] == 0 || twin < 0x80) entry->second[direction] = twin;
            present[direction] = true;
        }
    }
    for (std::size_t direction = 0; direction < directionCount; ++direction) {
        if (!present[direction]) continue;
        std::wstring twinned(text);
        for (wchar_t& c : twinned) {
            if (const wchar_t twin = twinsByCharacter[c][direction]; twin != 0) c = twin;
        }
        const auto start = finder.firstPartStart(twinned, stepLimit, cancel, flags);
        if (!start) continue;
        const std::wstring_view part = std::wstring_view(twinned).substr(*start);
        for (std::size_t i = *start; i < text.size(); ++i) {
            if (twinned[i] == text[i]) continue;
            // The first changed character must be one the expression reads there, or this kind is not the cause.
            if (!finder.acceptsAt(part, i - *start, twinned[i], flags)) break;
            return LookAlikeHint{static_cast<LookAlikeKind>(direction / 2), i, text[i], twinned[i]};
        }
    }
    return std::nullopt;
}

}  // namespace tarnwick
