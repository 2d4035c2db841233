#pragma once
// The Explanation pane: the expression's parts as a tree, each with what it
// matches and the notes on what the standard libraries read otherwise.
// Choosing a part calls `chosen` with its span in the expression; the
// window's caret chooses the part it stands in (selectAt).

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treestore.h>
#include <gtkmm/treeview.h>

#include <cstddef>
#include <functional>

#include "explain/expression_tree.h"

namespace tarnwick::gtk {

class ExplanationPane {
public:
    explicit ExplanationPane(std::function<void(std::size_t start, std::size_t end)> chosen);

    Gtk::Box& widget() { return box_; }
    void show(const ExplainedNode& tree);
    // Chooses the deepest part that holds the character at `at` (the caret), without calling `chosen`.
    void selectAt(std::size_t at);

private:
    struct Columns : Gtk::TreeModelColumnRecord {
        Columns() {
            add(part);
            add(meaning);
            add(start);
            add(end);
        }
        Gtk::TreeModelColumn<Glib::ustring> part;
        Gtk::TreeModelColumn<Glib::ustring> meaning;
        Gtk::TreeModelColumn<unsigned> start;
        Gtk::TreeModelColumn<unsigned> end;
    };
    void add(const ExplainedNode& node, const Gtk::TreeNodeChildren& under, const Gtk::TreeRow* parent);

    std::function<void(std::size_t, std::size_t)> chosen_;
    Columns columns_;
    Glib::RefPtr<Gtk::TreeStore> store_ = Gtk::TreeStore::create(columns_);
    Gtk::Box box_{Gtk::ORIENTATION_VERTICAL};
    Gtk::Label heading_;
    Gtk::ScrolledWindow scroller_;
    Gtk::TreeView tree_;
    bool filling_ = false;  // the window is writing or choosing the rows, not the user
};

}  // namespace tarnwick::gtk
