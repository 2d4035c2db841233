#include "main_window.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/icontheme.h>

#include "language/translation.h"
#include "version_box.h"

namespace tarnwick::gtk {

namespace {

constexpr const char* iconName = "io.github.tarnwick.Tarnwick";

}  // namespace

MainWindow::MainWindow()
    : matchMode_(modeGroup_, tr("Match")), searchMode_(modeGroup_, tr("Search")), replaceMode_(modeGroup_, tr("Replace")),
      formatLabel_(tr("Format")) {
    set_title("Tarnwick");
    // The theme's icon where the program is installed, the built-in one where it is not.
    if (Gtk::IconTheme::get_default()->has_icon(iconName)) {
        set_icon_name(iconName);
    } else {
        set_icon(Gdk::Pixbuf::create_from_resource("/org/tarnwick/tarnwick-32.png"));
    }
    layOut();
    furthestTag_ = textBox_.get_buffer()->create_tag();
    furthestTag_->property_underline() = Pango::UNDERLINE_ERROR;
    lookAlikeTag_ = textBox_.get_buffer()->create_tag();
    lookAlikeTag_->property_underline() = Pango::UNDERLINE_ERROR;
    markerTag_ = resultBox_.get_buffer()->create_tag();
    markerTag_->property_style() = Pango::STYLE_ITALIC;
    markerTag_->property_foreground() = "#808080";  // legible on light and dark themes alike
    recolour();
    presenter_ = std::make_unique<app::BoxesPresenter>(static_cast<app::WindowLoop&>(*this),
                                                       static_cast<app::WindowBoxes&>(*this), app::BoxLines::lineFeeds);
    cases_ = std::make_unique<app::CasesController>(static_cast<app::CasesWindowSide&>(*this), *presenter_);
    connectSignals();
    show_all_children();
    cases_->restoreSession();
    expressionBox_.grab_focus();
}

void MainWindow::connectSignals() {
    // The menu's one command acts on a single click, as a command item of a
    // menu bar does; a menu bar would otherwise only select it.
    versionItem_.signal_button_press_event().connect(
        [](GdkEventButton* event) {
            if (event->button != 1) return false;
            showVersionInfo();
            return true;
        },
        false);
    versionItem_.signal_activate().connect([] { showVersionInfo(); });
    expressionBox_.signal_changed().connect([this] {
        windowMessage_ = false;
        presenter_->expressionChanged();
    });
    textBox_.get_buffer()->signal_changed().connect([this] {
        windowMessage_ = false;
        cases_->textChanged();
        if (!cases_->showsCase()) casesPane_.forgetChoice();
        presenter_->textChanged();
    });
    // Whichever way the window closes (Escape, the title bar, the desktop's end), the next start finds it as it was.
    signal_hide().connect([this] { cases_->keepSession(); });
    for (auto [button, mode] : {std::pair{&matchMode_, app::Mode::match}, std::pair{&searchMode_, app::Mode::search},
                                std::pair{&replaceMode_, app::Mode::replace}}) {
        button->signal_toggled().connect([this, button = button, mode = mode] {
            if (button->get_active()) setMode(mode);
        });
    }
    formatBox_.signal_changed().connect([this] {
        if (mode_ == app::Mode::replace) presenter_->modeChanged();
    });
    arrival_ = outcomesArrived_.connect([this] { presenter_->deliver(); });
    recordEdits();
    // Whether a conversion of the input method is on screen in a box.
    auto tracksConversion = +[](GtkWidget*, gchar* preedit, gpointer converting) {
        *static_cast<bool*>(converting) = preedit != nullptr && *preedit != '\0';
    };
    g_signal_connect(expressionBox_.gobj(), "preedit-changed", G_CALLBACK(tracksConversion), &expressionConverting_);
    g_signal_connect(textBox_.gobj(), "preedit-changed", G_CALLBACK(tracksConversion), &textConverting_);
    expressionBox_.signal_populate_popup().connect([this](Gtk::Menu* menu) { addLiteralItems(*menu); });
    resultBox_.signal_populate_popup().connect([this](Gtk::Menu* menu) { addResultItems(*menu); });
    // Before the class's own handler (the signal runs last), which copies only the shown text.
    g_signal_connect(resultBox_.gobj(), "copy-clipboard",
                     G_CALLBACK(+[](GtkTextView*, gpointer window) { static_cast<MainWindow*>(window)->copyResultSelection(); }),
                     this);
    resultBox_.get_buffer()->signal_changed().connect([this] {
        if (!showingResult_) resultEdited_ = true;
    });
    // A click on a Result line selects that group's text.
    resultBox_.signal_button_release_event().connect(
        [this](GdkEventButton* event) {
            if (event->button != 1 || resultBox_.get_buffer()->get_has_selection()) return false;
            int x = 0;
            int y = 0;
            resultBox_.window_to_buffer_coords(Gtk::TEXT_WINDOW_TEXT, static_cast<int>(event->x),
                                               static_cast<int>(event->y), x, y);
            Gtk::TextIter at;
            resultBox_.get_iter_at_location(at, x, y);
            selectGroupAt(static_cast<std::size_t>(at.get_offset()));
            return false;
        },
        true);
    textBox_.signal_style_updated().connect([this] { recolour(); });
    // A paste leaves the caret at its end; a long one would leave it out of
    // sight, since the box scrolls before the pasted lines are laid out. So
    // scroll once more when the layout has caught up (below its priority).
    textBox_.get_buffer()->signal_paste_done().connect([this](const Glib::RefPtr<Gtk::Clipboard>&) {
        pasteScroll_.disconnect();
        pasteScroll_ = Glib::signal_idle().connect(
            [this] {
                textBox_.scroll_to(textBox_.get_buffer()->get_insert());
                return false;
            },
            Glib::PRIORITY_LOW);
    });
    // After the widgets and their input methods: an Escape that cancels a
    // conversion there must not end the program.
    signal_key_press_event().connect(sigc::mem_fun(*this, &MainWindow::onWindowKey), true);
    expressionBox_.signal_key_press_event().connect(sigc::mem_fun(*this, &MainWindow::onExpressionKey), false);
    textBox_.signal_key_press_event().connect(sigc::mem_fun(*this, &MainWindow::onTextKey), false);
}

void MainWindow::showResult(const std::string& result, const app::ShownResult& shown) {
    result_ = result;
    shownResult_ = shown;
    auto buffer = resultBox_.get_buffer();
    showingResult_ = true;
    buffer->set_text(shown.text);
    for (const app::ShownResult::Piece& piece : shown.pieces) {
        if (!piece.marker) continue;
        buffer->apply_tag(markerTag_, buffer->get_iter_at_offset(static_cast<int>(piece.shown.start)),
                          buffer->get_iter_at_offset(static_cast<int>(piece.shown.end)));
    }
    showingResult_ = false;
    resultEdited_ = false;
}

MainWindow::~MainWindow() {
    pasteScroll_.disconnect();
    cases_.reset();
    presenter_.reset();
}

// Below the redraw's priority: the key is on screen before its text is read.
void MainWindow::scheduleSubmission() {
    submission_ = Glib::signal_idle().connect([this] {
        presenter_->submit();
        return false;
    });
}

void MainWindow::wake() { outcomesArrived_.emit(); }

void MainWindow::startTimer(int milliseconds) {
    timer_.disconnect();
    timer_ = Glib::signal_timeout().connect([this] {
        presenter_->timerFired();
        return false;
    }, static_cast<unsigned>(milliseconds));
}

void MainWindow::stopTimer() { timer_.disconnect(); }

void MainWindow::disarm() {
    submission_.disconnect();
    timer_.disconnect();
    arrival_.disconnect();
}

std::string MainWindow::expressionText() { return expressionBox_.get_text(); }

std::string MainWindow::textText() { return textBox_.get_buffer()->get_text(); }

app::ModeSettings MainWindow::modeSettings() { return {mode_, formatBox_.get_text(), options_.options()}; }

void MainWindow::optionsChanged() {
    windowMessage_ = false;
    if (presenter_) presenter_->modeChanged();
}

void MainWindow::setMode(app::Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    // The buttons follow a mode chosen by its key; setting the one already active does nothing.
    (mode == app::Mode::match ? matchMode_ : mode == app::Mode::search ? searchMode_ : replaceMode_).set_active(true);
    formatLabel_.set_visible(mode == app::Mode::replace);
    formatBox_.set_visible(mode == app::Mode::replace);
    windowMessage_ = false;
    presenter_->modeChanged();
}

}  // namespace tarnwick::gtk
