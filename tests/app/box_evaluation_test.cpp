/*
 * Tests evaluation as the window sees it. A table of expression and text pairs checks the Result
 * text and the status sentence. Other tests check the character spans marked in each box, search
 * and replace output, look-alike hints and the version text. FakeBoxes stands in for the window:
 * each typed UTF-8 character or clear calls setExpression or setText on an Evaluator, then settle
 * waits for its outcomes and shows them through showOutcome, so changes arrive in keystroke order.
 * Stdout is captured around evaluation because invalid expressions print a report line.
 */
#include "box_evaluation.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

#include "compose/result_compose.h"
#include "evaluator.h"
#include "version_text.h"

namespace tarnwick::app {
namespace {

// An empty `result` is expected where no Result is written at all, as for two empty boxes; ""
// expects the Result to be cleared.
struct EvaluationCase {
    const char* name;
    std::string expression;
    std::string text;
    std::optional<std::string> result;
    std::string status;
};
// ctest and failures name the case, not its bytes.
void PrintTo(const EvaluationCase& c, std::ostream* os) { *os << c.name; }

class Evaluate : public testing::TestWithParam<EvaluationCase> {};

TEST_P(Evaluate, GivesTheResultAndWhy) {
    // The captured output is thrown away; only the evaluation's fields are checked.
    testing::internal::CaptureStdout();
    const auto evaluation = evaluate(GetParam().expression, GetParam().text);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(evaluation.result, GetParam().result);
    EXPECT_EQ(evaluation.status, GetParam().status);
}

// Forty a's with no b make (a+)+b try every split of the a's, which the engine stops at its work
// limit.
const std::string manyA(40, 'a');
// 1500 characters each, so one group and the text run well past a thousand characters with no cut
// in the Result.
const std::string longExpression = "(" + std::string(1500, 'x') + ")";
const std::string longText(1500, 'x');
// The whole text matches, so group 0 and group 1 both hold it.
const std::string longGroup = "group[0] [" + longText + "]\ngroup[1] [" + longText + "]\n";

// In linesJoined, "a\nb" is matched as "ab", so group 1 is "a". In outsideCodePage, an emoji that
// code page 932 lacks comes back as "?". In partOnly, the status counts characters from 1.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Evaluate,
    testing::Values(
        EvaluationCase{"bothEmpty", "", "", std::nullopt, emptyBoxesStatus},
        EvaluationCase{"expressionOnly", "a", "", "", "No match: the text ends where the expression expects «a»"},
        EvaluationCase{"wholeMatch", "a", "a", "group[0] [a]\n", "Match, no capture groups"},
        EvaluationCase{"partOnly", "a", "ab", "", "No match: stops at character 2 — expects the end of the text; found «b»; matches «a» at character 1 — Search (Alt+2) lists every match"},
        // Where the expression has a look-ahead, no furthest point is claimed: the part it matches is said.
        EvaluationCase{"partOnlyWithLookahead", "a(?=b)", "ab", "",
                       "No match: the expression matches «a» at character 1, but must describe the whole text"},
        EvaluationCase{"linesJoined", "(.*)b", "a\nb", "group[0] [ab]\ngroup[1] [a]\n", "Match: 1 capture group"},
        EvaluationCase{"japanese", "(東)(.+)", "東京\n都", "group[0] [東京都]\ngroup[1] [東]\ngroup[2] [京都]\n",
                       "Match: 2 capture groups"},
        EvaluationCase{"fullwidthDigits", "\\d+", "１２３", "group[0] [１２３]\n", "Match, no capture groups"},
        EvaluationCase{"outsideCodePage", "(.)", "😀", "group[0] [?]\ngroup[1] [?]\n", "Match: 1 capture group"},
        EvaluationCase{"invalid", "(", "x", "", "Invalid expression (5) at character 1: unmatched parenthesis"},
        EvaluationCase{"nothingToRepeat", "*a", "a", "", "Invalid expression (10) at character 1: nothing to repeat"},
        EvaluationCase{"workLimit", "(a+)+b", manyA, "", "Stopped (11): the match exceeded the engine's work limit"},
        EvaluationCase{"longerThanTheOldBuffers", longExpression, longText, longGroup, "Match: 1 capture group"}),
    [](const auto& info) { return std::string(info.param.name); });

// Spans count characters of the box as the user sees it, with a line break included. Result lines
// count characters of the Result: "group[0] [ab]" is 13 characters, its LF makes the next line
// start at 14, and with CR LF it starts at 15.
TEST(Evaluate, MarksCountCharactersOfEachBox) {
    using Spans = std::vector<std::optional<GroupSpan>>;
    struct Case {
        std::string expression, text;
        Spans groups;
        std::optional<GroupSpan> matchedPart;
        std::optional<std::size_t> fault;
        std::vector<GroupSpan> resultLines;
        // Most cases use LF boxes; only the last one sets crLf.
        BoxLines lines = BoxLines::lineFeeds;
    };
    // In the second case the unmatched (x)? gives no span, and its Result line "group[1] []" is 11
    // characters (14 to 25). In the faults, the number is the zero-based character of the failing
    // token: "{" in "a{2,1}", "(" after 東.
    for (const Case& c : std::vector<Case>{
             // "group[0] [ab]" then "group[1] [a]" then "group[2] [b]", each line and its LF.
             {"(a)(b)", "a\nb", {GroupSpan{0, 3}, GroupSpan{0, 1}, GroupSpan{2, 3}}, {}, {},
              {{0, 13}, {14, 26}, {27, 39}}},
             {"(x)?東(京)", "東\n京", {GroupSpan{0, 3}, std::nullopt, GroupSpan{2, 3}}, {}, {},
              {{0, 13}, {14, 25}, {26, 38}}},
             {"(.)", "😀", {GroupSpan{0, 1}, GroupSpan{0, 1}}, {}, {}, {{0, 12}, {13, 25}}},  // one character as "?"
             {"b+", "a\nbbc", {}, GroupSpan{2, 4}, {}, {}},
             {"a{2,1}", "aa", {}, {}, 1, {}},
             {"東(", "東", {}, {}, 1, {}},  // at the unclosed group's "("
             // An edit control's Result keeps each CR LF: two characters after each line.
             {"(a)(b)", "a\r\nb", {GroupSpan{0, 4}, GroupSpan{0, 1}, GroupSpan{3, 4}}, {}, {},
              {{0, 13}, {15, 27}, {29, 41}}, BoxLines::crLf},
         }) {
        testing::internal::CaptureStdout();
        // Joins the Text box as its kind of line breaks require before evaluating, as the window
        // does.
        const auto evaluation =
            evaluateJoined(c.expression, joinedTextBox(c.text, c.lines), NoMatchHint::search, nullptr, c.lines);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(evaluation.marks.groups, c.groups) << c.expression;
        EXPECT_EQ(evaluation.marks.matchedPart, c.matchedPart) << c.expression;
        EXPECT_EQ(evaluation.marks.fault, c.fault) << c.expression;
        EXPECT_EQ(evaluation.marks.resultLines, c.resultLines) << c.expression;
    }
}

// Each step is a fresh evaluate call, checked against its own expected Result only.
TEST(Evaluate, EachStateGivesItsOwnResult) {
    // One after another, as a user's changes come: nothing of a state stays for the next.
    struct Step {
        std::string expression, text;
        std::optional<std::string> result;
    };
    // "(a)a+" on "aab" gives "" and not a partial match, because the expression must match the
    // whole text.
    for (const Step& step : std::vector<Step>{
             {"a+", "aaa", "group[0] [aaa]\n"},
             {"(a)a+", "aaa", "group[0] [aaa]\ngroup[1] [a]\n"},
             {"(a)a+", "aab", ""},            // same length, one character changed
             {"a+b", "aab", "group[0] [aab]\n"},
             {"a+b", "a\nab", "group[0] [aab]\n"},
             {"", "", std::nullopt},
             {"", "\n", "group[0] []\n"},   // joins to nothing, but the box is not empty
         }) {
        EXPECT_EQ(evaluate(step.expression, step.text).result, step.result) << step.expression << " / " << step.text;
    }
}

TEST(Evaluate, StackLimitIsNamed) {
    testing::internal::CaptureStdout();
    // 12 << 20 is 12,582,912 characters: long enough that (.)* stops at the stack limit, not the
    // work limit.
    const auto evaluation = evaluate("(.)*", std::string(std::size_t{12} << 20, 'a'));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(evaluation.result, "");
    EXPECT_EQ(evaluation.status, "Stopped (12): the match exceeded the engine's stack limit");
}

// Boxes in memory; every keystroke into Expression or Text goes to the
// evaluator, and its outcomes are shown, as the window does.
struct FakeBoxes : WindowBoxes {
    std::string expressionText, textText, result, status;
    int resultWrites = 0;
    // Given an empty lambda; settle collects the outcomes itself through waitAndTake.
    Evaluator evaluator{[] {}};

