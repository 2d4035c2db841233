/*
 * Builds random regular expression trees, renders them as pattern text, and derives texts to match
 * them against: a walk of the tree, a random string, or a one-character edit. pattern() resets the
 * group state, then node() recurses. closed_ gains a group's number only after its body is built,
 * so back references name only closed groups. sample() threads a vector of captured texts through
 * its walk so that a back reference repeats what its group produced. shrinkPattern and shrinkText
 * list the one-step-smaller candidates that minimise tries in order.
 */
#include "regexp_generator.h"

#include <array>
#include <string_view>

namespace tarnwick::differential {
namespace {

struct Atom {
    std::string_view spelling;
    std::string_view examples;  // characters it matches, for the sampler
};

// The first `baseAtoms` always; the rest (capitals, the carriage return) where the generator is told.
constexpr std::array<Atom, 28> atoms{{
    {"a", "a"},      {"b", "b"},          {"c", "c"},       {"1", "1"},         {" ", " "},
    {"\\n", "\n"},   {"\\d", "1"},        {"\\D", "ab "},   {"\\w", "ab1"},     {"\\W", " \n"},
    {"\\s", " \n"},  {"\\S", "ab1"},      {".", "ab1 "},    {"[ab]", "ab"},     {"[^a]", "b1 \n"},
    {"[a-c]", "abc"}, {"[\\d ]", "1 "},   {"[^\\w]", " \n"}, {"\\x61", "a"},     {"\\u0062", "b"},
    {"[b-c1]", "bc1"}, {"[^]", "ab1 \n"},
    {"A", "A"},      {"B", "B"},          {"[A-B]", "AB"},  {"[^B]", "aAb1"},   {"[a-bA]", "abA"},
    {"\\r", "\r"},
}};
// Rows one to four plus the two after them make these 22. The five capital atoms follow, and "\\r"
// is last, so atomCount can take 27 or all 28 by cutting at the end.
constexpr std::size_t baseAtoms = 22;

constexpr std::array<std::string_view, 4> assertions{"^", "$", "\\b", "\\B"};
// Exactly the characters the examples of the base atoms use, so random texts stay within what
// those atoms can produce.
constexpr std::string_view baseAlphabet = "abc1 \n";
// Caps both sampleText's result and the growth allowed by mutated's insertion.
constexpr std::size_t maxTextLength = 12;

// Whether the node can take a quantifier as it is written.
bool isAtomic(const RegexpNode& n) {
    using K = RegexpNode::Kind;
    return n.kind == K::atom || n.kind == K::group;
}

// Traced: {2,-1} gives "{2" then "," with no upper number, so "{2,}". {2,2} gives "{2}", {0,0}
// gives "{0}", {1,3} gives "{1,3}". A lazy node gets a trailing "?", as in "*?".
std::string quantifier(const RegexpNode& n) {
    std::string q;
    if (n.min == 0 && n.max == -1) q = "*";
    else if (n.min == 1 && n.max == -1) q = "+";
    else if (n.min == 0 && n.max == 1) q = "?";
    else {
        // Appended, not `"{" + std::to_string(…)`: GCC 12 at -O3 warns falsely (-Wrestrict) inside that operator+.
        q = "{";
        q += std::to_string(n.min);
        if (n.max != n.min) q += ",";
        if (n.max != n.min && n.max != -1) q += std::to_string(n.max);
        q += "}";
    }
    if (n.lazy) q += "?";
    return q;
}

// Renders as the empty string, samples as nothing, and counts as nullable, which makes an empty
// alternative such as "a|".
RegexpNode sequenceOfNothing() {
    RegexpNode n;
    n.kind = RegexpNode::Kind::sequence;
    return n;
}

}  // namespace

std::string render(const RegexpNode& n) {
    using K = RegexpNode::Kind;
    std::string out;
    switch (n.kind) {
        // For atom nodes, atom is an index into the atom table. For assertion nodes, it indexes
        // the assertions.
        case K::atom: return std::string(atoms[static_cast<std::size_t>(n.atom)].spelling);
        case K::assertion: return std::string(assertions[static_cast<std::size_t>(n.atom)]);
        // In a group, so that a digit after it cannot become part of its number.
        case K::backReference:
            out = "(?:\\";
            out += std::to_string(n.number);
            return out + ")";
        case K::sequence:
            // An alternation among the terms is grouped: its '|' would split the whole sequence.
            for (const RegexpNode& child : n.children) {
                // A sequence of a and alternation(b, c) renders "a(?:b|c)", not "ab|c".
                out += child.kind == K::alternation ? "(?:" + render(child) + ")" : render(child);
            }
            return out;
        case K::alternation:
            for (std::size_t i = 0; i < n.children.size(); ++i) {
                if (i) out += "|";
                out += render(n.children[i]);
            }
            return out;
        // Groups and lookaheads read only children[0]. node() gives them exactly one child, and
        // shrinkPattern drops children only from sequences and alternations.
        case K::group: return (n.capturing ? "(" : "(?:") + render(n.children[0]) + ")";
        case K::lookahead: return (n.negative ? "(?!" : "(?=") + render(n.children[0]) + ")";
        case K::repeat: {
            const RegexpNode& body = n.children[0];
            const std::string text = render(body);
            // An atom body gives "a+", but a sequence body gives "(?:ab)+" so the quantifier
            // covers all of it.
            return (isAtomic(body) ? text : "(?:" + text + ")") + quantifier(n);
        }
    }
    return out;
}

// Resetting per pattern makes group numbers start at 1 and stops back references from naming
// groups of an earlier pattern.
RegexpNode RegexpGenerator::pattern() {
    groups_ = 0;
    closed_.clear();
    return node(0, false);
}

RegexpNode RegexpGenerator::node(int depth, bool inRepeat) {
    using K = RegexpNode::Kind;
    RegexpNode n;
    // At depth 4 or more, only choices 0 to 9 occur: atoms, assertions and back references, all
    // leaves, so recursion ends there. Of the 22 choices, 4 (19 to 21) make a repetition.
    const int choice = depth >= 4 ? below(10) : below(22);
    if (choice < 6) {
        n.atom = below(static_cast<int>(atomCount()));
    } else if (choice < 8) {
        n.kind = K::assertion;
        n.atom = below(static_cast<int>(assertions.size()));
    } else if (choice < 10) {
        // With no closed group to name, a plain atom stands in.
        if (closed_.empty()) {
            n.atom = below(static_cast<int>(atomCount()));
        } else {
            n.kind = K::backReference;
            n.number = closed_[static_cast<std::size_t>(below(static_cast<int>(closed_.size())))];
        }
    } else if (choice < 13) {
        n.kind = K::sequence;
        for (int i = 2 + below(2); i > 0; --i) n.children.push_back(node(depth + 1, inRepeat));
    } else if (choice < 15) {
        n.kind = K::alternation;
        for (int i = 2 + below(2); i > 0; --i) {
            // An empty alternative now and then.
            n.children.push_back(below(6) == 0 ? sequenceOfNothing() : node(depth + 1, inRepeat));
        }
    } else if (choice < 18) {
        n.kind = K::group;
        // At most 9 groups, so every number is one digit. The number is taken before the body is
        // built, so inner groups are numbered after outer ones, in order of their opening
        // parentheses.
        n.capturing = !inRepeat && groups_ < 9 && below(3) != 0;
        if (n.capturing) n.number = ++groups_;
        n.children.push_back(node(depth + 1, inRepeat));
        // Pushed only after the body, so the body cannot refer back to its own group.
        if (n.capturing) closed_.push_back(n.number);
    } else if (choice < 19) {
        n.kind = K::lookahead;
        n.negative = below(2) == 0;
        n.children.push_back(node(depth + 1, inRepeat));
    } else {
        n.kind = K::repeat;
        static constexpr std::array<std::array<int, 2>, 8> bounds{
            {{0, -1}, {1, -1}, {0, 1}, {2, 2}, {0, 2}, {1, 3}, {2, -1}, {0, 0}}};
        const auto& b = bounds[static_cast<std::size_t>(below(static_cast<int>(bounds.size())))];
        n.min = b[0];
        n.max = b[1];
        n.lazy = below(4) == 0;
        // inRepeat stays true for the whole subtree, which keeps every group below a repetition
        // non-capturing.
        n.children.push_back(node(depth + 1, true));
    }
    return n;
}

void RegexpGenerator::sample(const RegexpNode& n, std::string& out, std::vector<std::string>& captured) {
    using K = RegexpNode::Kind;
    switch (n.kind) {
        case K::atom: {
            const std::string_view examples = atoms[static_cast<std::size_t>(n.atom)].examples;
            // One character picked from the atom's examples, so the atom matches it.
            out += examples[static_cast<std::size_t>(below(static_cast<int>(examples.size())))];
            return;
        }
        case K::assertion:
        // These add nothing to the text, which is why a sampled text may still fail to match.
        case K::lookahead: return;
        case K::backReference:
            // captured is indexed by group number, and slot 0 stays unused. A group not yet
            // sampled adds nothing.
            if (static_cast<std::size_t>(n.number) < captured.size()) out += captured[static_cast<std::size_t>(n.number)];
            return;
        case K::sequence:
            for (const RegexpNode& child : n.children) sample(child, out, captured);
            return;
        case K::alternation:
            if (!n.children.empty()) sample(n.children[static_cast<std::size_t>(below(static_cast<int>(n.children.size())))], out, captured);
            return;
        case K::group: {
            const std::size_t start = out.size();
            sample(n.children[0], out, captured);
            if (n.capturing) {
                // Group 3 with captured of size 1 grows it to 4, leaving slots 1 and 2 empty.
                captured.resize(std::max(captured.size(), static_cast<std::size_t>(n.number) + 1));
                captured[static_cast<std::size_t>(n.number)] = out.substr(start);
            }
            return;
        }
        case K::repeat: {
            // The count runs from min to min + 2, then is cut to max: {1,3} gives 1 to 3, {2,-1}
            // gives 2 to 4, {0,0} gives 0.
            int count = n.min + below(3);
            if (n.max >= 0 && count > n.max) count = n.max;
            for (int i = 0; i < count; ++i) sample(n.children[0], out, captured);
            return;
        }
    }
}

std::string RegexpGenerator::sampleText(const RegexpNode& pattern) {
    std::string out;
    std::vector<std::string> captured;
    sample(pattern, out, captured);
    // Short texts keep exponential backtracking, in either engine, small.
    return out.substr(0, maxTextLength);
}

std::size_t RegexpGenerator::atomCount() const {
    // Without capitals, the carriage return flag has no effect on atoms, though alphabet still
    // adds "\r".
    if (!extras_.capitals) return baseAtoms;
    return extras_.carriageReturns ? atoms.size() : atoms.size() - 1;
}

std::string RegexpGenerator::alphabet() const {
    std::string letters(baseAlphabet);
    if (extras_.capitals) letters += "AB";
    if (extras_.carriageReturns) letters += "\r";
    return letters;
}

std::string RegexpGenerator::randomText() {
    const std::string letters = alphabet();
    std::string out;
    // Between 0 and 6 characters long.
    for (int n = below(7); n > 0; --n) out += letters[static_cast<std::size_t>(below(static_cast<int>(letters.size())))];
    return out;
}

std::string RegexpGenerator::mutated(std::string text) {
    const std::string letters = alphabet();
    const char c = letters[static_cast<std::size_t>(below(static_cast<int>(letters.size())))];
    const auto at = static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1));
    // An empty text can only be inserted into. When at equals the length, a delete or a replace
    // leaves the text unchanged, as does an insert into a text already at 12 characters.
    const int edit = text.empty() ? 0 : below(3);
    if (edit == 0 && text.size() < maxTextLength) text.insert(at, 1, c);
    else if (at < text.size() && edit == 1) text.erase(at, 1);
    else if (at < text.size()) text[at] = c;
    return text;
}

