// A recursive-descent reader of the ECMAScript pattern grammar, one function
// per rule, building the pattern's tree; bracket expressions are read in
// pattern_parse_class.cpp. Each error is raised where the grammar fails, so
// the code is the one of the first fault from the left.

#include <utility>

#include "pattern/pattern_reader.h"
#include "pattern/pattern_stages.h"
#include "text/work_counters.h"

namespace tarnwick::pattern {
namespace {

// Only capturing groups are counted; (?: and look-aheads take no number. The 32nd capturing '('
// fails with complexity.
constexpr std::size_t maxCaptureGroups = 31;
// Each level of nesting costs the engine's compiler stack; deeper patterns are refused.
constexpr int maxNesting = 1000;

bool isQuantifierStart(wchar_t c) { return c == L'*' || c == L'+' || c == L'?' || c == L'{'; }
// '}' ends a braced count. rejectQuantifier uses this set to tell a possessive '+' after a
// quantifier, as in 'a*+', from other doubled quantifiers.
bool isQuantifierEnd(wchar_t c) { return c == L'*' || c == L'+' || c == L'?' || c == L'}'; }

// One parsed quantifier: max stays unbounded for *, + and {n,}, and lazy is set when a '?' follows
// it.
struct Repeat {
    std::uint64_t min;
    std::uint64_t max;
    bool lazy;
};

// Reads the pattern left to right at pos_ and adds nodes to tree_. groupsOpened_ numbers capturing
// groups in the order of their '('. depth_ counts the groups now open. closed_[n] marks group n as
// closed, for back references.
class Parser : public PatternReader {
public:
    explicit Parser(const WideText& pattern) : PatternReader(pattern) {
        tree_.nodes.reserve(pattern.size() / 4 + 16);  // runs of characters share a node
    }

    ParsedPattern run() {
        tree_.root = parseDisjunction();
        if (!atEnd()) fail(PatternError::paren);  // only a lone ')' stops a disjunction early
        return {std::move(tree_), groupsOpened_};
    }

private:
    // leaf leaves end unset; parseTerm, the quantifier and the group rules fill it in.
    NodeId leaf(NodeKind kind, std::size_t position, wchar_t character = 0) {
        const NodeId id = tree_.add(kind);
        tree_[id].position = position;
        tree_[id].character = character;
        return id;
    }
    NodeId literal(std::size_t position, wchar_t c) {
        const NodeId id = leaf(NodeKind::literal, position);
        tree_[id].text.assign(1, c);
        return id;
    }
    bool isLiteral(NodeId id) const { return tree_[id].kind == NodeKind::literal; }

    // Disjunction :: Alternative ( '|' Alternative )*
    NodeId parseDisjunction() {
        const std::size_t start = pos_;
        const NodeId first = parseAlternative();
        // A single alternative is returned bare, with no alternation node around it.
        if (atEnd() || peek() != L'|') return first;
        const NodeId all = leaf(NodeKind::alternation, start);
        tree_[all].children.push_back(first);
        while (!atEnd() && peek() == L'|') {
            ++pos_;
            const NodeId next = parseAlternative();
            tree_[all].children.push_back(next);
        }
        tree_[all].end = pos_;
        return all;
    }

    // Alternative :: Term*
    NodeId parseAlternative() {
        // An empty alternative, as in 'a|' or '()', becomes a concatenation with no children.
        const NodeId terms = leaf(NodeKind::concatenation, pos_);
        while (!atEnd() && peek() != L'|' && peek() != L')') {
            const NodeId term = parseTerm();
            std::vector<NodeId>& children = tree_[terms].children;
            // Characters one after the other make one node: a long text pasted as
            // the expression costs a node, not one per character.
            if (!children.empty() && isLiteral(children.back()) && isLiteral(term) && term + 1 == tree_.nodes.size()) {
                // The test term + 1 == size holds when the literal was the last node added, so the
                // pop removes exactly that node. A quantified character arrives as a repetition
                // and is not merged: in 'ab*' the 'b' stays its own node under the star.
                tree_[children.back()].text += tree_[term].text;
                tree_[children.back()].end = tree_[term].end;
                tree_.nodes.pop_back();
                continue;
            }
            children.push_back(term);
        }
        tree_[terms].end = pos_;
        return terms;
    }

    // Term :: Assertion | Atom Quantifier?; each node ends where its text does.
    NodeId parseTerm() {
        const NodeId term = parseUnendedTerm();
        // An end of 0 counts as unset. Assertions and look-aheads return without one, so they end
        // at pos_, just past their text.
        if (tree_[term].end == 0) tree_[term].end = pos_;
        return term;
    }

