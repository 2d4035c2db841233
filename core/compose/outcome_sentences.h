#pragma once
// What the status line and the tools say of an outcome, in the user's language.

#include <cstddef>
#include <string>

#include "compose/match_outcome.h"
#include "text/text_types.h"

namespace tarnwick {

// Why the outcome is what it is, in one line of UTF-8: "Match: 2 capture groups",
// "Invalid expression (5) at character 11: unmatched parenthesis", ...
// Characters are counted from 1 there.
std::string explainOutcome(const MatchOutcome& outcome);

// The same with what the match cost: "Match: 2 capture groups · 0.4 ms · 1,234 steps",
// "Stopped at the work limit (11) after 16,777,216 steps, 148 ms". `options`
// (" · icase · multiline"), where given, follows the sentence, before the cost.
std::string explainWithCost(const MatchOutcome& outcome, const std::string& options = {});

// Enough of a long part to recognise it in a status line.
inline constexpr std::size_t shownCharacters = 40;

// A part of the text as a status line shows it, in UTF-8: its line breaks and
// tabs as a user writes them in an expression, a long part cut ("…"). Cut
// before it is converted: a part may be the whole long text. Its first
// shownCharacters + 1 characters are all it reads.
std::string shownPart(const NarrowText& part);

}  // namespace tarnwick
