// The explained expression from the parse tree the prepared expression holds:
// each node keeps the span the parse gave it; runs of characters are split
// again where the expression wrote an escape, so that «\u30AB» is explained
// as the character it stands for.

#include "explain/expression_tree.h"

#include <algorithm>
#include <optional>

#include "explain/part_sentences.h"
#include "growth/growth_report.h"
#include "language/translation.h"
#include "nomatch/expected_words.h"
#include "pattern/pattern_stages.h"
#include "prepared/prepared_expression.h"
#include "text/code_page.h"
#include "text/number_text.h"

namespace tarnwick {
namespace {

using pattern::ClassItem;
using pattern::Node;
using pattern::NodeId;
using pattern::NodeKind;
using pattern::PatternTree;

// A run of characters as a sentence quotes it: a pasted text is cut after 40 characters (its whole text is the node's).
std::string shownRun(const WideText& run) {
    // Quotes at most the first 40 characters of a run and adds "…" only when the run is longer. A
    // run of 45 characters shows 40 and the ellipsis; a run of exactly 40 shows all 40 with no
    // ellipsis.
    constexpr std::size_t shownCharacters = 40;
    std::string shown;
    for (std::size_t i = 0; i < run.size() && i < shownCharacters; ++i) shown += shownCharacter(run[i]);
    return run.size() > shownCharacters ? shown + "…" : shown;
}

// How many characters the escape at `at` takes, for an expression the parse accepted.
std::size_t escapeLength(const WideText& expression, std::size_t at) {
    // A backslash that is the expression's last character takes only itself.
    if (at + 1 >= expression.size()) return 1;
    const wchar_t c = expression[at + 1];
    std::size_t length = 2;
    // The escape takes the backslash, the first digit and every digit after it. "\012" at 0 gives
    // length 4.
    if (c >= L'0' && c <= L'9') {  // \0 and the zeros after it
        while (at + length < expression.size() && expression[at + length] >= L'0' && expression[at + length] <= L'9') ++length;
    } else if (c == L'c') {
        // \c takes its control letter as well, three characters in all.
        length = 3;
    } else if (c == L'x') {
        length = 4;
    } else if (c == L'u') {
        length = 6;
    }
    return std::min(length, expression.size() - at);
}

// Holds references to the expression and its options, so both must outlive the Explainer. Every
// node's span is read against this expression.
class Explainer {
public:
    Explainer(const WideText& expression, const SyntaxOptions& options) : expression_(expression), options_(options) {}

    // `inRepetition` goes down to every descendant so that groups can add the repetition note.
    // `alternative` is nonzero only for the direct children of an alternation and numbers them
    // from 1.
    ExplainedNode explain(const PatternTree& tree, NodeId id, bool inRepetition, std::size_t alternative = 0) {
        const Node& node = tree[id];
        switch (node.kind) {
            case NodeKind::alternation: {
                ExplainedNode out = make("alternation", node.position, node.end,
                                         trPlural("One of {1} alternative, tried from the left: the first that lets the rest match is taken", "One of {1} alternatives, tried from the left: the first that lets the rest match is taken",
                                                  plural(node.children.size()), {withThousands(node.children.size())}));
                std::size_t n = 0;
                // The pre-increment numbers the first alternative 1, because 0 means "not an
                // alternative".
                for (const NodeId child : node.children) out.children.push_back(explain(tree, child, inRepetition, ++n));
                return out;
            }
            case NodeKind::concatenation: return sequence(tree, node, inRepetition, alternative);
            case NodeKind::repetition: {
                ExplainedNode out = make("repetition", node.position, node.end, explain::repetitionSentence(node.min, node.max, node.lazy));
                // Only a repetition that can run more than once marks its inside. (a)? is not
                // marked, while (a)* and (a){2} are.
                out.children.push_back(explain(tree, node.children.front(), inRepetition || node.max > 1));
                return out;
            }
            case NodeKind::group: return group(tree, node, inRepetition);
            case NodeKind::lookahead: {
                ExplainedNode out = make(node.negated ? "negative lookahead" : "lookahead", node.position, node.end,
                                         node.negated ? tr("Negative look-ahead: the text here must not go on with what matches inside; it takes no characters")
                                                      : tr("Look-ahead: the text here must go on with what matches inside; it takes no characters"));
                out.children.push_back(explain(tree, node.children.front(), inRepetition));
                return out;
            }
            case NodeKind::backReference: {
                const std::string n = withThousands(node.number);
                ExplainedNode out = make("backreference", node.position, node.end,
                                         trFormat("The same text again that group {1} took", {n}));
                // This note goes on every backreference, whether or not the group can fail to take
                // part.
                out.notes.push_back(trFormat("Where group {1} took no part, this matches the empty text, as ECMAScript says; libstdc++ and libc++ fail the match there", {n}));
                return out;
            }
            case NodeKind::characterClass: return characterClass(node);
            case NodeKind::literal: return literal(node);
            case NodeKind::anyCharacter:
                return make("any", node.position, node.end, tr("Any one character except a line feed or a carriage return"));
            case NodeKind::assertion: {
                ExplainedNode out = make("assertion", node.position, node.end, explain::assertionSentence(node.character, options_.lines));
                // note() drops the empty text that assertionNote gives when there is nothing to
                // add.
                note(out, explain::assertionNote(node.character, options_.lines));
                return out;
            }
            // An unknown node kind still gets its span and text, with no sentence.
            default: return make("part", node.position, node.end, {});
        }
    }

