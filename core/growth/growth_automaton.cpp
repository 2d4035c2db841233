#include "growth/growth_automaton.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "pattern/class_membership.h"
#include "text/case_fold.h"
#include "text/code_page.h"

namespace tarnwick::growth {

bool LetterSet::empty() const {
    return std::all_of(words_.begin(), words_.end(), [](std::uint64_t w) { return w == 0; });
}

std::size_t LetterSet::count() const {
    std::size_t n = 0;
    for (std::uint64_t w : words_) n += static_cast<std::size_t>(std::popcount(w));
    return n;
}

std::size_t LetterSet::firstCommon(const LetterSet& a, const LetterSet& b) {
    for (std::size_t i = 0; i < a.words_.size() && i < b.words_.size(); ++i) {
        if (const std::uint64_t both = a.words_[i] & b.words_[i]) return i * 64 + std::countr_zero(both);
    }
    return none;
}

std::size_t LetterSet::firstCommon(const LetterSet& a, const LetterSet& b, const LetterSet& c) {
    for (std::size_t i = 0; i < a.words_.size() && i < b.words_.size() && i < c.words_.size(); ++i) {
        if (const std::uint64_t all = a.words_[i] & b.words_[i] & c.words_[i]) return i * 64 + std::countr_zero(all);
    }
    return none;
}

namespace {

using pattern::ClassItem;
using pattern::Node;
using pattern::NodeId;
using pattern::NodeKind;
using pattern::PatternTree;

// Characters that stand for the classes a pattern may name, besides its own:
// letters, digits and signs of ASCII, kana, kanji and fullwidth forms.
constexpr std::wstring_view representatives =
    L"a0A_z9Z -!.,:;/#~\t?@あアｱ漢０Ａａ　ー。「・αА§①〓ﾞ";

// More letters than this cost the analysis more than they add.
constexpr std::size_t maxLetters = 1024;
// A bounded repetition up to this many passes is written out pass by pass;
// beyond, it is read as unbounded.
constexpr std::uint64_t maxUnrolledPasses = 4;
constexpr std::size_t maxStates = 20'000;
constexpr std::size_t maxEdges = 4'000'000;
constexpr int maxDepth = 400;

// The pattern's characters, then the representatives; only those that code
// page 932 holds and that a joined text can contain.
std::vector<wchar_t> chooseAlphabet(const PatternTree& tree) {
    WideText candidates;
    for (const Node& node : tree.nodes) {
        if (node.kind == NodeKind::literal) candidates += node.text;
        for (const ClassItem& item : node.items) {
            if (item.kind == ClassItem::Kind::character || item.kind == ClassItem::Kind::equivalence ||
                item.kind == ClassItem::Kind::range) {
                candidates += item.first;
            }
            if (item.kind == ClassItem::Kind::range) candidates += item.last;
        }
    }
    candidates += representatives;
    // One conversion for all: a character that does not come back is not in the code page.
    const NarrowText bytes = codepage::encode932(candidates.data(), candidates.size());
    const WideText back = codepage::decode932(bytes.data(), bytes.size());
    std::vector<wchar_t> alphabet;
    std::unordered_map<wchar_t, bool> seen;
    for (std::size_t i = 0; i < candidates.size() && alphabet.size() < maxLetters; ++i) {
        const wchar_t c = candidates[i];
        if (c == L'\0' || c == L'\n' || c == L'\r' || back.size() != candidates.size() || back[i] != c) continue;
        if (seen.emplace(c, true).second) alphabet.push_back(c);
    }
    return alphabet;
}

struct Fragment {
    std::vector<StateId> first;
    std::vector<StateId> last;
    // Ways to match the empty string: 0, 1, or 2 for several. Several ways
    // through a fragment are ambiguity too ((?:|)x* reaches x twice): the
    // states after it are reached once per way, by edges written twice.
    int emptyWays = 1;
};

class Builder {
public:
    Builder(const PatternTree& tree, Automaton& automaton, bool icase) : tree_(tree), a_(automaton), icase_(icase) {
        for (std::size_t i = 0; i < a_.alphabet.size(); ++i) letterOf_.emplace(a_.alphabet[i], i);
        any_ = LetterSet(a_.alphabet.size());
        for (std::size_t i = 0; i < a_.alphabet.size(); ++i) any_.add(i);
        a_.insideLookaheads = LetterSet(a_.alphabet.size());
    }

