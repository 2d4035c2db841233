// The window's layout: the original dialog template's places and sizes, in
// dialog units of the window's own font.
#include "main_window.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>

#include <algorithm>

#include "dialog_units.h"
#include "language/translation.h"

namespace tarnwick::gtk {

namespace {

// The original dialog template, in dialog units: margins 7, boxes 218 wide.
constexpr int templateWidth = 232;
constexpr int templateHeight = 180;
constexpr int margin = 7;

void placeLabel(Gtk::Label& label, Gtk::Widget& target, int gapAbove, const DialogUnits& units) {
    label.set_xalign(0.0F);
    label.set_margin_top(units.down(gapAbove));
    label.set_mnemonic_widget(target);
}

void nameForAssistiveTools(Gtk::Widget& widget, const char* name) {
    widget.get_accessible()->set_name(name);
}

}  // namespace

void MainWindow::layOut() {
    const DialogUnits units(*this);

    menuBar_.append(versionItem_);
    buildCasesMenu();
    buildViewMenu();
    column_.pack_start(menuBar_, Gtk::PACK_SHRINK);

    boxes_.set_margin_start(units.across(margin));
    boxes_.set_margin_end(units.across(margin));
    boxes_.set_margin_bottom(units.down(margin));

    // Gaps above each widget follow the template's y coordinates.
    placeLabel(expressionLabel_, expressionBox_, 8, units);
    expressionBox_.set_margin_top(units.down(1));
    expressionBox_.set_width_chars(1);  // the template's width is the default size, not a minimum
    placeLabel(textLabel_, textBox_, 3, units);
    textScroller_.set_margin_top(units.down(1));
    placeLabel(resultLabel_, resultBox_, 8, units);
    resultScroller_.set_margin_top(units.down(3));

    for (auto* scroller : {&textScroller_, &resultScroller_}) {
        scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
        scroller->set_shadow_type(Gtk::SHADOW_IN);
        scroller->set_vexpand(true);
        scroller->set_min_content_height(units.down(2 * 8));  // a couple of lines
    }
    for (auto* box : {&textBox_, &resultBox_}) {
        box->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
        box->set_left_margin(3);
        box->set_right_margin(3);
        // As in a dialog: Tab moves to the next box, Ctrl+Tab types a tab.
        box->set_accepts_tab(false);
    }
    textScroller_.add(textBox_);
    resultScroller_.add(resultBox_);

    statusLine_.set_xalign(0.0F);
    statusLine_.set_yalign(0.0F);
    // A hint or a reason may be longer than the window is wide: wrapped onto
    // a second line before it is cut (the whole of it in the tooltip). Both
    // lines are always reserved, so that the boxes above never move.
    statusLine_.set_line_wrap(true);
    statusLine_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    statusLine_.set_ellipsize(Pango::ELLIPSIZE_END);
    statusLine_.set_lines(2);
    int lineWidth = 0;
    int twoLines = 0;
    statusLine_.create_pango_layout("X\nX")->get_pixel_size(lineWidth, twoLines);
    statusLine_.set_size_request(-1, twoLines);
    statusRow_.set_margin_top(units.down(3));
    statusRow_.set_spacing(units.across(2));
    spinner_.set_valign(Gtk::ALIGN_START);
    spinner_.set_no_show_all(true);
    statusRow_.pack_start(spinner_, Gtk::PACK_SHRINK);
    statusClicks_.add(statusLine_);
    statusClicks_.add_events(Gdk::BUTTON_PRESS_MASK);
    statusClicks_.signal_button_press_event().connect(sigc::mem_fun(*this, &MainWindow::scrollToFurthest), false);
    statusRow_.pack_start(statusClicks_, Gtk::PACK_EXPAND_WIDGET);

    // The mode switch beside Expression's label: three linked toggle buttons, Alt+1 to Alt+3.
    // Each button's tooltip says what its mode does, and its key.
    const char* says[] = {tr("Alt+1: the whole text must match, as std::regex_match; the Result lists each group"),
                          tr("Alt+2: every match from left to right, as a std::regex_iterator loop finds them"),
                          tr("Alt+3: the text with every match replaced by Format, as std::regex_replace makes it")};
    int key = 0;
    for (auto* button : {&matchMode_, &searchMode_, &replaceMode_}) {
        button->set_mode(false);  // a button, not a radio indicator
        button->set_focus_on_click(false);
        button->set_tooltip_text(says[key++]);
        modeSwitch_.pack_start(*button, Gtk::PACK_SHRINK);
    }
    modeSwitch_.get_style_context()->add_class("linked");
    modeSwitch_.set_valign(Gtk::ALIGN_END);
    nameForAssistiveTools(modeSwitch_, "Mode");
    expressionRow_.pack_start(expressionLabel_, Gtk::PACK_EXPAND_WIDGET);
    expressionRow_.pack_end(modeSwitch_, Gtk::PACK_SHRINK);
    options_.button().set_valign(Gtk::ALIGN_END);
    options_.button().set_margin_end(units.across(2));
    expressionRow_.pack_end(options_.button(), Gtk::PACK_SHRINK);
    placeLabel(formatLabel_, formatBox_, 3, units);
    formatBox_.set_margin_top(units.down(1));
    formatBox_.set_width_chars(1);
    formatBox_.set_placeholder_text("$1 $& $$");
    formatBox_.set_tooltip_text(tr("What each match becomes: $& the match, $1 to $99 a group, $` the text before "
                                   "it, $' the text after it, $$ a dollar sign; anything else as it stands"));
    formatLabel_.set_no_show_all(true);
    formatBox_.set_no_show_all(true);

    boxes_.pack_start(expressionRow_, Gtk::PACK_SHRINK);
    boxes_.pack_start(expressionBox_, Gtk::PACK_SHRINK);
    boxes_.pack_start(formatLabel_, Gtk::PACK_SHRINK);
    boxes_.pack_start(formatBox_, Gtk::PACK_SHRINK);
    // The expression explained under it, a few rows high, while the user has it open (F2).
    explanationPane_.widget().set_margin_top(units.down(3));
    explanationPane_.widget().set_size_request(-1, units.down(8 * 8));
    boxes_.pack_start(explanationPane_.widget(), Gtk::PACK_SHRINK);
    boxes_.pack_start(textLabel_, Gtk::PACK_SHRINK);
    boxes_.pack_start(textScroller_, Gtk::PACK_EXPAND_WIDGET);
    // The kept cases under the Text they fill; a few rows high, shown while a suite is open.
    casesPane_.widget().set_margin_top(units.down(3));
    casesPane_.widget().set_size_request(-1, units.down(6 * 8));
    boxes_.pack_start(casesPane_.widget(), Gtk::PACK_SHRINK);
    boxes_.pack_start(resultLabel_, Gtk::PACK_SHRINK);
    boxes_.pack_start(resultScroller_, Gtk::PACK_EXPAND_WIDGET);
    boxes_.pack_start(statusRow_, Gtk::PACK_SHRINK);
    details_.set_label(tr("Details"));
    detailsText_.set_xalign(0.0F);
    detailsText_.set_line_wrap(true);
    detailsText_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    detailsText_.set_selectable(true);
    details_.add(detailsText_);
    boxes_.pack_start(details_, Gtk::PACK_SHRINK);
    column_.pack_start(boxes_, Gtk::PACK_EXPAND_WIDGET);
    add(column_);

    nameForAssistiveTools(expressionBox_, "Expression");
    nameForAssistiveTools(formatBox_, "Format");
    nameForAssistiveTools(textBox_, "Text");
    nameForAssistiveTools(resultBox_, "Result");
    nameForAssistiveTools(statusLine_, "Status");
    nameForAssistiveTools(detailsText_, "Status details");

    // The template's size, unless the screen is smaller (a high-DPI scale on a small screen).
    int width = units.across(templateWidth);
    int height = units.down(templateHeight);
    auto display = Gdk::Display::get_default();
    auto monitor = display ? display->get_primary_monitor() : Glib::RefPtr<Gdk::Monitor>();
    if (!monitor && display && display->get_n_monitors() > 0) monitor = display->get_monitor(0);
    if (monitor) {
        Gdk::Rectangle area;
        monitor->get_workarea(area);
        width = std::min(width, area.get_width());
        height = std::min(height, area.get_height());
    }
    set_default_size(width, height);
}

}  // namespace tarnwick::gtk