    void showResult(const std::string& shown, const ShownResult&) override {
        result = shown;
        // Counted so that a test can see a change that writes no Result at all.
        ++resultWrites;
    }
    void showStatus(const std::string& shown) override { status = shown; }

    void type(std::string& box, const std::string& keys) {
        for (std::size_t i = 0; i < keys.size();) {
            std::size_t length = 1;
            while (i + length < keys.size() && (static_cast<unsigned char>(keys[i + length]) & 0xC0) == 0x80) ++length;
            box += keys.substr(i, length);
            i += length;
            changed(box);
        }
    }
    // Select all, then Delete: one change.
    void clear(std::string& box) {
        box.clear();
        changed(box);
    }
    void changed(const std::string& box) {
        // The box is told by its address: anything but the expression string counts as Text.
        if (&box == &expressionText) evaluator.setExpression(box);
        else evaluator.setText(box);
        settle();
    }
    void settle() {
        testing::internal::CaptureStdout();  // the report line of invalid expressions
        for (const EvaluatorOutcome& outcome : evaluator.waitAndTake(true)) showOutcome(*this, outcome);
        testing::internal::GetCapturedStdout();
        // Applied after every settle, so the tests compare sentences without their timing.
        status = withoutCost(status);
    }
    // The time a match takes varies; the sentence before it does not.
    static std::string withoutCost(const std::string& status) {
        const auto cost = status.find(" · ");
        // "Match · 0.4 ms" becomes "Match"; a status without the separator is kept whole.
        return cost == std::string::npos ? status : status.substr(0, cost);
    }
};

class WindowSequence : public testing::Test {
protected:
    FakeBoxes boxes;
};

TEST_F(WindowSequence, TypingAThenBIntoTheBoxes) {
    // Any text put in the Result beforehand is overwritten by the first change that leaves a box
    // non-empty.
    boxes.result = "left by the user";
    boxes.type(boxes.expressionText, "a");
    EXPECT_EQ(boxes.result, "");
    EXPECT_EQ(boxes.status, "No match: the text ends where the expression expects «a»");
    boxes.type(boxes.textText, "a");
    EXPECT_EQ(boxes.result, "group[0] [a]\n");
    boxes.type(boxes.textText, "b");
    EXPECT_EQ(boxes.result, "");
}

TEST_F(WindowSequence, ClearingBothBoxesKeepsTheLastResult) {
    boxes.type(boxes.expressionText, "a*");
    boxes.type(boxes.textText, "aa");
    EXPECT_EQ(boxes.result, "group[0] [aa]\n");
    boxes.clear(boxes.textText);
    // a* on an emptied text still matches, with an empty group 0.
    EXPECT_EQ(boxes.result, "group[0] []\n");
    const int writes = boxes.resultWrites;
    boxes.clear(boxes.expressionText);
    // With both boxes empty the Result is not written, so its count is unchanged.
    EXPECT_EQ(boxes.resultWrites, writes);
    EXPECT_EQ(boxes.result, "group[0] []\n");
    EXPECT_EQ(boxes.status, emptyBoxesStatus);
}

TEST_F(WindowSequence, WhatTheUserTypedIntoResultStaysUntilTheNextChange) {
    boxes.type(boxes.expressionText, "(a");
    EXPECT_EQ(boxes.status, "Invalid expression (5) at character 1: unmatched parenthesis");
    boxes.clear(boxes.expressionText);
    boxes.result = "my notes";  // the Result box is editable
    // Both boxes are empty after this change, so the user's notes in the Result are kept.
    boxes.clear(boxes.textText);  // both empty now
    EXPECT_EQ(boxes.result, "my notes");
    boxes.type(boxes.textText, "東");
    // A text with an empty expression is a failed match and clears the notes.
    EXPECT_EQ(boxes.result, "");
    boxes.type(boxes.expressionText, "東");
    EXPECT_EQ(boxes.result, "group[0] [東]\n");
    EXPECT_EQ(boxes.status, "Match, no capture groups");
}

TEST(VersionText, FirstLineIsVersionThenDateAndEveryLineEndsInCrLf) {
    const auto text = versionInfoText();
    // rfind from position 0 finds the string only as a prefix, giving 0, or npos otherwise.
    EXPECT_EQ(text.rfind("ver1.2 (Jul 26 2020)\r\n", 0), 0U);
    std::vector<std::string> lines;
    // Text after the last CR LF is never collected, which is why the last check asks that the text
    // end in CR LF.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_FALSE(lines[1].empty());
    EXPECT_FALSE(lines[2].empty());
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

}  // namespace
}  // namespace tarnwick::app