    // The start is clamped to the expression and the end to [start, size], so the text never reads
    // out of range. An error at the very end, (size, size+1), becomes the empty span (size, size).
    ExplainedNode make(const char* kind, std::size_t start, std::size_t end, std::string sentence) const {
        ExplainedNode node;
        node.kind = kind;
        node.start = std::min(start, expression_.size());
        node.end = std::clamp(end, node.start, expression_.size());
        node.text = codepage::encodeUtf8(expression_.data() + node.start, node.end - node.start);
        node.sentence = std::move(sentence);
        return node;
    }

private:
    // Empty texts are skipped, so the sentence helpers can return "" to mean "no note".
    static void note(ExplainedNode& node, std::string text) {
        if (!text.empty()) node.notes.push_back(std::move(text));
    }

    ExplainedNode sequence(const PatternTree& tree, const Node& node, bool inRepetition, std::size_t alternative) {
        // Outside an alternation, a sequence of one part is replaced by that part. Inside one, the
        // node is kept so that its "Alternative n" sentence stands.
        if (alternative == 0 && node.children.size() == 1) return explain(tree, node.children.front(), inRepetition);
        std::string sentence;
        if (node.children.empty()) {
            sentence = alternative == 0 ? tr("Nothing: matches the empty text")
                                        : trFormat("Alternative {1}: nothing, so it matches the empty text", {withThousands(alternative)});
        } else {
            sentence = alternative == 0 ? tr("The parts below, one after the other")
                                        : trFormat("Alternative {1}: the parts below, one after the other", {withThousands(alternative)});
        }
        ExplainedNode out = make(alternative == 0 ? "sequence" : "alternative", node.position, node.end, std::move(sentence));
        // Parts of a sequence are explained with alternative 0, so a nested concatenation is not
        // renumbered.
        for (const NodeId child : node.children) out.children.push_back(explain(tree, child, inRepetition));
        // An alternative of one part is that part, under the alternative's sentence.
        return out;
    }

    ExplainedNode group(const PatternTree& tree, const Node& node, bool inRepetition) {
        ExplainedNode out;
        // Group number 0 marks a group without capture.
        if (node.number == 0) {
            out = make("group", node.position, node.end, tr("A group without capture: holds the parts inside together and keeps nothing"));
        } else {
            const std::string n = withThousands(node.number);
            out = make("capture", node.position, node.end, trFormat("Capture group {1}: what matches inside is kept as group {1}", {n}));
            if (options_.nosubs) note(out, tr("Under nosubs no group is kept: the program sees no group"));
            if (inRepetition) {
                note(out, tr("Inside a repetition, this group keeps what its last pass that took part captured, as libstdc++ and the Microsoft library do; ECMAScript, which libc++ follows, clears it at each pass"));
            }
        }
        // A group always explains its single child, which sits at the front.
        out.children.push_back(explain(tree, node.children.front(), inRepetition));
        return out;
    }

    // Only a bare escape such as \d becomes a single node. In "[\d]" the expression starts with
    // '[' there, so it goes on as a class with one child.
    ExplainedNode characterClass(const Node& node) {
        // \d and its kin parse as a class of one escape.
        if (!node.negated && node.items.size() == 1 && node.items[0].kind == ClassItem::Kind::escape &&
            node.position < expression_.size() && expression_[node.position] == L'\\') {
            const wchar_t letter = node.items[0].first;
            ExplainedNode out = make("class escape", node.position, node.end, explain::classEscapeSentence(letter));
            note(out, explain::classEscapeNote(letter));
            return out;
        }
        std::string sentence;
        if (node.items.empty()) {
            // An empty class matches anything when negated and nothing otherwise.
            sentence = node.negated ? tr("Any one character at all, line breaks included") : tr("No character: this part never matches");
        } else {
            sentence = node.negated ? tr("One character that is none of those below") : tr("One character of those below");
        }
        ExplainedNode out = make("class", node.position, node.end, std::move(sentence));
        if (options_.icase && !node.items.empty()) note(out, tr("Under icase a letter matches in either case"));
        for (const ClassItem& item : node.items) out.children.push_back(classItem(item));
        return out;
    }

