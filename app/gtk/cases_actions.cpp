// The Cases menu and list: a suite of kept cases opened, checked on every
// key, added to and saved; and the window's session, kept when it closes.
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/separatormenuitem.h>

#include <iostream>

#include "language/translation.h"
#include "main_window.h"
#include "window_session.h"

namespace tarnwick::gtk {

namespace {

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
    const auto item = [&](const char* label, void (MainWindow::*action)()) {
        auto made = std::make_unique<Gtk::MenuItem>(label, true);
        made->signal_activate().connect([this, action] { (this->*action)(); });
        casesMenu_.append(*made);
        casesItems_.push_back(std::move(made));
    };
    item(tr("_New cases"), &MainWindow::newCases);
    item(tr("_Open cases…"), &MainWindow::openCases);
    casesItems_.push_back(std::make_unique<Gtk::MenuItem>(tr("_Save cases"), true));
    casesItems_.back()->signal_activate().connect([this] { saveCases(false); });
    casesMenu_.append(*casesItems_.back());
    casesItems_.push_back(std::make_unique<Gtk::MenuItem>(tr("Save cases _as…"), true));
    casesItems_.back()->signal_activate().connect([this] { saveCases(true); });
    casesMenu_.append(*casesItems_.back());
    casesItems_.push_back(std::make_unique<Gtk::SeparatorMenuItem>());
    casesMenu_.append(*casesItems_.back());
    item(tr("Add the _Text as a case"), &MainWindow::addTextAsCase);
    casesMenu_.show_all();
    casesItem_.set_submenu(casesMenu_);
    menuBar_.append(casesItem_);
}

void MainWindow::sayAboutCases(const std::string& message) {
    statusLine_.set_text(message);
    statusLine_.set_tooltip_text(message);
    windowMessage_ = true;
}

// Where the suite open holds cases not saved yet: save them first, leave them, or stay.
bool MainWindow::mayLeaveCases() {
    if (!keptCases_.isOpen() || !keptCases_.modified()) return true;
    Gtk::MessageDialog ask(*this, trFormat("The cases in «{1}» are not saved.", {keptCases_.title()}), false,
                           Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_NONE, true);
    ask.add_button(tr("_Save"), Gtk::RESPONSE_YES);
    ask.add_button(tr("_Leave them"), Gtk::RESPONSE_NO);
    ask.add_button(tr("_Cancel"), Gtk::RESPONSE_CANCEL);
    const int answer = ask.run();
    if (answer == Gtk::RESPONSE_NO) return true;
    if (answer != Gtk::RESPONSE_YES) return false;
    saveCases(false);
    return !keptCases_.modified();
}

void MainWindow::newCases() {
    if (!mayLeaveCases()) return;
    keptCases_.startNew();
    casesChanged();
    sayAboutCases(tr("A new suite of cases: add the Text as a case, then save it"));
}

void MainWindow::openCases() {
    if (!mayLeaveCases()) return;
    Gtk::FileChooserDialog chooser(*this, tr("Open cases"), Gtk::FILE_CHOOSER_ACTION_OPEN);
    chooser.add_button(tr("_Cancel"), Gtk::RESPONSE_CANCEL);
    chooser.add_button(tr("_Open"), Gtk::RESPONSE_ACCEPT);
    chooser.add_filter(suiteFilter());
    if (chooser.run() != Gtk::RESPONSE_ACCEPT) return;
    const std::string path = chooser.get_filename();
    chooser.hide();
    std::string error;
    const std::optional<CaseSuite> suite = keptCases_.openFile(path, error);
    if (!suite) {
        sayAboutCases(error);  // the suite open so far stays
        return;
    }
    takeSuite(*suite);
    casesChanged();
}

void MainWindow::saveCases(bool choosePlace) {
    if (!keptCases_.isOpen()) keptCases_.startNew();
    std::string path;
    if (choosePlace || keptCases_.path().empty()) {
        Gtk::FileChooserDialog chooser(*this, tr("Save cases"), Gtk::FILE_CHOOSER_ACTION_SAVE);
        chooser.add_button(tr("_Cancel"), Gtk::RESPONSE_CANCEL);
        chooser.add_button(tr("_Save"), Gtk::RESPONSE_ACCEPT);
        chooser.add_filter(suiteFilter());
        chooser.set_do_overwrite_confirmation(true);
        if (keptCases_.path().empty()) {
            chooser.set_current_name("cases.json");
        } else {
            chooser.set_filename(keptCases_.path());
        }
        if (chooser.run() != Gtk::RESPONSE_ACCEPT) return;
        path = chooser.get_filename();
    }
    std::string error;
    if (!keptCases_.save(expressionText(), modeSettings(), error, path)) {
        sayAboutCases(error);
        return;
    }
    casesPane_.setTitle(keptCases_.title());
    sayAboutCases(trFormat("Saved the cases to {1}", {keptCases_.path()}));
}

void MainWindow::addTextAsCase() {
    const std::shared_ptr<const app::Evaluation> result = presenter_->newestResult();
    if (!result) {
        sayAboutCases(tr("The Result is not out yet: add the Text as a case once it is"));
        return;
    }
    const CaseExpectation expect = app::expectationOf(*result, mode_);
    if (!expect.matches) {
        sayAboutCases(trFormat("The Result is no answer to keep: {1}", {result->status}));
        return;
    }
    const std::string name = keptCases_.add(textText(), expect);
    casesChanged();
    sayAboutCases(trFormat("«{1}» added: it expects what the Result shows now", {name}));
}

void MainWindow::caseChosen(std::size_t index) {
    const TestCase* chosen = keptCases_.caseAt(index);
    if (chosen == nullptr) return;
    showingCase_ = true;
    textBox_.get_buffer()->set_text(chosen->text);
    showingCase_ = false;
    caseInText_ = index;
    if (const auto summary = casesPane_.summaryOf(index)) sayAboutCases(*summary);
}

void MainWindow::showCases(const app::CasesShown& cases) {
    casesPane_.show(cases);
    if (caseInText_) {
        if (const auto summary = casesPane_.summaryOf(*caseInText_)) sayAboutCases(*summary);
    }
}

void MainWindow::takeSuite(const CaseSuite& suite) {
    const app::ModeSettings mode = app::modeOf(suite);
    options_.setOptions(mode.options);
    formatBox_.set_text(mode.format);
    setMode(mode.mode);
    expressionBox_.set_text(suite.expression);
}

void MainWindow::casesChanged() {
    casesPane_.widget().set_visible(keptCases_.isOpen());
    if (keptCases_.isOpen()) {
        casesPane_.widget().show_all_children();
        casesPane_.setTitle(keptCases_.title());
        casesPane_.showUnchecked(*keptCases_.cases());
    }
    caseInText_.reset();
    presenter_->casesChanged(keptCases_.cases());
}

void MainWindow::restoreSession() {
    const std::optional<app::WindowSession> session = app::lastSession();
    if (!session) return;
    options_.setOptions(session->mode.options);
    formatBox_.set_text(session->mode.format);
    setMode(session->mode.mode);
    expressionBox_.set_text(session->expression);
    textBox_.get_buffer()->set_text(session->text);
    if (session->unsavedSuite) {
        keptCases_.restore(*session->unsavedSuite, session->suitePath, true);
    } else if (!session->suitePath.empty()) {
        std::string error;
        // The boxes are the session's, newer than the file's settings; only its cases are taken.
        if (!keptCases_.openFile(session->suitePath, error)) {
            casesChanged();
            sayAboutCases(error);
            return;
        }
    } else {
        return;
    }
    casesChanged();
}

void MainWindow::keepSessionNow() {
    app::WindowSession session;
    session.expression = expressionText();
    session.text = textText();
    session.mode = modeSettings();
    if (keptCases_.isOpen()) {
        session.suitePath = keptCases_.path();
        // Cases not in their file yet (or with no file at all) go with the session.
        if (keptCases_.modified() || keptCases_.path().empty()) {
            session.unsavedSuite = keptCases_.current(session.expression, session.mode);
        }
    }
    std::string error;
    if (!app::keepSession(session, error)) std::cerr << "tarnwick: " << error << '\n';
}

}  // namespace tarnwick::gtk
