// The marks: the groups' colours in Text and Result, the fault and the
// growth warning in Expression, and a click on a Result line.
#include "main_window.h"

#include <algorithm>

#include "group_colours.h"

namespace tarnwick::gtk {

// Applies each kind of mark in turn. The fault and growth are stored before markExpression reads
// them. `shown_` is replaced last, so selectGroupAt maps clicks against the groups and Result
// lines that were just marked.
void MainWindow::showMarks(const app::BoxMarks& marks) {
    textMarks_.mark(marks.groups, marks.groupNumbers, marks.matchedPart);
    // The Result box gets the Result lines as its spans, with no matched part to stress.
    resultMarks_.mark({marks.resultLines.begin(), marks.resultLines.end()}, marks.groupNumbers, std::nullopt);
    fault_ = marks.fault;
    growth_ = marks.growth;
    markExpression();
    markFurthest(marks.furthest);
    markLookAlikes(marks.lookAlikes);
    shown_ = marks;
}

// The tag moves rather than accumulates. The previous place is unmarked first, then the new place
// is stored even when it is past the text, so scrollToFurthest can still go there.
void MainWindow::markFurthest(std::optional<std::size_t> at) {
    auto buffer = textBox_.get_buffer();
    const auto characters = static_cast<std::size_t>(buffer->get_char_count());
    // The old mark is removed only where its character still exists, since the text may have
    // shrunk since it was applied.
    if (furthest_ && *furthest_ < characters) {
        buffer->remove_tag(furthestTag_, buffer->get_iter_at_offset(static_cast<int>(*furthest_)),
                           buffer->get_iter_at_offset(static_cast<int>(*furthest_ + 1)));
    }
    furthest_ = at;
    if (!at || *at >= characters) return;  // at the text's end there is no character to mark
    // The tag's colours are set on every call, so a call after a theme change picks the dark or
    // light fault colour.
    const Gdk::RGBA colour = faultColour(hasDarkTheme(textBox_));
    furthestTag_->property_underline_rgba() = colour;
    furthestTag_->property_background_rgba() = colour;
    furthestTag_->property_foreground() = "#FFFFFF";
    buffer->apply_tag(furthestTag_, buffer->get_iter_at_offset(static_cast<int>(*at)),
                      buffer->get_iter_at_offset(static_cast<int>(*at + 1)));
}

// Every look-alike underline is cleared and the current places are marked again. The loop stops at
// the first place past the text's end, so no place after it in the vector is marked.
void MainWindow::markLookAlikes(const std::vector<std::size_t>& places) {
    auto buffer = textBox_.get_buffer();
    buffer->remove_tag(lookAlikeTag_, buffer->begin(), buffer->end());
    const auto characters = static_cast<std::size_t>(buffer->get_char_count());
    lookAlikeTag_->property_underline_rgba() = faultColour(hasDarkTheme(textBox_));
    for (const std::size_t at : places) {
        if (at >= characters) break;
        buffer->apply_tag(lookAlikeTag_, buffer->get_iter_at_offset(static_cast<int>(at)),
                          buffer->get_iter_at_offset(static_cast<int>(at + 1)));
    }
}

bool MainWindow::scrollToFurthest(GdkEventButton* event) {
    // Returning false for other buttons, or when there is no furthest place, lets GTK's other
    // handlers take the click.
    if (event->button != 1 || !furthest_) return false;
    auto buffer = textBox_.get_buffer();
    // The furthest place may be the text's end, so it is clamped to the character count; at the
    // end the cursor goes after the last character.
    const auto at = static_cast<int>(std::min<std::size_t>(*furthest_, static_cast<std::size_t>(buffer->get_char_count())));
    auto place = buffer->get_iter_at_offset(at);
    buffer->place_cursor(place);
    textBox_.scroll_to(place, 0.1);
    textBox_.grab_focus();
    return true;
}

// The character where the expression fails (after its end, the last one),
// and the repetitions whose cost explodes: a wavy line in the theme's
// warning colour, without the fault's background.
void MainWindow::markExpression() {
    Pango::AttrList attributes;
    const Glib::ustring expression = expressionBox_.get_text();
    const char* text = expression.c_str();
    // Pango attribute indices are byte offsets into the UTF-8 text, but the marks are in
    // characters. For example, in "é+" characters 1 to 2 become bytes 2 to 3.
    auto mark = [&](std::size_t from, std::size_t to, Pango::Attribute attribute) {
        attribute.set_start_index(static_cast<unsigned>(g_utf8_offset_to_pointer(text, static_cast<glong>(from)) - text));
        attribute.set_end_index(static_cast<unsigned>(g_utf8_offset_to_pointer(text, static_cast<glong>(to)) - text));
        attributes.insert(attribute);
    };
    // The growth span is marked only when it is non-empty and lies within the expression's
    // characters.
    if (growth_ && growth_->start < growth_->end && growth_->end <= expression.size()) {
        const Gdk::RGBA colour = warningColour(expressionBox_);
        // Pango takes the underline style and its colour as two attributes over the same range.
        mark(growth_->start, growth_->end, Pango::Attribute::create_attr_underline(Pango::UNDERLINE_ERROR));
        mark(growth_->start, growth_->end,
             Pango::Attribute::create_attr_underline_color(colour.get_red_u(), colour.get_green_u(), colour.get_blue_u()));
    }
    if (fault_ && !expression.empty()) {
        // A fault past the end marks the last character. For example, a fault at 5 in "ab+" marks
        // character 2.
        const std::size_t at = std::min(*fault_, expression.size() - 1);
        const Gdk::RGBA colour = faultColour(hasDarkTheme(expressionBox_));
        const auto red = colour.get_red_u();
        const auto green = colour.get_green_u();
        const auto blue = colour.get_blue_u();
        mark(at, at + 1, Pango::Attribute::create_attr_underline(Pango::UNDERLINE_ERROR));
        mark(at, at + 1, Pango::Attribute::create_attr_underline_color(red, green, blue));
        mark(at, at + 1, Pango::Attribute::create_attr_background(red, green, blue));
        // White text on the fault colour's background.
        mark(at, at + 1, Pango::Attribute::create_attr_foreground(0xFFFF, 0xFFFF, 0xFFFF));
    }
    // The list replaces the box's attributes entirely, so marks from an earlier call disappear
    // when they no longer apply.
    expressionBox_.set_attributes(attributes);
}

// Re-derives every colour from the current theme for the Text and Result marks and for the
// Expression.
void MainWindow::recolour() {
    const bool dark = hasDarkTheme(textBox_);
    textMarks_.recolour(dark);
    resultMarks_.recolour(dark);
    markExpression();
}

// A Result line's position is its group's number. The first line whose span holds the character is
// taken; the end is inclusive, so a click just after a line's last character still counts. The
// group's span in the Text is then selected.
void MainWindow::selectGroupAt(std::size_t resultCharacter) {
    const auto& lines = shown_.resultLines;
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const GroupSpan& span) {
        return span.start <= resultCharacter && resultCharacter <= span.end;
    });
    if (line == lines.end()) return;
    const auto group = static_cast<std::size_t>(line - lines.begin());
    if (group >= shown_.groups.size() || !shown_.groups[group]) return;  // it took no part
    const GroupSpan span = *shown_.groups[group];
    auto buffer = textBox_.get_buffer();
    if (span.end > static_cast<std::size_t>(buffer->get_char_count())) return;  // the text has changed since
    // The cursor at the start, so that the scroll brings the group's beginning into view.
    buffer->select_range(buffer->get_iter_at_offset(static_cast<int>(span.start)),
                         buffer->get_iter_at_offset(static_cast<int>(span.end)));
    textBox_.scroll_to(buffer->get_insert(), 0.1);
}

}  // namespace tarnwick::gtk
