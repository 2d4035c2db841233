/*
 * Builds a non-modal dialog holding the given text in a read-only, monospace, wrapped view, shows
 * it and returns at once; the dialog is made with new and deletes itself after its first response.
 */
#include "library_answers_view.h"

#include <glibmm/main.h>
#include <gtkmm/dialog.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include "language/translation.h"

namespace tarnwick::gtk {

void showLibraryAnswers(Gtk::Window& parent, const std::string& inFull) {
    // The `false` leaves it non-modal, so the main window stays usable; it is on the heap because
    // it outlives this call.
    auto* view = new Gtk::Dialog(tr("Each library's answer"), parent, false);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    auto* text = Gtk::make_managed<Gtk::TextView>();
    text->get_buffer()->set_text(inFull);
    text->set_editable(false);
    text->set_monospace(true);
    text->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    scroller->add(*text);
    scroller->set_size_request(520, 280);
    view->get_content_area()->pack_start(*scroller, true, true);
    view->add_button(tr("Close"), Gtk::RESPONSE_CLOSE);
    // Any response, the window's own close among them, hides the dialog and then deletes it.
    view->signal_response().connect([view](int) {
        view->hide();
        // Not from inside its own signal: the view is still on the stack below us.
        Glib::signal_idle().connect_once([view] { delete view; });
    });
    view->show_all();
}

}  // namespace tarnwick::gtk
