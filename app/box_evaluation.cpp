/*
 * Turns the boxes' UTF-8 text into an Evaluation. The expression and the Text are converted to
 * code page 932 and then prepared or joined. A single match, a search listing every match, or a
 * replace then composes the Result, which is converted back to UTF-8 and reshaped to the box's
 * line breaks. Result-line marks are computed on the composed text, corrected for collapsed CR LF
 * pairs, then mapped by shownSpan into the shown text. addHint, addGrowth and addLibraries later
 * add to an existing Evaluation, and showEvaluation hands it to WindowBoxes.
 */
#include "box_evaluation.h"

#include "growth/growth_report.h"
#include "language/translation.h"
#include "text/line_ends.h"
#include "compose/result_compose.h"
#include "compose/search_service.h"
#include "text/text_conversion.h"

namespace tarnwick::app {
namespace {

// Where an invalid expression fails, if the checker found the place.
std::optional<std::size_t> faultOf(const MatchOutcome& outcome) {
    // A valid outcome, and an invalid one for which the checker gave no place, both yield no
    // fault, so callers can assign the result straight to marks.fault.
    if (outcome.status != MatchStatus::invalid || outcome.errorPosition == RegexError::noPosition) return std::nullopt;
    return outcome.errorPosition;
}

BoxMarks marksOf(const ComposedResult& composed, BoxLines lines) {
    const MatchOutcome& outcome = composed.outcome;
    BoxMarks marks;
    // The group spans are copied unshifted; only the Result lines below are corrected for
    // collapsed line breaks.
    marks.groups = outcome.spans;
    if (outcome.partial) marks.matchedPart = outcome.partial->span;
    marks.fault = faultOf(outcome);
    // A GTK Result box shows each CR LF as one line feed; an edit control keeps both.
    const std::size_t shrink = lines == BoxLines::lineFeeds ? 1 : 0;
    for (std::size_t i = 0; i < composed.lines.size(); ++i) {
        marks.resultLines.push_back({composed.lines[i].start - i * shrink, composed.lines[i].end - i * shrink});
    }
    return marks;
}

// " · icase · lines kept": the options in effect, where any differs from the defaults.
std::string optionsClause(const RegexOptions& options, bool searching, const JoinedText& text) {
    // Starts from optionWords, then may append one more word that depends on the Text rather than
    // the options.
    std::vector<std::string> words = optionWords(options, searching);
    // A search keeps the lines by default; where the Text has any, the status line says so.
    if (searching && options.lines == TextLines::modeDefault && (!text.addedReturns.empty() ||
                                                                 text.wide.view().find(L'\n') != std::wstring_view::npos)) {
        // With the default lines mode and a Text "a\nb" under a search, words {"icase"} become
        // {"icase", "lines kept"}.
        words.emplace_back(tr("lines kept"));
    }
    std::string clause;
    // Each word carries its own " · " prefix, so no words give an empty clause, and appending that
    // clause leaves a status unchanged.
    for (const std::string& word : words) clause += " · " + word;
    return clause;
}

void explain(Evaluation& evaluation) {
    // The status is rebuilt from the outcome and the options clause, so both must be set before
    // this runs; anything appended earlier is dropped.
    evaluation.status = explainOutcome(evaluation.outcome) + evaluation.options;
    evaluation.statusWithCost = explainWithCost(evaluation.outcome, evaluation.options);
}

// The Result's code page 932 text as its box shows it.
void setResult(Evaluation& evaluation, const NarrowText& result, BoxLines lines) {
    // Giving result a value is what makes showEvaluation replace the Result box.
    evaluation.result = codePage932ToUtf8(result);
    if (lines == BoxLines::lineFeeds) evaluation.result = fromCrLf(*evaluation.result);
    // The two toolkits cut lines at different lengths, so the shown text and its positions depend
    // on `lines`.
    evaluation.shown =
        showResult(*evaluation.result, lines == BoxLines::lineFeeds ? shownLineCharacters : editControlLineCharacters);
}

// Every listed match's groups, match after match, with their Result lines.
BoxMarks searchMarks(const SearchOutcome& outcome, const std::vector<std::vector<GroupSpan>>& groupLines,
                     BoxLines lines) {
    BoxMarks marks;
    marks.fault = faultOf(outcome.summary);
    // A GTK Result box shows each CR LF as one line feed: every line before
    // a group's (its match's heading included) moves it one character back.
    const std::size_t shrink = lines == BoxLines::lineFeeds ? 1 : 0;
    std::size_t linesBefore = 0;
    // linesBefore counts each heading and group line already listed. For match 0 with two groups,
    // the shifts are 1 and 2; match 1's first group is then shifted by 4.
    for (std::size_t n = 0; n < outcome.matches.size(); ++n) {
        ++linesBefore;  // the match's heading
        // Assumes formatMatches gave groupLines one entry per listed match, with no more group
        // lines than that match has spans.
        for (std::size_t group = 0; group < groupLines[n].size(); ++group) {
            marks.groups.push_back(outcome.matches[n].spans[group]);
            // Group numbers run parallel to groups and restart at 0 for each match.
            marks.groupNumbers.push_back(group);
            const GroupSpan line = groupLines[n][group];
            marks.resultLines.push_back({line.start - linesBefore * shrink, line.end - linesBefore * shrink});
            ++linesBefore;
        }
    }
    return marks;
}

}  // namespace

std::shared_ptr<const PreparedExpression> prepareBox(const std::string& expression, const std::atomic<bool>* cancel) {
    return PreparedExpression::prepare(utf8ToCodePage932(expression), cancel);
}

std::shared_ptr<const JoinedText> joinedTextBox(const std::string& text, BoxLines lines) {
    const NarrowText narrow = utf8ToCodePage932(text);
    // lineFeeds text goes through joinUserLines and crLf text through joinLineBreaks, matching how
    // each toolkit ends its lines.
    return std::make_shared<const JoinedText>(lines == BoxLines::lineFeeds ? joinUserLines(narrow) : joinLineBreaks(narrow));
}

std::shared_ptr<const JoinedText> keptTextBox(const std::string& text, BoxLines lines) {
    const NarrowText narrow = utf8ToCodePage932(text);
    return std::make_shared<const JoinedText>(lines == BoxLines::lineFeeds ? keepUserLines(narrow) : keepLines(narrow));
}

Evaluation evaluatePrepared(const PreparedExpression& expression, std::shared_ptr<const JoinedText> text,
                            NoMatchHint hint, const std::atomic<bool>* cancel, BoxLines lines,
                            const RegexOptions& options) {
    // Computed before `text` is moved into composePrepared below; after the move, the pointer here
    // is empty.
    const std::string clause = optionsClause(options, false, *text);
    auto composed = composePrepared(expression, std::move(text), hint, cancel, PartText::shown, options.match);
    Evaluation evaluation;
    // With nothing composed, only the two status strings are set; result stays without a value, so
    // showEvaluation leaves the Result box and marks as they were.
    if (!composed) {
        evaluation.status = evaluation.statusWithCost = emptyBoxesStatus;
        return evaluation;
    }
    setResult(evaluation, composed->text, lines);
    evaluation.marks = marksOf(*composed, lines);
    // Maps each corrected Result line from result positions to positions in the shown text.
    for (GroupSpan& line : evaluation.marks.resultLines) line = shownSpan(evaluation.shown, line);
    // Moved only after marksOf has read the outcome.
    evaluation.outcome = std::move(composed->outcome);
    evaluation.options = clause;
    explain(evaluation);
    return evaluation;
}

Evaluation evaluateJoined(const std::string& expression, std::shared_ptr<const JoinedText> text, NoMatchHint hint,
                          const std::atomic<bool>* cancel, BoxLines lines) {
    // Runs with default options, unlike the prepared overload.
    return evaluatePrepared(*prepareBox(expression, cancel), std::move(text), hint, cancel, lines);
}

Evaluation evaluateSearch(const PreparedExpression& expression, std::shared_ptr<const JoinedText> text,
                          const std::atomic<bool>* cancel, BoxLines lines, const RegexOptions& options) {
    Evaluation evaluation;
    // Only both boxes empty stops here; an empty expression over a non-empty Text is still
    // searched.
    if (expression.empty() && text->wasEmpty) {
        evaluation.status = evaluation.statusWithCost = emptyBoxesStatus;
        return evaluation;
    }
    SearchOutcome outcome = searchPrepared(expression, *text, cancel, listedMatchesLimit, options.match);
    evaluation.options = optionsClause(options, true, *text);
    std::vector<std::vector<GroupSpan>> groupLines;
    // formatMatches fills groupLines as it lists, and searchMarks needs it to place each group
    // line.
    setResult(evaluation, formatMatches(outcome, &groupLines), lines);
    evaluation.marks = searchMarks(outcome, groupLines, lines);
    for (GroupSpan& line : evaluation.marks.resultLines) line = shownSpan(evaluation.shown, line);
    // Search skips explain: both status strings get the same sentence, with the options clause
    // inside.
    evaluation.status = evaluation.statusWithCost = explainSearch(outcome, evaluation.options);
    evaluation.outcome = outcome.summary;
    // The outcome is moved last, after its summary has been copied.
    evaluation.search = std::make_shared<const SearchOutcome>(std::move(outcome));
    return evaluation;
}

Evaluation evaluateSearch(const std::string& expression, std::shared_ptr<const JoinedText> text,
                          const std::atomic<bool>* cancel, BoxLines lines) {
    return evaluateSearch(*prepareBox(expression, cancel), std::move(text), cancel, lines);
}

Evaluation evaluateReplace(const PreparedExpression& expression, const std::string& format,
                           std::shared_ptr<const JoinedText> text, const std::atomic<bool>* cancel, BoxLines lines,
                           const RegexOptions& options) {
    Evaluation evaluation;
    if (expression.empty() && text->wasEmpty) {
        evaluation.status = evaluation.statusWithCost = emptyBoxesStatus;
        return evaluation;
    }
    ReplaceOutcome outcome = replacePrepared(expression, utf8ToCodePage932(format), *text, ReplaceScope::every, cancel,
                                             options.format, options.match);
    evaluation.options = optionsClause(options, true, *text);
    setResult(evaluation, outcome.text, lines);
    // Replace marks only a fault; its Result carries no group or line marks.
    evaluation.marks.fault = faultOf(outcome.summary);
    evaluation.status = evaluation.statusWithCost = explainReplace(outcome, evaluation.options);
    evaluation.outcome = outcome.summary;
    evaluation.replace = std::make_shared<const ReplaceOutcome>(std::move(outcome));
    return evaluation;
}

Evaluation evaluateReplace(const std::string& expression, const std::string& format,
                           std::shared_ptr<const JoinedText> text, const std::atomic<bool>* cancel, BoxLines lines) {
    return evaluateReplace(*prepareBox(expression, cancel), format, std::move(text), cancel, lines);
}

Evaluation evaluate(const std::string& expression, const std::string& text) {
    // Uses lineFeeds and the search hint.
    return evaluateJoined(expression, joinedTextBox(text), NoMatchHint::search);
}

void addHint(Evaluation& evaluation, const std::optional<PartialMatch>& part) {
    evaluation.outcome.partial = part;
    // Cleared before it is set, so a hint of none also removes an earlier part mark.
    evaluation.marks.matchedPart.reset();
    if (part) evaluation.marks.matchedPart = part->span;
    evaluation.marks.furthest.reset();
    // addHint never sets outcome.furthest itself; the mark follows whatever the outcome already
    // holds.
    if (evaluation.outcome.furthest) evaluation.marks.furthest = evaluation.outcome.furthest->at;
    evaluation.marks.lookAlikes = evaluation.outcome.lookAlikePlaces;
    // Because explain rebuilds both status strings, a growth or library clause added earlier is
    // lost; addHint has to come before those.
    explain(evaluation);
}

bool addGrowth(Evaluation& evaluation, const GrowthAnalysis& growth, bool searchFirst) {
    const GrowthVerdict* verdict = warnedVerdict(growth, searchFirst);
    // No warned verdict: the evaluation is untouched and false is returned.
    if (verdict == nullptr) return false;
    std::string warning = " — ";
    warning.append(growthWarning(growth, searchFirst));
    evaluation.status += warning;
    evaluation.statusWithCost += warning;
    evaluation.marks.growth = GroupSpan{verdict->atStart, verdict->atEnd};
    // The attack piece is repeated attackRepeats times, then converted from code page 932 to
    // UTF-8.
    evaluation.attackText = codePage932ToUtf8(toNarrowString(verdict->attack.repeated(verdict->attackRepeats)));
    return true;
}

void addLibraries(Evaluation& evaluation, const std::vector<LibraryVerdict>& verdicts) {
    // An empty difference clause leaves both status strings as they were, but libraries is always
    // replaced.
    if (const std::string clause = differenceClause(verdicts); !clause.empty()) {
        evaluation.status += " " + clause;
        evaluation.statusWithCost += " " + clause;
    }
    evaluation.libraries = librariesInFull(verdicts);
}

void showEvaluation(WindowBoxes& boxes, const Evaluation& evaluation) {
    // Without a result, only the status and libraries change, so the previous Result and its marks
    // stay on screen.
    if (evaluation.result) {
        boxes.showResult(*evaluation.result, evaluation.shown);
        boxes.showMarks(evaluation.marks);
        boxes.offerAttack(evaluation.attackText);
    }
    boxes.showStatus(evaluation.statusWithCost);
    boxes.showLibraries(evaluation.libraries);
}

}  // namespace tarnwick::app