    Fragment build(NodeId id, int depth) {
        if (depth > maxDepth) throw TooLarge{};
        const Node& node = tree_[id];
        switch (node.kind) {
            case NodeKind::alternation: {
                Fragment all;
                all.emptyWays = 0;
                for (NodeId child : node.children) {
                    Fragment f = build(child, depth + 1);
                    append(all.first, f.first);
                    append(all.last, f.last);
                    all.emptyWays = std::min(2, all.emptyWays + f.emptyWays);
                }
                atMostTwice(all.first);
                atMostTwice(all.last);
                return all;
            }
            case NodeKind::concatenation: {
                Fragment all;
                bool afterLookahead = false;
                std::vector<StateId> before;  // the last states of the term before this one
                for (NodeId child : node.children) {
                    Fragment term = build(child, depth + 1);
                    if (tree_[child].kind == NodeKind::lookahead) {
                        markBesideLookahead(before);
                        afterLookahead = true;
                    } else {
                        if (afterLookahead) markBesideLookahead(term.first);
                        afterLookahead = false;
                        before = term.last;
                    }
                    all = sequence(std::move(all), std::move(term));
                }
                return all;
            }
            case NodeKind::group: return build(node.children.front(), depth + 1);
            case NodeKind::repetition: return repetition(node, depth);
            case NodeKind::lookahead:
                readInside(node.children.front(), depth + 1);
                a_.approximate = true;
                return {};
            case NodeKind::backReference:
            case NodeKind::marker:
            case NodeKind::markerReference:
            case NodeKind::participationReference:
                a_.approximate = true;
                return {};
            // The joined text holds no line break, so $ holds only at its end:
            // nothing is read after it. A state that reads no letter says so.
            case NodeKind::assertion:
                // \b and \B decide by the letters around them, which no state here reads.
                if (node.character == L'b' || node.character == L'B') a_.approximate = true;
                return node.character == L'$' ? single(LetterSet(a_.alphabet.size())) : Fragment{};
            case NodeKind::literal: {
                Fragment all;
                for (wchar_t c : node.text) all = sequence(std::move(all), single(lettersOf(c)));
                return all;
            }
            case NodeKind::anyCharacter: return single(any_);
            case NodeKind::characterClass: {
                LetterSet reads(a_.alphabet.size());
                for (std::size_t i = 0; i < a_.alphabet.size(); ++i) {
                    if (pattern::classHolds(node, a_.alphabet[i], icase_)) reads.add(i);
                }
                return single(std::move(reads));
            }
        }
        return {};
    }

    // The letters a look-ahead's body reads, into insideLookaheads.
    void readInside(NodeId id, int depth) {
        if (depth > maxDepth) throw TooLarge{};
        const Node& node = tree_[id];
        if (node.kind == NodeKind::anyCharacter) a_.insideLookaheads.add(any_);
        for (wchar_t c : node.text) a_.insideLookaheads.add(lettersOf(c));
        if (node.kind == NodeKind::characterClass) {
            for (std::size_t i = 0; i < a_.alphabet.size(); ++i) {
                if (pattern::classHolds(node, a_.alphabet[i], icase_)) a_.insideLookaheads.add(i);
            }
        }
        for (NodeId child : node.children) readInside(child, depth + 1);
    }

    // The letters a character of the pattern reads: itself, and under icase each letter of its case.
    LetterSet lettersOf(wchar_t c) const {
        LetterSet reads(a_.alphabet.size());
        if (const auto letter = letterOf_.find(c); letter != letterOf_.end()) reads.add(letter->second);
        if (icase_) {
            for (std::size_t i = 0; i < a_.alphabet.size(); ++i) {
                if (foldCase(a_.alphabet[i]) == foldCase(c)) reads.add(i);
            }
        }
        return reads;
    }

    void markBesideLookahead(const std::vector<StateId>& states) {
        for (StateId s : states) beside_.push_back(s);
    }

