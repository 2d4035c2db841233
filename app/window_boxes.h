#pragma once
// The main window's boxes as an evaluation is shown in them, whatever toolkit
// draws them: texts in UTF-8, with the line breaks the toolkit's boxes hold.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "case_rows.h"
#include "explain/expression_tree.h"
#include "result_view.h"
#include "text/text_types.h"

namespace tarnwick::app {

// What an evaluation marks in the boxes, in characters of each box's text.
struct BoxMarks {
    std::vector<std::optional<GroupSpan>> groups;  // in Text, group 0 first; no value: took no part
    // A search's groups, match after match: each entry's group number (empty: the entry's index).
    std::vector<std::size_t> groupNumbers;
    std::optional<GroupSpan> matchedPart;          // no match: the first part of Text the expression matches
    std::optional<std::size_t> furthest;           // no match: the character of Text where every attempt failed
    std::vector<std::size_t> lookAlikes;           // no match: every character of Text of the look-alike named there
    std::optional<std::size_t> fault;              // an invalid expression: its character where it fails
    std::optional<GroupSpan> growth;               // in Expression: the repetitions whose cost explodes
    std::vector<GroupSpan> resultLines;            // in Result as shown, each entry of `groups`' line (line break excluded)
};

class WindowBoxes {
public:
    virtual ~WindowBoxes() = default;
    // The whole Result, and how its box shows it (long lines cut).
    virtual void showResult(const std::string& result, const ShownResult& shown) = 0;
    virtual void showStatus(const std::string& status) = 0;
    // A window that marks nothing need not override it.
    virtual void showMarks(const BoxMarks& /*marks*/) {}
    // A Text on which the expression's cost explodes (UTF-8), for the user to
    // try; empty: none. A window that offers nothing need not override it.
    virtual void offerAttack(const std::string& /*attackText*/) {}
    // Each standard library's answer in full (UTF-8, LF lines; empty: not yet
    // asked), for the status line's tooltip and a view of its own. Comes after
    // showStatus. A window that shows nothing of it need not override it.
    virtual void showLibraries(const std::string& /*inFull*/) {}
    // Whether an evaluation is taking long (a spinner beside the status line).
    virtual void showBusy(bool /*busy*/) {}
    // The kept cases' verdicts, failing first; comes after the Result of the
    // same state. A window without a Cases list need not override it.
    virtual void showCases(const CasesShown& /*cases*/) {}
    // The expression explained part by part, while the window asks for it
    // (BoxesPresenter::explain). A window without the view need not override it.
    virtual void showExplanation(const ExplainedNode& /*tree*/) {}
};

}  // namespace tarnwick::app
