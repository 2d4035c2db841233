/*
 * Checks the explanation tree built for a prepared expression. The tree's shape is shown as a
 * flattened list of nodes, and each kind of node is checked for its English and Japanese sentence.
 * Other tests cover the compatibility notes, the growth warning and how node spans cover the
 * expression's text. They also cover cutting a very long literal's sentence short and finding the
 * node under a caret. Expressions are written in UTF-8 and converted to code page 932 before
 * preparing, so every span counts characters of that wide text.
 */
#include "explain/expression_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "differential/regexp_generator.h"
#include "language/speaking_japanese.h"
#include "prepared/prepared_expression.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

// Prepares the expression with the given options and explains it; the prepared result is
// dereferenced at once, so the test relies on prepare handing back an object for every row,
// including the invalid ones.
ExplainedNode explained(const std::string& utf8, const SyntaxOptions& options = {}) {
    return explainExpression(*PreparedExpression::prepare(utf8ToCodePage932(utf8), nullptr, options));
}

// kind:text of every node below the root, in order, each child after its parent.
void flatten(const ExplainedNode& node, std::string& out) {
    // Walks depth first, each parent before its children; the caller must pass an empty string, or
    // the first node gets a leading separator. For "a|b" the result is "alternation:a|b |
    // alternative:a | character:a | alternative:b | character:b", and for an empty expression it
    // stays "".
    for (const ExplainedNode& child : node.children) {
        if (!out.empty()) out += " | ";
        out += std::string(child.kind) + ":" + child.text;
        flatten(child, out);
    }
}

// Returns the first node of that kind in the same parent-first order, the root included, so a row
// whose kind is "expression" finds the root itself; returns nullptr when no node has the kind.
const ExplainedNode* findKind(const ExplainedNode& node, std::string_view kind) {
    if (node.kind == kind) return &node;
    for (const ExplainedNode& child : node.children) {
        if (const ExplainedNode* found = findKind(child, kind)) return found;
    }
    return nullptr;
}

// Joins every note of the subtree, each ending in a newline, parent's notes before its children's,
// so a test can search all of them with one find.
std::string allNotes(const ExplainedNode& node) {
    std::string out;
    for (const std::string& note : node.notes) out += note + "\n";
    for (const ExplainedNode& child : node.children) out += allNotes(child);
    return out;
}

// One row checks a whole tree's flattened shape and then a single node, the first of its kind,
// whose sentence must contain both fragments as substrings.
struct TreeRow {
    const char* expression;
    const char* nodes;     // kind:text of every node below the root
    const char* kind;      // one node's kind,
    const char* english;   // a part of its sentence in English,
    const char* japanese;  // and in Japanese
};