    ExplainedNode classItem(const ClassItem& item) {
        switch (item.kind) {
            case ClassItem::Kind::range: {
                ExplainedNode out = make("range", item.start, item.end,
                                         trFormat("A character from {1} to {2}", {explain::describedCharacter(item.first),
                                                                                 explain::describedCharacter(item.last)}));
                // The note is given for a range that reaches into 0–9 and ends in ASCII. [0-9] and
                // [ -~] get it; [a-z] does not, since 'a' lies above '9'.
                if (item.first <= L'9' && item.last >= L'0' && item.last < 0x80) {
                    note(out, tr("A range of ASCII characters: the full-width ones (such as «３») are not in it"));
                }
                return out;
            }
            case ClassItem::Kind::escape: {
                ExplainedNode out = make("class escape", item.start, item.end, explain::classEscapeSentence(item.first));
                note(out, explain::classEscapeNote(item.first));
                return out;
            }
            case ClassItem::Kind::named:
                return make("named class", item.start, item.end, explain::namedClassSentence(item.name));
            case ClassItem::Kind::equivalence: {
                ExplainedNode out = make("equivalence", item.start, item.end,
                                         trFormat("The character {1}", {explain::describedCharacter(item.first)}));
                note(out, tr("An equivalence class holds only its one character here: characters compare by code, as in the C locale"));
                return out;
            }
            // A single character in the class gets the same sentence as in a literal, plus the
            // code page note.
            default: {
                ExplainedNode out = make("character", item.start, item.end,
                                         trFormat("The character {1}", {explain::describedCharacter(item.first)}));
                noteOutsideCodePage(out, item.first);
                return out;
            }
        }
    }

    void noteOutsideCodePage(ExplainedNode& node, wchar_t c) const {
        if (!explain::inCodePage932(c)) {
            note(node, trFormat("{1} is not in code page 932: no text here holds it", {explain::describedCharacter(c)}));
        }
    }

    // A run of characters: one node, or one per escape and per run between escapes.
    ExplainedNode literal(const Node& node) {
        std::vector<ExplainedNode> pieces;
        std::size_t at = node.position;
        std::size_t character = 0;
        while (at < node.end && character < node.text.size()) {
            if (expression_[at] == L'\\') {
                const std::size_t length = escapeLength(expression_, at);
                const wchar_t c = node.text[character++];
                ExplainedNode escape = make("escape", at, at + length, trFormat("The character {1}", {explain::describedCharacter(c)}));
                noteOutsideCodePage(escape, c);
                pieces.push_back(std::move(escape));
                at += length;
                continue;
            }
            std::size_t end = at;
            while (end < node.end && expression_[end] != L'\\') ++end;
            // Relies on each plain expression character being one text character, which keeps the
            // two positions in step.
            const WideText run = node.text.substr(character, end - at);
            character += run.size();
            pieces.push_back(plainRun(run, at, end));
            at = end;
        }
        // A literal with no escape, or a lone escape, is returned as its one piece, with no
        // wrapping "literal" node.
        if (pieces.size() == 1) return std::move(pieces.front());
        ExplainedNode out = make("literal", node.position, node.end,
                                 trFormat("The text «{1}», character for character", {shownRun(node.text)}));
        out.children = std::move(pieces);
        return out;
    }

    ExplainedNode plainRun(const WideText& run, std::size_t start, std::size_t end) {
        ExplainedNode out = make(run.size() == 1 ? "character" : "literal", start, end,
                                 run.size() == 1 ? trFormat("The character {1}", {explain::describedCharacter(run[0])})
                                                 : trFormat("The text «{1}», character for character", {shownRun(run)}));
        // Only the first character outside the code page is named, so a run gets at most one such
        // note.
        for (const wchar_t c : run) {
            if (!explain::inCodePage932(c)) {
                noteOutsideCodePage(out, c);
                break;
            }
        }
        // Escapes get no icase note; only plain runs and classes do.
        if (options_.icase) note(out, tr("Under icase a letter matches in either case"));
        return out;
    }

