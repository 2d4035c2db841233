/*
 * Mirrors the evaluator's explanation tree into a tree store, one row per part with its shortened
 * text, its sentence and notes, and its character span in the expression. show rebuilds the whole
 * store and expands it; selectAt walks down from the roots to the innermost part holding a caret
 * position. Both write under filling_, so the selection handler passes a span to chosen_ only for
 * a row the user picked.
 */
#include "explanation_pane.h"

#include <utility>

#include "language/translation.h"

namespace tarnwick::gtk {
namespace {

// A long run of characters is cut in the tree; its whole text is in Expression.
constexpr Glib::ustring::size_type shownPartCharacters = 40;

// Counted in characters, not bytes, so a multibyte character is never cut: a 50-character part
// shows its first 39 and "…", 40 in all, while one of exactly 40 is shown whole.
Glib::ustring shownPart(const std::string& text) {
    Glib::ustring part(text);
    if (part.size() > shownPartCharacters) part = part.substr(0, shownPartCharacters - 1) + "…";
    return part;
}

}  // namespace

ExplanationPane::ExplanationPane(std::function<void(std::size_t, std::size_t)> chosen) : chosen_(std::move(chosen)) {
    heading_.set_text(tr("Explanation"));
    heading_.set_xalign(0.0F);
    tree_.set_model(store_);
    tree_.append_column(tr("Part"), columns_.part);
    tree_.append_column(tr("What it matches"), columns_.meaning);
    tree_.set_enable_search(false);
    tree_.get_accessible()->set_name("Explanation");
    scroller_.add(tree_);
    scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroller_.set_shadow_type(Gtk::SHADOW_IN);
    box_.pack_start(heading_, Gtk::PACK_SHRINK);
    box_.pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    // Hidden with the window's show_all; its parts shown, to show when the box is.
    box_.set_no_show_all(true);
    heading_.show();
    tree_.show();
    scroller_.show();
    // The span comes from the row's unsigned columns, widened to std::size_t for chosen_.
    tree_.get_selection()->signal_changed().connect([this] {
        if (filling_) return;
        if (const auto row = tree_.get_selection()->get_selected()) chosen_((*row)[columns_.start], (*row)[columns_.end]);
    });
}

// `under` places only a root row; every deeper row goes under its parent, and each note is
// appended on a line of its own after "※".
void ExplanationPane::add(const ExplainedNode& node, const Gtk::TreeNodeChildren& under, const Gtk::TreeRow* parent) {
    const Gtk::TreeRow row = parent ? *store_->append(parent->children()) : *store_->append(under);
    std::string meaning = node.sentence;
    for (const std::string& note : node.notes) meaning += "\n※ " + note;
    row[columns_.part] = shownPart(node.text);
    row[columns_.meaning] = meaning;
    row[columns_.start] = static_cast<unsigned>(node.start);
    row[columns_.end] = static_cast<unsigned>(node.end);
    for (const ExplainedNode& child : node.children) add(child, under, &row);
}

// Clearing drops the selection, and expand_all runs before filling_ is lowered, so neither reaches
// chosen_.
void ExplanationPane::show(const ExplainedNode& tree) {
    filling_ = true;
    store_->clear();
    add(tree, store_->children(), nullptr);
    tree_.expand_all();
    filling_ = false;
}

// Spans are half-open: with a root [0,6) over parts [0,3) and [3,6), a caret at 4 picks the root,
// then [3,6), which has no children, so that row is chosen.
void ExplanationPane::selectAt(std::size_t at) {
    Gtk::TreeIter found;
    Gtk::TreeNodeChildren rows = store_->children();
    // One level per pass; among siblings, the first whose span holds `at` is taken.
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const Gtk::TreeIter& row : rows) {
            const std::size_t start = (*row)[columns_.start];
            const std::size_t end = (*row)[columns_.end];
            if (start <= at && at < end) {
                found = row;
                rows = row->children();
                deeper = !rows.empty();
                break;
            }
        }
    }
    // A caret outside every root, such as at the expression's very end, falls back to the first
    // root; an empty store gives an invalid row and nothing is selected.
    if (!found) found = store_->children().begin();
    if (!found) return;
    filling_ = true;
    tree_.get_selection()->select(found);
    tree_.scroll_to_row(store_->get_path(found));
    filling_ = false;
}

}  // namespace tarnwick::gtk
