// The keys the input boxes treat as a dialog's boxes do, and undo: every edit
// recorded, Ctrl+Z and its kin shared with the input method.
#include "main_window.h"

#include <gdk/gdkkeysyms.h>

#include <cstring>
#include <optional>

namespace tarnwick::gtk {

// Every insertion and erasure of the two input boxes, for undo.
void MainWindow::recordEdits() {
    expressionBox_.signal_insert_text().connect(
        [this](const Glib::ustring& text, int* position) {
            if (!replaying_) expressionHistory_.recordInsertion(static_cast<std::size_t>(*position), text);
        },
        false);
    expressionBox_.signal_delete_text().connect(
        [this](int start, int end) {
            if (replaying_) return;
            if (end < 0) end = expressionBox_.get_text_length();
            expressionHistory_.recordErasure(static_cast<std::size_t>(start), expressionBox_.get_chars(start, end));
        },
        false);
    // Typing resumed after the focus was elsewhere is a step of its own.
    expressionBox_.signal_focus_out_event().connect([this](GdkEventFocus*) {
        expressionHistory_.closeStep();
        return false;
    });
    textBox_.signal_focus_out_event().connect([this](GdkEventFocus*) {
        textHistory_.closeStep();
        return false;
    });
    auto buffer = textBox_.get_buffer();
    buffer->signal_insert().connect(
        [this](const Gtk::TextBuffer::iterator& at, const Glib::ustring& text, int) {
            if (!replaying_) textHistory_.recordInsertion(static_cast<std::size_t>(at.get_offset()), text);
        },
        false);
    buffer->signal_erase().connect(
        [this](const Gtk::TextBuffer::iterator& start, const Gtk::TextBuffer::iterator& end) {
            if (!replaying_) {
                textHistory_.recordErasure(static_cast<std::size_t>(start.get_offset()),
                                           textBox_.get_buffer()->get_text(start, end));
            }
        },
        false);
}

bool MainWindow::onWindowKey(GdkEventKey* event) {
    // Alt+1, Alt+2, Alt+3: Match, Search, Replace, wherever the focus is.
    if ((event->state & GDK_MOD1_MASK) != 0 && (event->state & GDK_CONTROL_MASK) == 0) {
        switch (event->keyval) {
            case GDK_KEY_1: setMode(app::Mode::match); return true;
            case GDK_KEY_2: setMode(app::Mode::search); return true;
            case GDK_KEY_3: setMode(app::Mode::replace); return true;
            default: break;
        }
    }
    if (event->keyval != GDK_KEY_Escape) return false;
    close();
    return true;
}

bool MainWindow::undoKey(GdkEventKey* event, app::EditHistory& history,
                         void (MainWindow::*apply)(const std::vector<app::TextEdit>&)) {
    if ((event->state & GDK_CONTROL_MASK) == 0) return false;
    const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
    std::optional<std::vector<app::TextEdit>> edits;
    if ((event->keyval == GDK_KEY_z || event->keyval == GDK_KEY_Z) && !shift) {
        edits = history.undo();
    } else if (event->keyval == GDK_KEY_Z || event->keyval == GDK_KEY_z || event->keyval == GDK_KEY_y ||
               event->keyval == GDK_KEY_Y) {
        edits = history.redo();
    } else {
        return false;
    }
    if (edits) (this->*apply)(*edits);
    return true;
}

namespace {

bool isUndoOrRedoKey(const GdkEventKey* event) {
    if ((event->state & GDK_CONTROL_MASK) == 0) return false;
    switch (event->keyval) {
        case GDK_KEY_z: case GDK_KEY_Z: case GDK_KEY_y: case GDK_KEY_Y: return true;
        default: return false;
    }
}

// Whether the boxes have GTK's own input method (Ctrl+Shift+U and compose
// sequences) rather than a real one (IBus, Fcitx): it commits a sequence on a
// key it does not know. The boxes take the default, which a probe shows;
// asked once, since a probe of IBus opens a context on its bus.
bool ownInputMethod() {
    static const bool own = [] {
        GtkIMContext* probe = gtk_im_multicontext_new();
        gtk_im_context_reset(probe);  // it picks its input method at its first use
        const char* id = gtk_im_multicontext_get_context_id(GTK_IM_MULTICONTEXT(probe));
        const bool simple = id == nullptr || std::strcmp(id, "gtk-im-context-simple") == 0;
        g_object_unref(probe);
        return simple;
    }();
    return own;
}

}  // namespace

// Ctrl+Z and the like belong to the input method first. With a conversion on
// screen they are its own, whatever it answers, and never the window's undo:
// a real one steps the conversion back or cancels it as it does in any box
// (reset instead, IBus keeps showing what the engine dropped, and commits it
// on focus-out); GTK's own has its sequence cancelled, since it would commit
// it. Either way the committed text and its history stay. Without a
// conversion the input method may still take them before the window's undo.
template <class Box>
bool MainWindow::undoKeyIn(Box& box, bool converting, GdkEventKey* event, app::EditHistory& history,
                           void (MainWindow::*apply)(const std::vector<app::TextEdit>&)) {
    if (converting) {
        if (ownInputMethod()) {
            box.reset_im_context();
        } else {
            box.im_context_filter_keypress(event);
        }
        return true;
    }
    if (box.im_context_filter_keypress(event)) return true;
    return undoKey(event, history, apply);
}

bool MainWindow::onExpressionKey(GdkEventKey* event) {
    if (!isUndoOrRedoKey(event)) return false;
    return undoKeyIn(expressionBox_, expressionConverting_, event, expressionHistory_, &MainWindow::applyToExpression);
}

// Enter does nothing in the Text box; Ctrl+Enter starts a new line, Ctrl+Tab
// types a tab. An input method sees the keys first: Enter may confirm a conversion.
bool MainWindow::onTextKey(GdkEventKey* event) {
    if (isUndoOrRedoKey(event)) {
        return undoKeyIn(textBox_, textConverting_, event, textHistory_, &MainWindow::applyToText);
    }
    const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
    const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab;
    if (!enter && !tab) return false;
    if (textBox_.im_context_filter_keypress(event)) return true;
    const bool control = (event->state & GDK_CONTROL_MASK) != 0;
    if (tab && !control) return false;  // the focus moves on
    if (control) {
        auto buffer = textBox_.get_buffer();
        buffer->erase_selection(true, true);
        buffer->insert_interactive_at_cursor(enter ? "\n" : "\t");
        textBox_.scroll_to(buffer->get_insert());
    }
    return true;
}

void MainWindow::applyToExpression(const std::vector<app::TextEdit>& edits) {
    replaying_ = true;
    for (const app::TextEdit& edit : edits) {
        const auto at = static_cast<int>(edit.position);
        expressionBox_.delete_text(at, at + static_cast<int>(app::characterCount(edit.erased)));
        int position = at;
        expressionBox_.insert_text(edit.inserted, static_cast<int>(edit.inserted.size()), position);
        expressionBox_.set_position(position);
    }
    replaying_ = false;
}

void MainWindow::applyToText(const std::vector<app::TextEdit>& edits) {
    replaying_ = true;
    auto buffer = textBox_.get_buffer();
    for (const app::TextEdit& edit : edits) {
        const auto at = static_cast<int>(edit.position);
        auto end = buffer->erase(buffer->get_iter_at_offset(at),
                                 buffer->get_iter_at_offset(at + static_cast<int>(app::characterCount(edit.erased))));
        end = buffer->insert(end, edit.inserted);
        buffer->place_cursor(end);
    }
    textBox_.scroll_to(buffer->get_insert());
    replaying_ = false;
}

}  // namespace tarnwick::gtk