namespace tarnwick::app {
namespace {

// `count` characters of UTF-8 text from character `start` on.
std::string characters(const std::string& utf8, std::size_t start, std::size_t count) {
    // Counts non-continuation bytes to find where a character starts; past the last character it
    // gives the byte size.
    auto byteOf = [&](std::size_t character) {
        std::size_t at = 0;
        for (std::size_t seen = 0; at < utf8.size(); ++at) {
            if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && seen++ == character) break;
        }
        return at;
    };
    const std::size_t from = byteOf(start);
    // characters("a東b", 1, 1): byteOf(1) is 1 and byteOf(2) is 4, giving the three bytes of "東".
    return utf8.substr(from, byteOf(start + count) - from);
}

// Each group of each match is marked in Text with its group's number, and its
// Result line is where the box shows "group[i] …", in both kinds of box.
TEST(EvaluateSearch, MarksEveryMatchsGroupsAndTheirResultLines) {
    for (BoxLines lines : {BoxLines::lineFeeds, BoxLines::crLf}) {
        // "東x\n東" has three matches: 東 at 0, x at 1 with group 1 unmatched, and 東 at 3 after the
        // LF, which counts as one character.
        const Evaluation evaluation = evaluateSearch("(東)|x", joinedTextBox("東x\n東", lines), nullptr, lines);
        EXPECT_EQ(evaluation.status.rfind("3 matches · 1 capture group · ", 0), 0u) << evaluation.status;
        const std::vector<std::optional<GroupSpan>> groups{GroupSpan{0, 1}, GroupSpan{0, 1}, GroupSpan{1, 2},
                                                           std::nullopt,    GroupSpan{3, 4}, GroupSpan{3, 4}};
        EXPECT_EQ(evaluation.marks.groups, groups);
        EXPECT_EQ(evaluation.marks.groupNumbers, (std::vector<std::size_t>{0, 1, 0, 1, 0, 1}));
        ASSERT_EQ(evaluation.marks.resultLines.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            const GroupSpan line = evaluation.marks.resultLines[i];
            // Each Result line opens with "group[i] [", ten characters, with i alternating 0, 1
            // across the six groups.
            EXPECT_EQ(characters(evaluation.shown.text, line.start, 10), "group[" + std::to_string(i % 2) + "] [");
        }
    }
    // The lines are joined before the replace: "a1\n2" becomes "a12", and each digit is wrapped.
    EXPECT_EQ(evaluateReplace("(\\d)", "[$1]", joinedTextBox("a1\n2")).result, "a[1][2]");
}

}  // namespace
}  // namespace tarnwick::app

