#pragma once
// "Show each library's answer": a small read-only window with each standard
// library's answer in full, beside the Result.

#include <string>

namespace Gtk {
class Window;
}

namespace tarnwick::gtk {

// Opens the view over `parent`; it closes itself.
void showLibraryAnswers(Gtk::Window& parent, const std::string& inFull);

}  // namespace tarnwick::gtk
