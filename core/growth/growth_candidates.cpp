#include "growth/growth_candidates.h"

#include <optional>

#include "text/char_class.h"

#include <algorithm>

#include "growth/candidate_finder.h"

namespace tarnwick::growth {
namespace {

// The letters that no state right after a loop reads: a pump of them cannot
// let the match leave the loop and succeed.
LetterSet notLeavingLoops(const Automaton& a) {
    const Components c = components(a);
    LetterSet exits(a.alphabet.size());
    for (StateId s = 0; s < a.next.size(); ++s) {
        if (!c.loops[c.of[s]] || (a.searching && s == searchLoopState)) continue;
        for (StateId t : a.next[s]) {
            if (c.of[t] != c.of[s]) exits.add(a.reads[t]);
        }
    }
    LetterSet rest(a.alphabet.size());
    for (std::size_t letter = 0; letter < a.alphabet.size(); ++letter) {
        if (!exits.has(letter)) rest.add(letter);
    }
    return rest;
}

// The letters that no state reads as its one letter: not the pattern's own characters.
LetterSet unwritten(const Automaton& a) {
    LetterSet written(a.alphabet.size());
    for (const LetterSet& reads : a.reads) {
        if (reads.count() == 1) written.add(LetterSet::firstCommon(reads, reads));
    }
    LetterSet rest(a.alphabet.size());
    for (std::size_t letter = 0; letter < a.alphabet.size(); ++letter) {
        if (!written.has(letter)) rest.add(letter);
    }
    return rest;
}

}  // namespace

std::vector<Candidate> findCandidates(const Automaton& automaton, std::size_t most, const std::atomic<bool>* cancel) {
    std::vector<Candidate> out;
    if (automaton.tooLarge || automaton.next.empty()) return out;
    Finder finder(automaton, cancel);
    LetterSet all(automaton.alphabet.size());
    for (std::size_t i = 0; i < automaton.alphabet.size(); ++i) all.add(i);
    for (LetterSet letters : {notLeavingLoops(automaton), unwritten(automaton), all}) {
        finder.prefer(std::move(letters));
        std::vector<Candidate> found;
        finder.exponential(found, most);
        finder.polynomial(found, most);
        for (Candidate& c : found) {
            const bool known = std::any_of(out.begin(), out.end(), [&](const Candidate& o) {
                return o.prefix == c.prefix && o.pump == c.pump;
            });
            if (!known) out.push_back(std::move(c));
        }
    }
    // A pump of one letter may as well be another the same states read: one
    // of another kind may keep the other alternatives from matching early.
    for (std::size_t i = 0, found = out.size(); i < found; ++i) {
        std::size_t siblings = 0;
        for (wchar_t letter : std::wstring_view(L"aA0!あ 漢")) {
            if (siblings == 2 || out[i].otherLetters.find(letter) == WideText::npos) continue;
            Candidate other = out[i];
            other.pump.assign(1, letter);
            const bool known = std::any_of(out.begin(), out.end(), [&](const Candidate& o) {
                return o.prefix == other.prefix && o.pump == other.pump;
            });
            if (!known) {
                out.push_back(std::move(other));
                ++siblings;
            }
        }
    }
    // A pump of several letters may explode too fast to measure at whole
    // pumps; a letter of it alone often explodes too, more slowly.
    const std::size_t found = out.size();
    for (std::size_t i = 0; i < found; ++i) {
        if (!out[i].exponential || out[i].pump.size() < 2) continue;
        for (wchar_t letter : {out[i].pump.front(), out[i].pump.back()}) {
            Candidate single = out[i];
            single.pump.assign(1, letter);
            const bool known = std::any_of(out.begin(), out.end(), [&](const Candidate& o) {
                return o.prefix == single.prefix && o.pump == single.pump;
            });
            if (!known) out.push_back(std::move(single));
        }
    }
    // The hypotheses of exponential growth first (their measuring is short
    // and ends the search), those that no look-ahead may close next, the
    // shortest pumps first among each (the steepest growths are measured best on them).
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.exponential != b.exponential) return a.exponential;
        if (a.besideLookahead != b.besideLookahead) return !a.besideLookahead;
        return a.pump.size() < b.pump.size();
    });
    if (out.size() > most) out.resize(most);
    return out;
}

std::vector<Candidate> pairCandidates(const Automaton& automaton, std::size_t most) {
    const Automaton& a = automaton;
    const StateId firstReal = a.searching ? searchLoopState + 1 : startState + 1;
    // Digits, other word characters, the rest: the kinds \d, \w and \b tell apart.
    const auto kindOf = [](wchar_t c) {
        if (isInClass(c, CharClass::digit)) return 0;
        return c == L'_' || isInClass(c, CharClass::alnum) ? 1 : 2;
    };
    // Of the letters a state reads, one that a look-ahead reads, and of
    // those the one most other states read too: it keeps the most ways open.
    std::vector<std::size_t> readers(a.alphabet.size(), 0);
    for (StateId s = firstReal; s < a.reads.size(); ++s) {
        for (std::size_t letter = 0; letter < a.alphabet.size(); ++letter) readers[letter] += a.reads[s].has(letter) ? 1 : 0;
    }
    const auto letterOf = [&](StateId s, int kind) -> std::optional<wchar_t> {
        std::optional<std::size_t> best;
        for (std::size_t letter = 0; letter < a.alphabet.size(); ++letter) {
            if (!a.reads[s].has(letter) || kindOf(a.alphabet[letter]) != kind) continue;
            const auto score = [&](std::size_t l) {
                return std::pair{a.insideLookaheads.has(l), readers[l]};
            };
            if (!best || score(letter) > score(*best)) best = letter;
        }
        if (!best) return std::nullopt;
        return a.alphabet[*best];
    };
    const auto rank = [&](StateId s, StateId t) {
        const bool beside = s < a.besideLookahead.size() && (a.besideLookahead[s] || a.besideLookahead[t]);
        return beside ? 0 : a.loop[s] ? 1 : 2;
    };
    std::vector<Candidate> out;
    for (int wanted = 0; wanted < 3 && out.size() < most; ++wanted) {
        for (StateId s = firstReal; s < a.next.size() && out.size() < most; ++s) {
            for (StateId t : a.next[s]) {
                if (t < firstReal || rank(s, t) != wanted) continue;
                for (int kinds = 0; kinds < 9 && out.size() < most; ++kinds) {
                    const auto first = letterOf(s, kinds % 3);
                    const auto second = letterOf(t, kinds / 3);
                    if (!first || !second) continue;
                    Candidate c;
                    c.pump = {*first, *second};
                    if (std::any_of(out.begin(), out.end(), [&](const Candidate& o) { return o.pump == c.pump; })) continue;
                    c.suffixes = {WideText()};
                    for (wchar_t end : std::wstring_view(L"!0a あ")) c.suffixes.emplace_back(1, end);
                    out.push_back(std::move(c));
                }
                if (out.size() >= most) break;
            }
        }
    }
    return out;
}

std::vector<Candidate> letterCandidates(const Automaton& automaton, std::size_t most) {
    std::vector<Candidate> out;
    for (std::size_t letter = 0; letter < automaton.alphabet.size() && out.size() < most; ++letter) {
        Candidate c;
        c.pump.assign(1, automaton.alphabet[letter]);
        c.suffixes = {WideText()};
        // One letter of each kind: one of them may leave no way to finish.
        for (wchar_t end : std::wstring_view(L"!0a あ")) {
            if (end != c.pump.front()) c.suffixes.emplace_back(1, end);
        }
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace tarnwick::growth
