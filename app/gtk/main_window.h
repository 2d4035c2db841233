#pragma once
// The main window: Expression, Text and Result boxes under a one-item menu bar,
// with a status line. Every change of Expression or Text is evaluated off the
// input thread: the keys are drawn at once, the Result follows.

#include <glibmm/dispatcher.h>
#include <gtkmm/box.h>
#include <gtkmm/checkmenuitem.h>
#include <gtkmm/entry.h>
#include <gtkmm/expander.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubar.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cases_controller.h"
#include "cases_pane.h"
#include "edit_history.h"
#include "explanation_pane.h"
#include "boxes_presenter.h"
#include "group_marks.h"
#include "options_menu.h"
#include "window_boxes.h"

namespace tarnwick::gtk {

class MainWindow : public Gtk::Window, public app::WindowBoxes, private app::WindowLoop, private app::CasesWindowSide {
public:
    MainWindow();
    ~MainWindow() override;

    void showResult(const std::string& result, const app::ShownResult& shown) override;
    void showStatus(const std::string& status) override;
    void showMarks(const app::BoxMarks& marks) override;
    void showBusy(bool busy) override;
    // The status line (cut at two lines) and, whole, its tooltip and the details under it.
    void sayInStatus(const std::string& sentence, const std::string& inFull);
    void showLibraries(const std::string& inFull) override;
    void showCases(const app::CasesShown& cases) override;
    void showExplanation(const ExplainedNode& tree) override;

private:
    void layOut();
    // The Cases menu and list (cases_actions.cpp).
    void buildCasesMenu();
    // The View menu: the Explanation pane, opened and closed with F2 (explanation_actions.cpp).
    void buildViewMenu();
    void showExplanationPane(bool shown);
    // The part of the expression chosen in the pane, selected in Expression; the caret's part chosen in the pane.
    void selectExpressionPart(std::size_t start, std::size_t end);
    void followCaret();
    std::optional<std::string> chooseSuiteToOpen() override;
    std::optional<std::string> chooseWhereToSave(const std::string& current) override;
    Unsaved askAboutUnsaved(const std::string& title) override;
    void takeSettings(const std::string& expression, const app::ModeSettings& mode) override;
    void putText(const std::string& text) override;
    void sayAboutCases(const std::string& message) override;
    void showCasesList(bool open, const std::string& title, const std::vector<TestCase>& cases) override;
    void showCasesTitle(const std::string& title) override;
    std::string currentExpression() override { return expressionText(); }
    std::string currentText() override { return textText(); }
    app::ModeSettings currentMode() override { return modeSettings(); }
    void connectSignals();
    void recordEdits();
    // The road's calls on GTK's loop (window_loop.h).
    void scheduleSubmission() override;
    void wake() override;
    void startTimer(int milliseconds) override;
    void stopTimer() override;
    void disarm() override;
    std::string expressionText() override;
    std::string textText() override;
    app::ModeSettings modeSettings() override;
    // Match, Search or Replace: the Format box shows in Replace only.
    void setMode(app::Mode mode);
    void optionsChanged();
    bool onWindowKey(GdkEventKey* event);
    bool onExpressionKey(GdkEventKey* event);
    bool onTextKey(GdkEventKey* event);
    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; true when the key was one of them.
    bool undoKey(GdkEventKey* event, app::EditHistory& history, void (MainWindow::*apply)(const std::vector<app::TextEdit>&));
    template <class Box>
    bool undoKeyIn(Box& box, bool converting, GdkEventKey* event, app::EditHistory& history,
                   void (MainWindow::*apply)(const std::vector<app::TextEdit>&));
    void applyToExpression(const std::vector<app::TextEdit>& edits);
    void applyToText(const std::vector<app::TextEdit>& edits);
    void offerAttack(const std::string& attackText) override;
    // The fault's character, and the repetitions whose cost explodes, in Expression.
    void markExpression();
    // No match: the character of Text where every attempt failed, marked as a fault; a click
    // on the status line brings it into view.
    void markFurthest(std::optional<std::size_t> at);
    void markLookAlikes(const std::vector<std::size_t>& places);
    bool scrollToFurthest(GdkEventButton* event);
    void tryAttack();
    void recolour();
    // Expression's context menu: "Copy as C++" and "Paste C++ literal".
    void addLiteralItems(Gtk::Menu& menu);
    void pasteLiteral(const Glib::ustring& clipboard);
    // Result's copy and context menu give the whole Result, long lines and all.
    void copyResultSelection();
    void addResultItems(Gtk::Menu& menu);
    std::string resultInBox() const;
    // Selects in Text the group whose Result line holds this character of the Result.
    void selectGroupAt(std::size_t resultCharacter);