    NodeId parseUnendedTerm() {
        const std::size_t start = pos_;
        const wchar_t c = peek();
        NodeId atom = 0;
        switch (c) {
            case L'^':
            case L'$':
                ++pos_;
                // ^ and $ cannot be quantified: '^*' fails with badrepeat.
                rejectQuantifier();
                return leaf(NodeKind::assertion, start, c);
            case L'\\':
                if (has(1) && (peek(1) == L'b' || peek(1) == L'B')) {
                    const wchar_t kind = peek(1);
                    pos_ += 2;
                    rejectQuantifier();
                    return leaf(NodeKind::assertion, start, kind);
                }
                atom = parseAtomEscape();
                break;
            case L'(':
                atom = parseGroup();
                // A look-ahead returns before any quantifier, so '(?=a)*' fails with badrepeat. A
                // capturing or (?: group goes on to parseQuantifier.
                if (tree_[atom].kind == NodeKind::lookahead) {  // an assertion
                    rejectQuantifier();
                    return atom;
                }
                break;
            case L'*':
            case L'+':
            case L'?':
            case L'{':
                // A quantifier character with no atom before it, as at the start of '*a', is
                // badrepeat. fail does not return, so none of these cases falls into the next.
                fail(PatternError::badrepeat);
            case L'}':
                fail(PatternError::brace);
            case L']':
                fail(PatternError::brack);
            case L'[':
                atom = parseCharacterClass(tree_);
                break;
            case L'.':
                ++pos_;
                atom = leaf(NodeKind::anyCharacter, start);
                break;
            default:
                ++pos_;
                atom = literal(start, c);
        }
        // The atom ends before its quantifier; the repetition built next ends after it, and both
        // start at start.
        tree_[atom].end = pos_;
        return parseQuantifier(atom, start);
    }

    void rejectQuantifier() const {
        if (atEnd() || !isQuantifierStart(peek())) return;
        // A '+' right after a quantifier's last character, as in 'a*+', gets the
        // possessive-quantifier reason. Any other second quantifier, as in 'a**', is a plain
        // badrepeat.
        if (peek() == L'+' && pos_ > 0 && isQuantifierEnd(p_[pos_ - 1])) {
            fail(PatternError::badrepeat, pos_, "possessive quantifiers (*+, ++, ?+) are not part of this grammar");
        }
        fail(PatternError::badrepeat);
    }

    // Quantifier :: ( '*' | '+' | '?' | '{' n '}' | '{' n ',}' | '{' n ',' m '}' ) '?'?
    NodeId parseQuantifier(NodeId atom, std::size_t start) {
        if (atEnd() || !isQuantifierStart(peek())) return atom;
        // The defaults are those of '*': 0 to unbounded, greedy. '+' raises min to 1 and '?'
        // lowers max to 1.
        Repeat repeat{0, unbounded, false};
        switch (peek()) {
            case L'*': ++pos_; break;
            case L'+': repeat.min = 1; ++pos_; break;
            case L'?': repeat.max = 1; ++pos_; break;
            default: parseBraces(repeat);
        }
        if (!atEnd() && peek() == L'?') {
            repeat.lazy = true;
            ++pos_;
        }
        rejectQuantifier();
        const NodeId node = leaf(NodeKind::repetition, start);
        tree_[node].min = repeat.min;
        tree_[node].max = repeat.max;
        tree_[node].lazy = repeat.lazy;
        tree_[node].end = pos_;
        tree_[node].children.push_back(atom);
        return node;
    }

    // A bad count is the fault of its whole quantifier: the error points at its '{'.
    void parseBraces(Repeat& repeat) {
        const std::size_t brace = pos_;
        try {
            readBraces(repeat);
        } catch (const RegexError& e) {
            // Other codes pass through unchanged. A badbrace is thrown again at the '{' with its
            // reason kept, so in 'a{3,2}' the error points at the '{', not at the '}'.
            if (e.code() != PatternError::badbrace) throw;
            throw RegexError(PatternError::badbrace, brace, e.reason());
        }
    }

    void readBraces(Repeat& repeat) {
        ++pos_;
        // The '{' must be followed by a digit: 'a{,3}' and a trailing 'a{' are badbrace.
        if (atEnd() || !isDigit(peek())) fail(PatternError::badbrace);
        repeat.min = parseRepeatCount();
        if (atEnd()) fail(PatternError::badbrace);
        if (peek() == L'}') {
            ++pos_;
            repeat.max = repeat.min;
            return;
        }
        if (peek() != L',') fail(PatternError::badbrace);
        ++pos_;
        // '{n,}' keeps the unbounded max that parseQuantifier set.
        if (!atEnd() && peek() == L'}') {
            ++pos_;
            return;
        }
        if (atEnd() || !isDigit(peek())) fail(PatternError::badbrace);
        repeat.max = parseRepeatCount();
        // A max below the min, as in {3,2}, is refused; {2,2} reads the same as {2}.
        if (atEnd() || peek() != L'}' || repeat.max < repeat.min) fail(PatternError::badbrace);
        ++pos_;
    }