    const WideText& expression_;
    const SyntaxOptions& options_;
};

// The deepest node whose span holds [start, end), for the growth warning's part.
ExplainedNode* holder(ExplainedNode& node, std::size_t start, std::size_t end) {
    // Returns null when this node does not hold the span. Otherwise the first child that holds it
    // is searched deeper, and the node itself is returned when no child does.
    if (!(node.start <= start && end <= node.end)) return nullptr;
    for (ExplainedNode& child : node.children) {
        if (ExplainedNode* found = holder(child, start, end)) return found;
    }
    return &node;
}

std::string errorSentence(const RegexError& error) {
    // Uses the error's own reason when it has one, otherwise the text describe() gives for its
    // code. Either is passed through tr.
    const char* reason = error.reason().empty() ? describe(error.code()).data() : error.reason().c_str();
    return trFormat("Error {1}: {2}", {withThousands(static_cast<std::uint64_t>(error.code())), tr(reason)});
}

void write(const ExplainedNode& node, int depth, std::string& out) {
    // Each level indents two spaces, and notes sit two spaces deeper behind "※", above the
    // children.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += indent + node.text + "  " + node.sentence + "\n";
    for (const std::string& text : node.notes) out += indent + "  ※ " + text + "\n";
    for (const ExplainedNode& child : node.children) write(child, depth + 1, out);
}

}  // namespace

ExplainedNode explainExpression(const PreparedExpression& expression) {
    const WideText& wide = expression.wide();
    Explainer explainer(wide, expression.options());
    if (const RegexError* error = expression.error()) {
        ExplainedNode root = explainer.make("expression", 0, wide.size(), tr("The expression, up to its error"));
        // An error position past the end is clamped to the end, where the error node gets an empty
        // span.
        const std::size_t at = std::min(error->position(), wide.size());
        // What parses before the error, where it does on its own.
        if (at > 0) {
            try {
                const WideText before = wide.substr(0, at);
                // The prefix alone can fail to parse, for example when it opens a group the error
                // cut off. The catch below then leaves the error as the only child.
                const pattern::ParsedPattern parsed = pattern::parsePattern(before);
                // A separate Explainer on `before` is needed because the prefix's spans count from
                // 0 of that text, which matches the whole expression's own positions.
                Explainer prefix(before, expression.options());
                ExplainedNode head = prefix.explain(parsed.tree, parsed.tree.root, false);
                // A sequence's parts become the root's own children. Any other head is kept only
                // when its span is not empty.
                if (head.kind == std::string_view("sequence")) {
                    for (ExplainedNode& child : head.children) root.children.push_back(std::move(child));
                } else if (head.end > head.start) {
                    root.children.push_back(std::move(head));
                }
            } catch (const RegexError&) {
                // The part before fails too: the error alone.
            }
        }
        // Explained against the whole expression, so the error node quotes the one character at
        // the error, or nothing at the end.
        root.children.push_back(explainer.make("error", at, at + 1, errorSentence(*error)));
        return root;
    }
    const pattern::PatternTree& tree = expression.parsed().tree;
    ExplainedNode top = explainer.explain(tree, tree.root, false);
    ExplainedNode root;
    // A sequence covering the whole expression becomes the root itself. Anything else, such as the
    // single literal that "ab" parses to, is wrapped in a new root.
    if (top.start == 0 && top.end == wide.size() && top.kind == std::string_view("sequence")) {
        root = std::move(top);
        root.kind = "expression";
    } else {
        root = explainer.make("expression", 0, wide.size(), wide.empty() ? tr("Nothing: matches the empty text") : tr("The parts below, one after the other"));
        root.children.push_back(std::move(top));
    }
    if (const auto growth = expression.growthIfKnown()) {
        if (const GrowthVerdict* verdict = warnedVerdict(*growth)) {
            // The growth note goes to the deepest part holding the verdict's span. When no node
            // holds it, no note is added.
            if (ExplainedNode* part = holder(root, verdict->atStart, verdict->atEnd)) {
                part->notes.push_back(trFormat("This part makes the work grow: {1}", {growthWarning(*growth)}));
            }
        }
    }
    return root;
}

std::string explainedText(const ExplainedNode& root) {
    std::string out;
    write(root, 0, out);
    return out;
}

const ExplainedNode& nodeAt(const ExplainedNode& root, std::size_t at) {
    // Empty spans never hold `at`. When no child holds it, the node itself is returned, even when
    // `at` lies outside the root.
    for (const ExplainedNode& child : root.children) {
        if (child.start <= at && at < child.end) return nodeAt(child, at);
    }
    return root;
}

}  // namespace tarnwick
