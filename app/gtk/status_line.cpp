// The status line under the boxes, and its spinner.
#include "main_window.h"

namespace tarnwick::gtk {

void MainWindow::showStatus(const std::string& status) {
    // The window's own message stays until the boxes change: a late outcome
    // of the evaluation on screen (its growth warning) must not hide it.
    if (windowMessage_) return;
    status_ = status;
    libraries_.clear();  // until this evaluation's libraries answer
    sayInStatus(status, status);
}

void MainWindow::sayInStatus(const std::string& sentence, const std::string& inFull) {
    statusLine_.set_text(sentence);
    statusLine_.set_tooltip_text(inFull);
    detailsText_.set_text(inFull);
}

void MainWindow::showLibraries(const std::string& inFull) {
    if (windowMessage_) return;
    libraries_ = inFull;
    sayInStatus(status_, inFull.empty() ? status_ : status_ + "\n\n" + inFull);
}

void MainWindow::showBusy(bool busy) {
    if (busy) {
        spinner_.show();
        spinner_.start();
    } else {
        spinner_.stop();
        spinner_.hide();
    }
}

}  // namespace tarnwick::gtk