const TreeRow treeRows[] = {
    {"abc", "literal:abc", "literal", "The text «abc»", "「abc」"},
    {"a", "character:a", "character", "The character «a» (U+0061, a letter)", "文字「a」(U+0061、英字)"},
    {"\\u30AB", "escape:\\u30AB", "escape", "«カ» (U+30AB, katakana)", "(U+30AB、カタカナ)"},
    {"a\\x41", "literal:a\\x41 | character:a | escape:\\x41", "escape", "«A» (U+0041, a letter)", "U+0041"},
    {"\\uFF13", "escape:\\uFF13", "escape", "a full-width digit", "全角数字"},
    {"\\uFF76", "escape:\\uFF76", "escape", "half-width katakana", "半角カタカナ"},
    {"\\u3000", "escape:\\u3000", "escape", "the ideographic (full-width) space", "全角スペース"},
    {"a|b", "alternation:a|b | alternative:a | character:a | alternative:b | character:b", "alternation",
     "One of 2 alternatives", "2つの選択肢"},
    {"a|", "alternation:a| | alternative:a | character:a | alternative:", "alternative", "Alternative 1", "選択肢1"},
    {"(a)", "capture:(a) | character:a", "capture", "Capture group 1", "グループ1"},
    {"(?:a)", "group:(?:a) | character:a", "group", "without capture", "キャプチャしない"},
    {"(?=a)", "lookahead:(?=a) | character:a", "lookahead", "Look-ahead", "先読み"},
    {"(?!a)", "negative lookahead:(?!a) | character:a", "negative lookahead", "must not go on", "続いてはなりません"},
    {"a*", "repetition:a* | character:a", "repetition", "any number of times, none included", "0回以上"},
    {"a+?", "repetition:a+? | character:a", "repetition", "as few times as possible", "できるだけ少なく"},
    {"a{2,5}", "repetition:a{2,5} | character:a", "repetition", "from 2 to 5 times", "2〜5回"},
    {"a{3}", "repetition:a{3} | character:a", "repetition", "exactly 3 times", "ちょうど3回"},
    {"a{1000,}", "repetition:a{1000,} | character:a", "repetition", "at least 1,000 times", "1,000回以上"},
    {"[^a-z]", "class:[^a-z] | range:a-z", "class", "none of those below", "どれでもない"},
    {"[a-z]", "class:[a-z] | range:a-z", "range", "from «a» (U+0061, a letter) to «z»", "から"},
    {"[\\d_]", "class:[\\d_] | class escape:\\d | character:_", "class escape", "full-width digits", "全角数字"},
    {"[[:alpha:]]", "class:[[:alpha:]] | named class:[:alpha:]", "named class", "for example a A ａ Ａ カ ｶ か 漢", "漢"},
    {"[[=a=]x-]", "class:[[=a=]x-] | equivalence:[=a=] | character:x | character:-", "equivalence",
     "The character «a»", "文字「a」"},
    {"[]", "class:[]", "class", "never matches", "一致しません"},
    {"\\d", "class escape:\\d", "class escape", "the full-width digits ０–９", "全角数字"},
    {"\\s", "class escape:\\s", "class escape", "the ideographic space", "全角スペース"},
    {".", "any:.", "any", "except a line feed", "改行"},
    {"^a$", "assertion:^ | character:a | assertion:$", "assertion", "The start of the text or of a line", "行の先頭"},
    {"\\bx\\B", "assertion:\\b | character:x | assertion:\\B", "assertion", "A word boundary", "単語の境界"},
    {"(a)\\1", "capture:(a) | character:a | backreference:\\1", "backreference", "group 1 took", "グループ1"},
    {"", "", "expression", "Nothing", "空"},
    {"a(b", "character:a | error:(", "error", "Error 5", "エラー 5"},
    {"ab)", "literal:ab | error:)", "error", "Error 5", "エラー 5"},
    {"[b-a]", "error:b", "error", "Error 8", "エラー 8"},
};

// For "a\\x41" the checked escape is the third flattened node, since the first two are the literal
// and its character.
TEST(ExplainedExpression, EachKindOfPartInBothLanguages) {
    for (const TreeRow& row : treeRows) {
        SCOPED_TRACE(row.expression);
        const ExplainedNode tree = explained(row.expression);
        std::string nodes;
        flatten(tree, nodes);
        EXPECT_EQ(nodes, row.nodes);
        const ExplainedNode* node = findKind(tree, row.kind);
        ASSERT_NE(node, nullptr);
        // The row gives only a part of the sentence, so this checks containment, not equality.
        EXPECT_NE(node->sentence.find(row.english), std::string::npos) << node->sentence;
        // The Japanese tree must be built while this object lives; it is destroyed at the end of
        // each pass, so the next row's first tree is English again.
        const SpeakingJapanese japanese;
        const ExplainedNode inJapanese = explained(row.expression);
        const ExplainedNode* japaneseNode = findKind(inJapanese, row.kind);
        ASSERT_NE(japaneseNode, nullptr);
        EXPECT_NE(japaneseNode->sentence.find(row.japanese), std::string::npos) << japaneseNode->sentence;
    }
}

// A row may ask for a note to appear, for a text to be absent from all notes, or both; each empty
// string skips its own check.
struct NoteRow {
    const char* expression;
    SyntaxOptions options;
    const char* note;  // a part of one of the tree's notes; empty: none of them holds `absent`
    const char* absent;
};

// The two "^a" rows differ only in their line rule, which shows the note depends on the options
// and not on the expression alone.
const NoteRow noteRows[] = {
    {"\\d+", {}, "read \\d as 0–9 only", ""},
    {"[0-9]", {}, "the full-width ones (such as «３») are not in it", ""},
    {"(?:(a)|b)*", {}, "ECMAScript, which libc++ follows, clears it at each pass", ""},
    {"(a)(?:b)*", {}, "", "clears it at each pass"},
    {"(a)?\\1", {}, "matches the empty text, as ECMAScript says", ""},
    {"^a", {}, "only when the program passes multiline", ""},
    {"^a", {.lines = LineRule::lineBreaks}, "", "only when the program passes multiline"},
    {"\\u00E9", {}, "is not in code page 932", ""},
    {"\\bカ", {}, "Kanji and kana are word characters here", ""},
    {"(a)", {.nosubs = true}, "Under nosubs no group is kept", ""},
};

