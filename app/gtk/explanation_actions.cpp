// The View menu and the Explanation pane as the main window shows them: F2
// opens and closes the pane; the evaluator explains the expression only while
// it is open; the pane's part and Expression's caret follow each other.
#include <gtkmm/accelgroup.h>

#include "language/translation.h"
#include "main_window.h"

namespace tarnwick::gtk {

void MainWindow::buildViewMenu() {
    viewItem_.set_label(tr("_View"));
    viewItem_.set_use_underline(true);
    explainItem_.set_label(tr("_Explain the expression"));
    explainItem_.set_use_underline(true);
    const auto keys = Gtk::AccelGroup::create();
    add_accel_group(keys);
    explainItem_.add_accelerator("activate", keys, GDK_KEY_F2, Gdk::ModifierType(0), Gtk::ACCEL_VISIBLE);
    explainItem_.signal_toggled().connect([this] { showExplanationPane(explainItem_.get_active()); });
    viewMenu_.append(explainItem_);
    viewMenu_.show_all();
    viewItem_.set_submenu(viewMenu_);
    menuBar_.append(viewItem_);
    expressionBox_.property_cursor_position().signal_changed().connect([this] { followCaret(); });
}

void MainWindow::showExplanationPane(bool shown) {
    explanationPane_.widget().set_visible(shown);
    presenter_->explain(shown);
}

void MainWindow::showExplanation(const ExplainedNode& tree) {
    explanationPane_.show(tree);
    followCaret();
}

void MainWindow::selectExpressionPart(std::size_t start, std::size_t end) {
    choosingPart_ = true;
    expressionBox_.select_region(static_cast<int>(start), static_cast<int>(end));
    choosingPart_ = false;
}

void MainWindow::followCaret() {
    if (choosingPart_ || !explainItem_.get_active()) return;
    explanationPane_.selectAt(static_cast<std::size_t>(expressionBox_.get_position()));
}

}  // namespace tarnwick::gtk