    std::uint64_t parseRepeatCount() {
        const std::uint64_t n = parseDecimal();
        if (n > maxRepeatCount) fail(PatternError::badbrace);
        return n;
    }

    // Group :: '(' Disjunction ')' | '(?:' Disjunction ')' | '(?=' Disjunction ')' | '(?!' Disjunction ')'
    NodeId parseGroup() {
        const std::size_t opening = pos_;
        const NodeId group = leaf(NodeKind::group, opening);
        std::size_t number = 0;
        // The character after '(?' picks the kind: ':' is non-capturing, while '=' and '!' make a
        // look-ahead, negated for '!'. None of these gets a number.
        if (has(1) && peek(1) == L'?') {
            if (!has(2)) fail(PatternError::syntax);
            const wchar_t kind = peek(2);
            if (kind != L':' && kind != L'=' && kind != L'!') failOtherEnginesGroup(kind);
            if (kind != L':') tree_[group].kind = NodeKind::lookahead;
            tree_[group].negated = kind == L'!';
            pos_ += 3;
        } else {
            // Capturing groups are numbered by their '(': in '((a)b)' the outer group is 1 and the
            // inner one 2.
            if (++groupsOpened_ > maxCaptureGroups) fail(PatternError::complexity);
            number = groupsOpened_;
            tree_[group].number = number;
            ++pos_;
        }
        // The group that goes one level too deep is the fault, not its body.
        if (++depth_ > maxNesting) throw RegexError(PatternError::stack, opening);
        const NodeId body = parseDisjunction();
        tree_[group].children.push_back(body);
        // An unclosed group is the fault of its '(', not of the end it runs into.
        if (atEnd()) throw RegexError(PatternError::paren, opening);
        ++pos_;
        --depth_;
        // A group is marked closed only after its ')', so a reference inside its own group, as in
        // '(a\1)', fails with backref.
        if (number != 0) {
            if (closed_.size() <= number) closed_.resize(number + 1);
            closed_[number] = true;
        }
        return group;
    }

    // "(?" followed by what other engines read there.
    [[noreturn]] void failOtherEnginesGroup(wchar_t kind) const {
        const std::size_t at = pos_;
        // '(?<=' and '(?<!' are tested first, because '(?<' alone would read as a named group.
        if (kind == L'<' && has(3) && (peek(3) == L'=' || peek(3) == L'!')) {
            fail(PatternError::syntax, at, "look-behind (?<= and (?<! is not part of this grammar");
        }
        if (kind == L'<' || kind == L'P' || kind == L'\'') {
            fail(PatternError::syntax, at, "named groups are not part of this grammar; use a plain group and its number");
        }
        if (kind == L'i' || kind == L'm' || kind == L's' || kind == L'x' || kind == L'-') {
            fail(PatternError::syntax, at, "inline flags such as (?i) are not part of this grammar");
        }
        fail(PatternError::syntax);
    }

    // AtomEscape :: DecimalEscape | CharacterClassEscape | CharacterEscape
    NodeId parseAtomEscape() {
        const std::size_t start = pos_;
        if (!has(1)) fail(PatternError::escape);
        ++pos_;
        const wchar_t c = peek();
        // '\0' is the NUL character; any other number is a back reference.
        if (isDigit(c)) {
            const std::uint64_t n = parseDecimal();
            if (n == 0) return literal(start, L'\0');
            // A back reference must name a group that is already closed.
            if (n >= closed_.size() || !closed_[n]) throw RegexError(PatternError::backref, start);
            const NodeId reference = leaf(NodeKind::backReference, start);
            tree_[reference].number = static_cast<std::size_t>(n);
            return reference;
        }
        // The error points at the backslash, pos_ - 1, since pos_ stands on the letter.
        if ((c == L'p' || c == L'P') && has(1) && peek(1) == L'{') {
            // Read as the letter and a repetition count, which it is not.
            fail(PatternError::badbrace, pos_ - 1,
                 "Unicode properties such as \\p{Han} are not part of this grammar; try a class such as "
                 "[一-龥] or [[:alpha:]]");
        }
        ++pos_;
        // \d, \s, \w and their capitals become a class node with one escape item. Any other letter
        // is read by characterEscape as one literal character.
        if (isClassEscape(c)) {
            const NodeId set = leaf(NodeKind::characterClass, start);
            tree_[set].items.push_back({ClassItem::Kind::escape, c});
            return set;
        }
        return literal(start, characterEscape(c));
    }

    PatternTree tree_;
    std::size_t groupsOpened_ = 0;
    int depth_ = 0;
    std::vector<bool> closed_;
};

}  // namespace

// Each call is counted in the work counters, then a fresh Parser reads the whole pattern. A fault
// leaves as a RegexError.
ParsedPattern parsePattern(const WideText& pattern) {
    counters::noteParse();
    return Parser(pattern).run();
}

}  // namespace tarnwick::pattern
