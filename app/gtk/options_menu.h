#pragma once
// The "Options" menu button beside the mode switch: what a program passes to
// its std::wregex and to each call (check items, the match flags in a
// submenu), the line rule of ^ and $, and how the Text's lines reach it.
// Each choice is a change of the mode's settings.

#include <gtkmm/checkmenuitem.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/radiomenuitem.h>
#include <gtkmm/separatormenuitem.h>

#include <functional>
#include <memory>
#include <vector>

#include "pattern/regex_options.h"

namespace tarnwick::gtk {

class OptionsMenu {
public:
    // `changed` runs after every choice the user makes.
    explicit OptionsMenu(std::function<void()> changed);

    Gtk::MenuButton& button() { return button_; }
    RegexOptions options() const;
    // The items as `options` has them (a suite's, the last session's); one change.
    void setOptions(const RegexOptions& options);

private:
    std::function<void()> changed_;
    bool setting_ = false;  // setOptions at work: one change for all its items
    Gtk::MenuButton button_;
    Gtk::Menu menu_;
    Gtk::Menu flagsMenu_;
    Gtk::MenuItem flagsItem_;
    Gtk::RadioMenuItem::Group linesGroup_;
    Gtk::RadioMenuItem::Group textGroup_;
    // The items, and where each sets its option.
    struct Choice {
        std::unique_ptr<Gtk::CheckMenuItem> item;
        std::function<void(RegexOptions&)> set;
    };
    std::vector<Choice> choices_;
    std::vector<std::unique_ptr<Gtk::SeparatorMenuItem>> separators_;
};

}  // namespace tarnwick::gtk
