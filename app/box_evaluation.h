#pragma once
// One evaluation of the main window's boxes: compose the Result on code page
// 932 text, and say why it is what it is, with marks for each box.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "explain/expression_tree.h"
#include "growth/growth_analysis.h"
#include "compose/library_comparison.h"
#include "compose/match_outcome.h"
#include "compose/outcome_sentences.h"
#include "prepared/prepared_expression.h"
#include "compose/search_service.h"
#include "result_view.h"
#include "text/text_join.h"
#include "window_boxes.h"

namespace tarnwick::app {

struct Evaluation {
    std::optional<std::string> result;  // UTF-8, line breaks as the boxes hold them; no value: leave the Result box as it is
    ShownResult shown;                  // the result as its box shows it; the marks' Result lines count in it
    std::string status;                 // why, without the cost: "Match: 2 capture groups"
    std::string statusWithCost;         // the status line: "Match: 2 capture groups · 0.4 ms · 1,234 steps"
    BoxMarks marks;                     // meaningful with a result only
    MatchOutcome outcome;               // what the sentences were made from (a no-match hint adds to it)
    std::string attackText;             // UTF-8: a Text on which the expression's cost explodes, where it does
    // Search and Replace: what the Result was made from, for the libraries' comparison.
    std::shared_ptr<const SearchOutcome> search;
    std::shared_ptr<const ReplaceOutcome> replace;
    std::string libraries;              // each standard library's answer in full, once they have answered
    std::string options;                // " · icase · multiline": the options in effect that differ from the defaults
    // The expression explained part by part, where the window shows it; null otherwise.
    std::shared_ptr<const ExplainedNode> explanation;
};

// How a toolkit's boxes hold their lines. Both give and take UTF-8 here.
enum class BoxLines {
    lineFeeds,  // GTK: a line ends in LF (a lone LF of a paste counts as the CR LF it stands for)
    crLf,       // Windows edit controls: a line ends in CR LF, and only that pair is a line break;
                // their Result lines are cut sooner (editControlLineCharacters)
};

// The Expression box's UTF-8 text, prepared: the state an evaluator keeps while only the text changes.
std::shared_ptr<const PreparedExpression> prepareBox(const std::string& expression,
                                                     const std::atomic<bool>* cancel = nullptr);

// The Text box's text, joined: the state an evaluator keeps while only the expression changes.
std::shared_ptr<const JoinedText> joinedTextBox(const std::string& text, BoxLines lines = BoxLines::lineFeeds);
// The same with its line breaks kept (each CR LF, as the Windows box holds them).
std::shared_ptr<const JoinedText> keptTextBox(const std::string& text, BoxLines lines = BoxLines::lineFeeds);

// The Result for a prepared expression against a joined Text box, its lines
// as `lines` says. With `hint` none, a no-match hint may be added later with
// addHint. Writes nothing (the evaluator writes the report line). Throws
// MatchCancelled when `cancel` is set meanwhile.
// `options`: what the program passes (the syntax options are the prepared expression's).
Evaluation evaluatePrepared(const PreparedExpression& expression, std::shared_ptr<const JoinedText> text,
                            NoMatchHint hint, const std::atomic<bool>* cancel = nullptr,
                            BoxLines lines = BoxLines::lineFeeds, const RegexOptions& options = {});
// The same for the Expression box's UTF-8 text (unrepresentable characters become "?"), prepared here.
Evaluation evaluateJoined(const std::string& expression, std::shared_ptr<const JoinedText> text, NoMatchHint hint,
                          const std::atomic<bool>* cancel = nullptr, BoxLines lines = BoxLines::lineFeeds);

// Every match in the joined Text box: the Result lists them, the marks show
// each match's groups in Text and each group line in Result.
Evaluation evaluateSearch(const PreparedExpression& expression, std::shared_ptr<const JoinedText> text,
                          const std::atomic<bool>* cancel = nullptr, BoxLines lines = BoxLines::lineFeeds,
                          const RegexOptions& options = {});
Evaluation evaluateSearch(const std::string& expression, std::shared_ptr<const JoinedText> text,
                          const std::atomic<bool>* cancel = nullptr, BoxLines lines = BoxLines::lineFeeds);

// The joined Text box with every match replaced by `format` (UTF-8): the Result is the replaced text.
Evaluation evaluateReplace(const PreparedExpression& expression, const std::string& format,
                           std::shared_ptr<const JoinedText> text, const std::atomic<bool>* cancel = nullptr,
                           BoxLines lines = BoxLines::lineFeeds, const RegexOptions& options = {});
Evaluation evaluateReplace(const std::string& expression, const std::string& format,
                           std::shared_ptr<const JoinedText> text, const std::atomic<bool>* cancel = nullptr,
                           BoxLines lines = BoxLines::lineFeeds);

// The same on the boxes' texts, the hint searched at once.
Evaluation evaluate(const std::string& expression, const std::string& text);

// An evaluation made without the hint, with the part that matches added (and
// the furthest point, where composeFurthest put it into its outcome first).
void addHint(Evaluation& evaluation, const std::optional<PartialMatch>& part);

// An evaluation with the growth warning added to its status line, the
// responsible repetitions marked and the attack text kept; unchanged where
// the growth is linear. Gives whether it added one.
// With `searchFirst` (a search is what runs) the search's growth comes first.
bool addGrowth(Evaluation& evaluation, const GrowthAnalysis& growth, bool searchFirst = false);

// An evaluation with the libraries' answers: their difference from the Result
// added to its status line as one clause, their answers in full kept.
void addLibraries(Evaluation& evaluation, const std::vector<LibraryVerdict>& verdicts);

// Shows an evaluation: Result and marks when it has a result, and the status line.
void showEvaluation(WindowBoxes& boxes, const Evaluation& evaluation);

// The status line while both input boxes are empty.
inline constexpr const char* emptyBoxesStatus = "Both boxes are empty: the Result is left as it was";

}  // namespace tarnwick::app