    // Called once the automaton is whole: its states are known.
    void finish() {
        a_.besideLookahead.assign(a_.reads.size(), false);
        for (StateId s : beside_) a_.besideLookahead[s] = true;
    }

    void connect(const std::vector<StateId>& from, const std::vector<StateId>& to) {
        for (StateId f : from) {
            edges_ += to.size();
            if (edges_ > maxEdges) throw TooLarge{};
            append(a_.next[f], to);
        }
    }

    LetterSet any_;
    struct TooLarge {};

private:
    static void append(std::vector<StateId>& to, const std::vector<StateId>& more) {
        to.insert(to.end(), more.begin(), more.end());
    }

    // Two edges to a state are ambiguity enough; more would only multiply
    // the edges at each level of nesting.
    static void atMostTwice(std::vector<StateId>& states) {
        std::unordered_map<StateId, int> seen;
        std::erase_if(states, [&](StateId s) { return ++seen[s] > 2; });
    }

    Fragment single(LetterSet reads) {
        if (a_.reads.size() >= maxStates) throw TooLarge{};
        const auto state = static_cast<StateId>(a_.reads.size());
        a_.reads.push_back(std::move(reads));
        a_.next.emplace_back();
        a_.loop.push_back(outerLoop_);
        return {{state}, {state}, 0};
    }

    Fragment sequence(Fragment a, Fragment b) {
        connect(a.last, b.first);
        Fragment both;
        both.first = std::move(a.first);
        for (int way = 0; way < a.emptyWays; ++way) append(both.first, b.first);
        both.last = std::move(b.last);
        for (int way = 0; way < b.emptyWays; ++way) append(both.last, a.last);
        both.emptyWays = std::min(2, a.emptyWays * b.emptyWays);
        atMostTwice(both.first);
        atMostTwice(both.last);
        return both;
    }

    Fragment repetition(const Node& node, int depth) {
        const NodeId body = node.children.front();
        if (node.max == 0) return {};
        const bool loops = node.max > maxUnrolledPasses || a_.reads.size() * node.max > maxStates / 2;
        if (node.max == 1 || !loops) {
            // Written out: min passes, then each further pass optional after the one before.
            Fragment all;
            Fragment optional;
            for (std::uint64_t pass = node.max; pass > node.min; --pass) {
                Fragment one = build(body, depth + 1);
                optional = sequence(std::move(one), std::move(optional));
                optional.emptyWays = std::max(1, optional.emptyWays);
            }
            for (std::uint64_t pass = 0; pass < node.min; ++pass) all = sequence(std::move(all), build(body, depth + 1));
            return sequence(std::move(all), std::move(optional));
        }
        const bool outermost = !outerLoop_;
        if (outermost) outerLoop_ = PatternSpan{node.position, node.end};
        Fragment f = build(body, depth + 1);
        if (outermost) outerLoop_.reset();
        connect(f.last, f.first);
        if (node.min == 0) f.emptyWays = std::max(1, f.emptyWays);
        return f;
    }

    const PatternTree& tree_;
    Automaton& a_;
    bool icase_;
    std::unordered_map<wchar_t, std::size_t> letterOf_;
    std::optional<PatternSpan> outerLoop_;
    std::size_t edges_ = 0;
    std::vector<StateId> beside_;
};

}  // namespace

Automaton buildAutomaton(const PatternTree& tree, bool searching, bool icase) {
    Automaton a;
    a.searching = searching;
    a.alphabet = chooseAlphabet(tree);
    Builder builder(tree, a, icase);
    a.reads.emplace_back(a.alphabet.size());  // the start
    a.next.emplace_back();
    a.loop.emplace_back();
    if (searching) {
        a.reads.push_back(builder.any_);
        a.next.push_back({searchLoopState});
        a.loop.emplace_back();
        a.next[startState].push_back(searchLoopState);
    }
    try {
        const Fragment whole = builder.build(tree.root, 0);
        builder.connect({startState}, whole.first);
        if (searching) builder.connect({searchLoopState}, whole.first);
        builder.finish();
    } catch (const Builder::TooLarge&) {
        const bool approximate = a.approximate;
        a = Automaton{};
        a.approximate = approximate;
        a.tooLarge = true;
    }
    return a;
}

}  // namespace tarnwick::growth