std::vector<RegexpNode> shrinkPattern(const RegexpNode& n) {
    using K = RegexpNode::Kind;
    // The candidates come in order of size of reduction: whole children first, then dropped
    // children, then plainer repetitions, then changes deeper down. minimise takes the first one
    // that still disagrees.
    std::vector<RegexpNode> smaller(n.children.begin(), n.children.end());  // the node becomes a child
    // Needing more than one child keeps these candidates from ending with no children at all.
    if ((n.kind == K::sequence || n.kind == K::alternation) && n.children.size() > 1) {
        for (std::size_t i = 0; i < n.children.size(); ++i) {
            RegexpNode copy = n;
            copy.children.erase(copy.children.begin() + static_cast<std::ptrdiff_t>(i));
            smaller.push_back(std::move(copy));
        }
    }
    if (n.kind == K::repeat && n.lazy) {
        RegexpNode copy = n;
        copy.lazy = false;
        smaller.push_back(std::move(copy));
    }
    for (std::size_t i = 0; i < n.children.size(); ++i) {
        for (RegexpNode& child : shrinkPattern(n.children[i])) {
            RegexpNode copy = n;
            // Each one-step shrink of child i is placed into its own copy of this node.
            copy.children[i] = std::move(child);
            smaller.push_back(std::move(copy));
        }
    }
    return smaller;
}

std::vector<std::string> shrinkText(const std::string& text) {
    std::vector<std::string> smaller;
    // Traced: "abc" gives "bc", "ac" and "ab". An empty text gives no candidates.
    for (std::size_t i = 0; i < text.size(); ++i) smaller.push_back(text.substr(0, i) + text.substr(i + 1));
    return smaller;
}

}  // namespace tarnwick::differential