    Gtk::Box column_{Gtk::ORIENTATION_VERTICAL};
    Gtk::MenuBar menuBar_;
    Gtk::MenuItem versionItem_{"Version"};
    Gtk::MenuItem casesItem_;
    Gtk::Menu casesMenu_;
    std::vector<std::unique_ptr<Gtk::MenuItem>> casesItems_;
    CasesPane casesPane_{[this](std::size_t index) { cases_->choose(index); }};
    Gtk::MenuItem viewItem_;
    Gtk::Menu viewMenu_;
    Gtk::CheckMenuItem explainItem_;
    ExplanationPane explanationPane_{[this](std::size_t start, std::size_t end) { selectExpressionPart(start, end); }};
    bool choosingPart_ = false;  // the pane is selecting a part in Expression: the caret follows it, not the other way
    Gtk::Box boxes_{Gtk::ORIENTATION_VERTICAL};
    Gtk::Box expressionRow_{Gtk::ORIENTATION_HORIZONTAL};  // Expression's label and the mode switch
    Gtk::Label expressionLabel_{"Expression"};
    Gtk::Box modeSwitch_{Gtk::ORIENTATION_HORIZONTAL};
    Gtk::RadioButton::Group modeGroup_;
    Gtk::RadioButton matchMode_;
    Gtk::RadioButton searchMode_;
    Gtk::RadioButton replaceMode_;
    app::Mode mode_ = app::Mode::match;
    OptionsMenu options_{[this] { optionsChanged(); }};
    Gtk::Entry expressionBox_;
    Gtk::Label formatLabel_;
    Gtk::Entry formatBox_;
    Gtk::Label textLabel_{"Text"};
    Gtk::ScrolledWindow textScroller_;
    Gtk::TextView textBox_;
    Gtk::Label resultLabel_{"Result"};
    Gtk::ScrolledWindow resultScroller_;
    Gtk::TextView resultBox_;
    Gtk::Box statusRow_{Gtk::ORIENTATION_HORIZONTAL};
    Gtk::Spinner spinner_;
    Gtk::EventBox statusClicks_;  // a label takes no clicks of its own
    Gtk::Label statusLine_;
    // Under the status line: the whole sentence and each library's answer, wrapped, never cut.
    Gtk::Expander details_;
    Gtk::Label detailsText_;
    GroupMarks textMarks_{textBox_.get_buffer()};
    GroupMarks resultMarks_{resultBox_.get_buffer()};
    std::optional<std::size_t> fault_;
    std::optional<GroupSpan> growth_;
    std::string attackText_;
    std::string status_;     // the evaluation's status sentence
    std::string libraries_;  // each library's answer in full, for the tooltip and its view
    bool windowMessage_ = false;  // the status line says what the window did (a refused paste), not an evaluation
    app::BoxMarks shown_;  // where the groups and their Result lines are
    app::EditHistory expressionHistory_;
    app::EditHistory textHistory_;
    bool replaying_ = false;  // undo or redo at work: not an edit to record
    bool expressionConverting_ = false;  // an input method's conversion is on screen there
    bool textConverting_ = false;
    sigc::connection submission_;  // the idle call that submits the changes
    sigc::connection timer_;       // says "Evaluating…" when an evaluation takes long
    sigc::connection arrival_;     // the dispatcher's call that shows the outcomes
    sigc::connection pasteScroll_;  // brings the caret into view once a paste is laid out
    std::string result_;               // the whole Result the box shows
    app::ShownResult shownResult_;
    bool showingResult_ = false;       // the window is writing the Result box, not the user
    bool resultEdited_ = false;        // the user typed into the Result box since
    Glib::RefPtr<Gtk::TextTag> markerTag_;
    Glib::RefPtr<Gtk::TextTag> furthestTag_;
    Glib::RefPtr<Gtk::TextTag> lookAlikeTag_;  // every look-alike of the kind named, underlined
    std::optional<std::size_t> furthest_;
    Glib::Dispatcher outcomesArrived_;
    std::unique_ptr<app::BoxesPresenter> presenter_;  // its evaluator's worker wakes the dispatcher
    std::unique_ptr<app::CasesController> cases_;     // last: it asks the presenter
};

}  // namespace tarnwick::gtk
