#pragma once
// The Cases list below Text: one row per kept case, ✓ or ✗ and its name,
// failing cases first, under a heading with the suite's file and the counts.
// Hidden while no suite is open. Choosing a row calls `chosen` with the
// case's place in the suite.

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>

#include <functional>
#include <optional>
#include <string>

#include "case_rows.h"

namespace tarnwick::gtk {

class CasesPane {
public:
    explicit CasesPane(std::function<void(std::size_t)> chosen);

    Gtk::Box& widget() { return box_; }
    // The rows of a new verdict; the chosen case stays chosen.
    void show(const app::CasesShown& cases);
    // The rows of a suite not checked yet: each case named, marked neither way.
    void showUnchecked(const std::vector<TestCase>& cases);
    void setTitle(const std::string& title);
    // The summary of the case at `index` in the last verdict; none where it has none.
    std::optional<std::string> summaryOf(std::size_t index) const;
    std::optional<std::size_t> chosenCase();
    void forgetChoice();

private:
    void refreshHeading();

    struct Columns : Gtk::TreeModelColumnRecord {
        Columns() {
            add(mark);
            add(name);
            add(index);
        }
        Gtk::TreeModelColumn<Glib::ustring> mark;
        Gtk::TreeModelColumn<Glib::ustring> name;
        Gtk::TreeModelColumn<unsigned> index;
    };

    std::function<void(std::size_t)> chosen_;
    Columns columns_;
    Glib::RefPtr<Gtk::ListStore> store_ = Gtk::ListStore::create(columns_);
    Gtk::Box box_{Gtk::ORIENTATION_VERTICAL};
    Gtk::Label heading_;
    Gtk::ScrolledWindow scroller_;
    Gtk::TreeView list_;
    std::string title_;
    std::string counts_;
    app::CasesShown shown_;
    bool filling_ = false;  // the window is writing the rows, not the user choosing
};

}  // namespace tarnwick::gtk
