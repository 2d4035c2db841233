/*
 * Builds the Options button's menu and converts between its item states and a RegexOptions. Every
 * item is kept as a Choice that pairs it with a setter for one field. options() starts from a
 * default RegexOptions and applies the setter of each active item, and setOptions works the other
 * way by testing each setter against the given options. While setOptions runs, setting_ mutes each
 * item's toggled handler, so a whole load reports as a single change.
 */
#include "options_menu.h"

#include <utility>

#include "language/translation.h"

namespace tarnwick::gtk {

OptionsMenu::OptionsMenu(std::function<void()> changed) : changed_(std::move(changed)) {
    button_.set_label(tr("Options"));
    button_.set_tooltip_text(tr("What your program passes: the constructor's options, each call's flags, "
                                "and how the Text's lines reach it"));
    button_.set_focus_on_click(false);
    button_.get_accessible()->set_name("Options");

    // Each item's toggled signal reports a change unless setOptions is at work; choices_ owns the
    // item and keeps it alive for the menu, and its order is the order options() applies setters.
    const auto add = [&](Gtk::Menu& menu, std::unique_ptr<Gtk::CheckMenuItem> item,
                         std::function<void(RegexOptions&)> set) {
        item->signal_toggled().connect([this] {
            if (!setting_) changed_();
        });
        menu.append(*item);
        choices_.push_back({std::move(item), std::move(set)});
    };
    const auto separate = [&](Gtk::Menu& menu) {
        separators_.push_back(std::make_unique<Gtk::SeparatorMenuItem>());
        menu.append(*separators_.back());
    };
    // A check item whose setter turns one field on; an unchecked item leaves that field as a
    // default RegexOptions has it.
    const auto flag = [&](Gtk::Menu& menu, const char* label, auto set) {
        add(menu, std::make_unique<Gtk::CheckMenuItem>(label), set);
    };

    flag(menu_, "icase", [](RegexOptions& o) { o.syntax.icase = true; });
    flag(menu_, "nosubs", [](RegexOptions& o) { o.syntax.nosubs = true; });
    flag(menu_, "collate", [](RegexOptions& o) { o.syntax.collate = true; });
    flag(menu_, "optimize", [](RegexOptions& o) { o.syntax.optimize = true; });
    separate(menu_);
    // The line rule of ^ and $: one of three.
    const auto rule = [&](const char* label, LineRule lines, bool active) {
        auto item = std::make_unique<Gtk::RadioMenuItem>(linesGroup_, label);
        item->set_active(active);
        add(menu_, std::move(item), [lines](RegexOptions& o) { o.syntax.lines = lines; });
    };
    rule(tr("^ $ at every line feed (this engine; Microsoft before 2025)"), LineRule::lineFeeds, true);
    rule(tr("^ $ at the text's ends only (the standard: GCC, Clang, Microsoft since 2025)"), LineRule::textEnds, false);
    rule("multiline", LineRule::lineBreaks, false);
    separate(menu_);
    // Each match flag is named by a pointer to a bool member of MatchFlags, so one capturing
    // lambda serves all eight items in the submenu.
    for (const auto& named : std::initializer_list<std::pair<const char*, bool MatchFlags::*>>{
             {"match_not_bol", &MatchFlags::notBol}, {"match_not_eol", &MatchFlags::notEol},
             {"match_not_bow", &MatchFlags::notBow}, {"match_not_eow", &MatchFlags::notEow},
             {"match_any", &MatchFlags::any}, {"match_not_null", &MatchFlags::notNull},
             {"match_continuous", &MatchFlags::continuous}, {"match_prev_avail", &MatchFlags::prevAvail}}) {
        flag(flagsMenu_, named.first, [member = named.second](RegexOptions& o) { o.match.*member = true; });
    }
    flagsItem_.set_label(tr("Match flags"));
    flagsItem_.set_submenu(flagsMenu_);
    menu_.append(flagsItem_);
    flag(menu_, "format_sed", [](RegexOptions& o) { o.format.sed = true; });
    flag(menu_, "format_no_copy", [](RegexOptions& o) { o.format.noCopy = true; });
    flag(menu_, "format_first_only", [](RegexOptions& o) { o.format.firstOnly = true; });
    separate(menu_);
    const auto text = [&](const char* label, TextLines lines, bool active) {
        auto item = std::make_unique<Gtk::RadioMenuItem>(textGroup_, label);
        item->set_active(active);
        add(menu_, std::move(item), [lines](RegexOptions& o) { o.lines = lines; });
    };
    text(tr("Lines as the mode has them (joined in Match, kept in Search and Replace)"), TextLines::modeDefault, true);
    text(tr("Lines joined"), TextLines::joined, false);
    text(tr("Lines kept"), TextLines::kept, false);
    menu_.show_all();
    flagsMenu_.show_all();
    button_.set_popup(menu_);
}

RegexOptions OptionsMenu::options() const {
    RegexOptions options;
    for (const Choice& choice : choices_) {
        if (choice.item->get_active()) choice.set(options);
    }
    return options;
}

}  // namespace tarnwick::gtk

namespace tarnwick::gtk {

// An item is on where what it sets is so already.
void OptionsMenu::setOptions(const RegexOptions& options) {
    setting_ = true;
    for (const Choice& choice : choices_) {
        // An item is on when its setter leaves a copy unchanged: given icase set, the icase item's
        // setter changes nothing and it stays on, while nosubs's setter alters the copy and that
        // item goes off.
        RegexOptions set = options;
        choice.set(set);
        choice.item->set_active(set == options);
    }
    setting_ = false;
    // A single change for the whole load, made after every item is set.
    changed_();
}

}  // namespace tarnwick::gtk