namespace tarnwick::app {
namespace {

// No match for a look-alike: every character of its kind is marked, counted in the box (a line break one).
TEST(Evaluate, EveryLookAlikeOfTheKindIsMarked) {
    struct Row {
        const char* expression;
        const char* text;
        std::optional<std::size_t> furthest;
        std::vector<std::size_t> lookAlikes;
    };
    // `furthest` is the zero-based character where the match stops. In "03ー12ー3" the ー at 2 and 5
    // stand where "-" is expected. In "１\n２" the LF counts as character 1, so the second digit is
    // at 2.
    for (const Row& row : std::vector<Row>{
             {"[0-9]+", "１２３", 0, {0, 1, 2}},
             {"[0-9]+", "12３4５", 2, {2, 4}},
             {"[0-9]+", "１\n２", 0, {0, 2}},
             {"\\d+-\\d+", "03ー12ー3", 2, {2, 5}},
             {"abc", "xyz", 0, {}},
         }) {
        SCOPED_TRACE(row.expression + std::string(" on ") + row.text);
        testing::internal::CaptureStdout();
        const auto prepared = prepareBox(row.expression);
        const auto joined = joinedTextBox(row.text);
        // Evaluated with no hint; the furthest point and the hint are then composed by hand, in
        // the evaluator's order.
        Evaluation evaluation = evaluateJoined(row.expression, joined, NoMatchHint::none);
        testing::internal::GetCapturedStdout();
        // The hint's step, as the evaluator runs it after the Result.
        composeFurthest(evaluation.outcome, *prepared, *joined, nullptr, {});
        addHint(evaluation, composeHint(*prepared, *joined, nullptr, PartText::shown, {}));
        EXPECT_EQ(evaluation.marks.furthest, row.furthest);
        EXPECT_EQ(evaluation.marks.lookAlikes, row.lookAlikes);
    }
}

}  // namespace
}  // namespace tarnwick::app
