// The boxes' context-menu actions: Expression's C++ literals and attack text,
// the whole Result copied, and each library's answer shown.
#include "main_window.h"

#include <gtkmm/clipboard.h>
#include <gtkmm/separatormenuitem.h>

#include "mode_program.h"
#include "expression_literal.h"
#include "library_answers_view.h"
#include "language/translation.h"

namespace tarnwick::gtk {

void MainWindow::offerAttack(const std::string& attackText) { attackText_ = attackText; }

// The attack replaces Text as one undo step, so that Ctrl+Z gives the user's text back whole.
void MainWindow::tryAttack() {
    if (attackText_.empty()) return;
    auto buffer = textBox_.get_buffer();
    const std::string before = buffer->get_text();
    const std::string attack = attackText_;
    replaying_ = true;
    buffer->set_text(attack);
    replaying_ = false;
    textHistory_.recordReplacement(0, before, attack);
    buffer->place_cursor(buffer->begin());
    textBox_.scroll_to(buffer->get_insert());
}

void MainWindow::addLiteralItems(Gtk::Menu& menu) {
    auto* copy = Gtk::make_managed<Gtk::MenuItem>(tr("Copy as C++"));
    copy->signal_activate().connect([this] {
        Gtk::Clipboard::get()->set_text(app::expressionAsCppLiteral(expressionBox_.get_text()));
    });
    auto* paste = Gtk::make_managed<Gtk::MenuItem>(tr("Paste C++ literal"));
    paste->signal_activate().connect([this] {
        Gtk::Clipboard::get()->request_text([this](const Glib::ustring& text) { pasteLiteral(text); });
    });
    // The whole program for the mode: the boxes as they are, run as the window runs them.
    auto* program = Gtk::make_managed<Gtk::MenuItem>(tr("Copy as C++ program"));
    program->signal_activate().connect([this] {
        Gtk::Clipboard::get()->set_text(app::programForMode(expressionBox_.get_text(), textText(), modeSettings()));
    });
    menu.append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
    menu.append(*copy);
    menu.append(*program);
    menu.append(*paste);
    auto* attack = Gtk::make_managed<Gtk::MenuItem>(tr("Try the attack text"));
    attack->set_sensitive(!attackText_.empty());
    attack->signal_activate().connect([this] { tryAttack(); });
    menu.append(*attack);
    menu.show_all();
}

// The decoded expression replaces Expression as one undo step; a refused text
// leaves it as it is, and the status line says why.
void MainWindow::pasteLiteral(const Glib::ustring& clipboard) {
    const app::PastedExpression pasted = app::expressionFromCppLiteral(clipboard);
    if (!pasted.utf8) {
        showStatus(pasted.reason);
        windowMessage_ = true;
        return;
    }
    const std::string before = expressionBox_.get_text();
    replaying_ = true;
    expressionBox_.set_text(*pasted.utf8);
    replaying_ = false;
    expressionHistory_.recordReplacement(0, before, *pasted.utf8);
    expressionBox_.set_position(-1);
}

// What the Result box holds: the whole Result, unless the user has typed into it.
std::string MainWindow::resultInBox() const {
    return resultEdited_ ? std::string(resultBox_.get_buffer()->get_text()) : result_;
}

void MainWindow::copyResultSelection() {
    if (resultEdited_) return;  // the box's own copy: its text is the user's now
    Gtk::TextIter start;
    Gtk::TextIter end;
    if (!resultBox_.get_buffer()->get_selection_bounds(start, end)) return;
    const GroupSpan selected{static_cast<std::size_t>(start.get_offset()), static_cast<std::size_t>(end.get_offset())};
    Gtk::Clipboard::get()->set_text(app::resultText(shownResult_, result_, selected));
    g_signal_stop_emission_by_name(resultBox_.gobj(), "copy-clipboard");
}

void MainWindow::addResultItems(Gtk::Menu& menu) {
    auto* copy = Gtk::make_managed<Gtk::MenuItem>(tr("Copy Result"));
    copy->signal_activate().connect([this] { Gtk::Clipboard::get()->set_text(resultInBox()); });
    auto* libraries = Gtk::make_managed<Gtk::MenuItem>(tr("Show each library's answer"));
    libraries->signal_activate().connect([this] { showLibraryAnswers(*this, libraries_); });
    libraries->set_sensitive(!libraries_.empty());
    menu.append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
    menu.append(*copy);
    menu.append(*libraries);
    menu.show_all();
}

}  // namespace tarnwick::gtk