TEST(ExplainedExpression, NotesSayWhatTheLibrariesReadOtherwise) {
    for (const NoteRow& row : noteRows) {
        SCOPED_TRACE(row.expression);
        const std::string notes = allNotes(explained(row.expression, row.options));
        if (*row.note != '\0') {
            EXPECT_NE(notes.find(row.note), std::string::npos) << notes;
        }
        if (*row.absent != '\0') {
            EXPECT_EQ(notes.find(row.absent), std::string::npos) << notes;
        }
    }
}

// The part that makes the work grow carries the warning, once the growth is known.
TEST(ExplainedExpression, TheGrowingPartSaysSo) {
    // Growth is asked for before explaining, and the result is thrown away; the test then expects
    // the outer repetition to carry exactly one note.
    const auto prepared = PreparedExpression::prepare("x(a+)+$");
    (void)prepared->growth();
    const ExplainedNode tree = explainExpression(*prepared);
    // Parents come before children in findKind, so this finds the outer repetition "(a+)+", not
    // the inner "a+".
    const ExplainedNode* repetition = findKind(tree, "repetition");
    ASSERT_NE(repetition, nullptr);
    EXPECT_EQ(repetition->text, "(a+)+");
    ASSERT_EQ(repetition->notes.size(), 1u);
    EXPECT_NE(repetition->notes[0].find("exponential"), std::string::npos) << repetition->notes[0];
}

// Each node's text is its span, its children lie in it in order and apart, and each says something.
void expectTiled(const ExplainedNode& node, const std::string& expression) {
    // Start and end are offsets into the code page 932 wide text, so the node's UTF-8 text is
    // converted and compared with that slice.
    EXPECT_LE(node.start, node.end);
    EXPECT_FALSE(node.sentence.empty()) << node.text;
    const std::wstring wide = toWideString(utf8ToCodePage932(expression));
    EXPECT_EQ(utf8ToCodePage932(node.text), toNarrowString(wide.substr(node.start, node.end - node.start)));
    // Each child must begin at or after the previous child's end and finish inside its parent, so
    // siblings never overlap; gaps between them are allowed.
    std::size_t at = node.start;
    for (const ExplainedNode& child : node.children) {
        EXPECT_GE(child.start, at) << child.text << " in " << node.text;
        EXPECT_LE(child.end, node.end) << child.text << " in " << node.text;
        at = child.end;
        expectTiled(child, expression);
    }
}

// The fixed seed makes the 400 expressions the same on every run; the loop stops after the first
// failing expression to keep the output short.
TEST(ExplainedExpression, SpansTileTheGeneratorsExpressions) {
    differential::RegexpGenerator generator(20261214);
    for (int i = 0; i < 400; ++i) {
        const std::string expression = differential::render(generator.pattern());
        SCOPED_TRACE(expression);
        const ExplainedNode tree = explained(expression);
        // The root spans the whole expression, from 0 to its length in wide characters, and
        // generated expressions must give no error node.
        EXPECT_EQ(tree.start, 0u);
        EXPECT_EQ(tree.end, toWideString(utf8ToCodePage932(expression)).size());
        EXPECT_EQ(findKind(tree, "error"), nullptr);
        expectTiled(tree, expression);
        if (::testing::Test::HasFailure()) break;
    }
}

// A pasted text as the expression: one part, its sentence cut, its text whole.
TEST(ExplainedExpression, ALongRunIsOnePartWithAShortSentence) {
    // A hundred thousand letters form one literal whose text is kept whole, while its sentence is
    // cut below 200 bytes and ends the quoted run with an ellipsis.
    const std::string pasted(100'000, 'a');
    const ExplainedNode tree = explained(pasted);
    const ExplainedNode* run = findKind(tree, "literal");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->text.size(), pasted.size());
    EXPECT_LT(run->sentence.size(), 200u) << run->sentence.substr(0, 200);
    EXPECT_NE(run->sentence.find("a…"), std::string::npos);
}

// Offsets in "(ab)+c": 0 is "(", where the capture is the deepest node; 1 is in "ab"; 4 is "+",
// covered only by the repetition; 5 is "c"; 6 is past the last character and gives the root.
TEST(ExplainedExpression, TheCaretFindsItsPart) {
    const ExplainedNode tree = explained("(ab)+c");
    EXPECT_EQ(nodeAt(tree, 0).kind, std::string_view("capture"));
    EXPECT_EQ(nodeAt(tree, 1).text, "ab");
    EXPECT_EQ(nodeAt(tree, 4).kind, std::string_view("repetition"));
    EXPECT_EQ(nodeAt(tree, 5).text, "c");
    EXPECT_EQ(nodeAt(tree, 6).kind, std::string_view("expression"));
}

}  // namespace
}  // namespace tarnwick
