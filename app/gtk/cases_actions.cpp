// The Cases menu and list as GTK draws them: the file choosers, the question
// about unsaved cases, the list filled; what each does is the controller's
// (app/cases_controller.h).
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/separatormenuitem.h>

#include "language/translation.h"
#include "main_window.h"

namespace tarnwick::gtk {

namespace {

// Each chooser gets a filter of its own from here; the pattern only narrows what the chooser
// lists, and a name typed in the save chooser comes back as typed.
Glib::RefPtr<Gtk::FileFilter> suiteFilter() {
    auto filter = Gtk::FileFilter::create();
    filter->set_name(tr("Cases (*.json)"));
    filter->add_pattern("*.json");
    return filter;
}

}  // namespace

void MainWindow::buildCasesMenu() {
    casesItem_.set_label(tr("_Cases"));
    casesItem_.set_use_underline(true);
    // The items are owned by casesItems_ rather than by the menu, so they live as long as the
    // window; the `true` makes the underscore in each label its mnemonic.
    const auto item = [&](const char* label, std::function<void()> action) {
        auto made = std::make_unique<Gtk::MenuItem>(label, true);
        made->signal_activate().connect(std::move(action));
        casesMenu_.append(*made);
        casesItems_.push_back(std::move(made));
    };
    item(tr("_New cases"), [this] { cases_->startNew(); });
    item(tr("_Open cases…"), [this] { cases_->open(); });
    // Only the flag passed to save tells these two items apart; what it decides is the
    // controller's.
    item(tr("_Save cases"), [this] { cases_->save(false); });
    item(tr("Save cases _as…"), [this] { cases_->save(true); });
    // The separator is kept in casesItems_ like the items, so it is the last one pushed when
    // appended on the next line.
    casesItems_.push_back(std::make_unique<Gtk::SeparatorMenuItem>());
    casesMenu_.append(*casesItems_.back());
    item(tr("Add the _Text as a case"), [this] { cases_->addText(); });
    // Shown before it is attached, so its items appear the first time the menu opens.
    casesMenu_.show_all();
    casesItem_.set_submenu(casesMenu_);
    menuBar_.append(casesItem_);
}

std::optional<std::string> MainWindow::chooseSuiteToOpen() {
    Gtk::FileChooserDialog chooser(*this, tr("Open cases"), Gtk::FILE_CHOOSER_ACTION_OPEN);
    chooser.add_button(tr("_Cancel"), Gtk::RESPONSE_CANCEL);
    chooser.add_button(tr("_Open"), Gtk::RESPONSE_ACCEPT);
    chooser.add_filter(suiteFilter());
    // run() waits until the dialog is answered; any answer but Open, closing the dialog included,
    // gives no path.
    if (chooser.run() != Gtk::RESPONSE_ACCEPT) return std::nullopt;
    return chooser.get_filename();
}

std::optional<std::string> MainWindow::chooseWhereToSave(const std::string& current) {
    Gtk::FileChooserDialog chooser(*this, tr("Save cases"), Gtk::FILE_CHOOSER_ACTION_SAVE);
    chooser.add_button(tr("_Cancel"), Gtk::RESPONSE_CANCEL);
    chooser.add_button(tr("_Save"), Gtk::RESPONSE_ACCEPT);
    chooser.add_filter(suiteFilter());
    // With a path accepted here, GTK has already asked before replacing an existing file.
    chooser.set_do_overwrite_confirmation(true);
    // With no file yet, the chooser offers "cases.json" as the name; otherwise it starts at the
    // current file, its folder and its name.
    if (current.empty()) {
        chooser.set_current_name("cases.json");
    } else {
        chooser.set_filename(current);
    }
    if (chooser.run() != Gtk::RESPONSE_ACCEPT) return std::nullopt;
    return chooser.get_filename();
}

app::CasesWindowSide::Unsaved MainWindow::askAboutUnsaved(const std::string& title) {
    // Modal and with no stock buttons, so the three added below are the only answers besides
    // closing the dialog.
    Gtk::MessageDialog ask(*this, trFormat("The cases in «{1}» are not saved.", {title}), false, Gtk::MESSAGE_QUESTION,
                           Gtk::BUTTONS_NONE, true);
    ask.add_button(tr("_Save"), Gtk::RESPONSE_YES);
    ask.add_button(tr("_Leave them"), Gtk::RESPONSE_NO);
    ask.add_button(tr("_Cancel"), Gtk::RESPONSE_CANCEL);
    const int answer = ask.run();
    // Save becomes save and Leave becomes leave; every other response, such as Cancel, Escape or
    // the title bar's close, becomes stay.
    return answer == Gtk::RESPONSE_YES ? Unsaved::save : answer == Gtk::RESPONSE_NO ? Unsaved::leave : Unsaved::stay;
}

// Options and format are written before setMode, so the presenter's modeChanged, called there only
// when the mode differs, sees the case's whole settings; the expression comes last, and its change
// signal reaches the presenter as well.
void MainWindow::takeSettings(const std::string& expression, const app::ModeSettings& mode) {
    options_.setOptions(mode.options);
    formatBox_.set_text(mode.format);
    setMode(mode.mode);
    expressionBox_.set_text(expression);
}

// The buffer's change signal runs the window's text handler: the controller, the pane's choice and
// the presenter.
void MainWindow::putText(const std::string& text) { textBox_.get_buffer()->set_text(text); }

// The box handlers clear windowMessage_ on the next edit, so it marks this status line as the
// window's own until then.
void MainWindow::sayAboutCases(const std::string& message) {
    sayInStatus(message, message);
    windowMessage_ = true;
}

// Closing only hides the pane; its title and rows stay as they were.
void MainWindow::showCasesList(bool open, const std::string& title, const std::vector<TestCase>& cases) {
    casesPane_.widget().set_visible(open);
    if (!open) return;
    // The pane's box is no_show_all, so the window's show_all leaves its heading and list hidden
    // until this call.
    casesPane_.widget().show_all_children();
    casesPane_.setTitle(title);
    casesPane_.showUnchecked(cases);
}

void MainWindow::showCasesTitle(const std::string& title) { casesPane_.setTitle(title); }

// The pane is filled first, so whatever the controller then asks of it (summaryOf, chosenCase)
// reads the new verdict.
void MainWindow::showCases(const app::CasesShown& cases) {
    casesPane_.show(cases);
    cases_->verdictsArrived(cases);
}

}  // namespace tarnwick::gtk
