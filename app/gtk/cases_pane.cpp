/*
 * Keeps a list store of case rows under a heading: show fills it from a verdict with ✓ or ✗,
 * showUnchecked from a bare suite, and setTitle and the counts make the heading text. Each row
 * keeps the case's index in the suite, which chosenCase reads back and summaryOf matches against
 * the last verdict's rows. The filling_ flag is raised around each write the pane makes to the
 * store or the selection, so the selection handler calls chosen_ only for a row the user picked.
 */
#include "cases_pane.h"

#include <utility>

#include "language/translation.h"

namespace tarnwick::gtk {

// Only the mark and the name get view columns; the index stays in the model so that a row leads
// back to its case however the rows are ordered.
CasesPane::CasesPane(std::function<void(std::size_t)> chosen) : chosen_(std::move(chosen)) {
    heading_.set_xalign(0.0F);
    list_.set_model(store_);
    list_.append_column("", columns_.mark);
    list_.append_column(tr("Case"), columns_.name);
    list_.set_headers_visible(false);
    list_.set_enable_search(false);
    list_.get_accessible()->set_name("Cases");
    scroller_.add(list_);
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.set_shadow_type(Gtk::SHADOW_IN);
    box_.pack_start(heading_, Gtk::PACK_SHRINK);
    box_.pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    box_.set_no_show_all(true);
    // Clearing or selecting while filling also fires this signal; filling_ keeps those from
    // reaching chosen_.
    list_.get_selection()->signal_changed().connect([this] {
        if (filling_) return;
        if (const auto index = chosenCase()) chosen_(*index);
    });
}

void CasesPane::show(const app::CasesShown& cases) {
    // Read before the clear, which drops the selection; if case 3 was chosen, its row is selected
    // again wherever the new verdict places it.
    const std::optional<std::size_t> chosen = chosenCase();
    filling_ = true;
    store_->clear();
    for (const app::CaseRow& row : cases.rows) {
        auto item = *store_->append();
        item[columns_.mark] = row.passed ? "✓" : "✗";
        item[columns_.name] = row.name;
        item[columns_.index] = static_cast<unsigned>(row.index);
        // Selected under filling_, so keeping the choice does not call chosen_ again.
        if (chosen && *chosen == row.index) list_.get_selection()->select(item);
    }
    filling_ = false;
    shown_ = cases;
    counts_ = app::casesHeading(cases);
    refreshHeading();
}

void CasesPane::showUnchecked(const std::vector<TestCase>& cases) {
    filling_ = true;
    store_->clear();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto item = *store_->append();
        item[columns_.mark] = "…";
        item[columns_.name] = cases[i].name;
        item[columns_.index] = static_cast<unsigned>(i);
    }
    filling_ = false;
    // With shown_ emptied, summaryOf gives none for every index until the next verdict; with no
    // counts, the heading shows the title alone.
    shown_ = {};
    counts_.clear();
    refreshHeading();
}

void CasesPane::setTitle(const std::string& title) {
    title_ = title;
    refreshHeading();
}

void CasesPane::refreshHeading() {
    // Counts follow the title after three spaces only when there are any.
    const std::string title = trFormat("Cases: {1}", {title_});
    heading_.set_text(counts_.empty() ? title : title + "   " + counts_);
}

// Matched by the case's index, not by the row's place in the list.
std::optional<std::string> CasesPane::summaryOf(std::size_t index) const {
    for (const app::CaseRow& row : shown_.rows) {
        if (row.index == index) return row.summary;
    }
    return std::nullopt;
}

std::optional<std::size_t> CasesPane::chosenCase() {
    const auto item = list_.get_selection()->get_selected();
    if (!item) return std::nullopt;
    // The stored index, not the row's position in the list.
    return static_cast<std::size_t>((*item)[columns_.index]);
}

// Guarded like the fills, so the window's own unselecting never reaches chosen_.
void CasesPane::forgetChoice() {
    filling_ = true;
    list_.get_selection()->unselect_all();
    filling_ = false;
}

}  // namespace tarnwick::gtk
