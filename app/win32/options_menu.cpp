/*
 * Builds an Options popup, with a nested Match flags popup, on the dialog's system menu and keeps
 * the chosen options in options_. Each item's WM_SYSCOMMAND id is 0x0400 plus 0x10 times its Item
 * position. choose decodes an id and flips a boolean or sets one of two three-way choices.
 * showChecks then redraws every check from options_, so the menu mirrors the stored state. choose
 * returns false for ids outside the range, so the dialog can treat them as commands that are not
 * options.
 */
#include "options_menu.h"

#include <string>

#include "language/translation.h"
#include "text/code_page.h"

namespace tarnwick::win32 {
namespace {

// WM_SYSCOMMAND ids: below 0xF000 with the low four bits clear, above the modes' (mode_switch.cpp).
constexpr UINT optionsBase = 0x0400;
// A step of 0x10 keeps the low four bits clear, as WM_SYSCOMMAND ids require.
constexpr UINT step = 0x10;

// The eight match flags must stay contiguous from notBol to prevAvail. itemCount, 21, bounds the
// ids, so the last id is 0x0540.
enum Item : UINT {
    icase, nosubs, collate, optimize, lineFeeds, textEnds, lineBreaks,
    notBol, notEol, notBow, notEow, any, notNull, continuous, prevAvail,
    formatSed, formatNoCopy, formatFirstOnly, linesAsMode, linesJoined, linesKept, itemCount
};

// For example, idOf(notBol) = 0x0400 + 0x10 × 7 = 0x0470.
constexpr UINT idOf(Item item) { return optionsBase + step * item; }

std::wstring wide(const std::string& utf8) { return codepage::decodeUtf8(utf8.data(), utf8.size()); }

// Maps a flag item to its MatchFlags member; every value outside the seven named cases yields
// prevAvail.
bool MatchFlags::*flagOf(UINT item) {
    switch (item) {
        case notBol: return &MatchFlags::notBol;
        case notEol: return &MatchFlags::notEol;
        case notBow: return &MatchFlags::notBow;
        case notEow: return &MatchFlags::notEow;
        case any: return &MatchFlags::any;
        case notNull: return &MatchFlags::notNull;
        case continuous: return &MatchFlags::continuous;
        default: return &MatchFlags::prevAvail;
    }
}

}  // namespace

OptionsMenu::OptionsMenu(HWND dialog) : menu_(CreatePopupMenu()), flagsMenu_(CreatePopupMenu()) {
    const auto item = [](HMENU menu, Item id, const std::string& label) {
        AppendMenuW(menu, MF_STRING, idOf(id), wide(label).c_str());
    };
    item(menu_, icase, "icase");
    item(menu_, nosubs, "nosubs");
    item(menu_, collate, "collate");
    item(menu_, optimize, "optimize");
    AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    // Only the line-rule and lines labels are translated; the standard's option names are shown as
    // they are written.
    item(menu_, lineFeeds, tr("^ $ at every line feed (this engine; Microsoft before 2025)"));
    item(menu_, textEnds, tr("^ $ at the text's ends only (the standard: GCC, Clang, Microsoft since 2025)"));
    item(menu_, lineBreaks, "multiline");
    AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    const char* flags[] = {"match_not_bol", "match_not_eol", "match_not_bow", "match_not_eow",
                           "match_any", "match_not_null", "match_continuous", "match_prev_avail"};
    // The labels' order matches notBol to prevAvail, so flags[i] labels item notBol + i.
    for (UINT i = 0; i < 8; ++i) item(flagsMenu_, static_cast<Item>(notBol + i), flags[i]);
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(flagsMenu_), wide(tr("Match flags")).c_str());
    item(menu_, formatSed, "format_sed");
    item(menu_, formatNoCopy, "format_no_copy");
    item(menu_, formatFirstOnly, "format_first_only");
    AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    item(menu_, linesAsMode, tr("Lines as the mode has them (joined in Match, kept in Search and Replace)"));
    item(menu_, linesJoined, tr("Lines joined"));
    item(menu_, linesKept, tr("Lines kept"));
    HMENU system = GetSystemMenu(dialog, FALSE);
    // The Options popup goes after whatever the system menu holds already; in the dialog,
    // ModeSwitch is built first, so Options follows the mode items.
    AppendMenuW(system, MF_POPUP, reinterpret_cast<UINT_PTR>(menu_), wide(tr("Options")).c_str());
    // Shows the checks of the initial options_ at once.
    showChecks();
}

bool OptionsMenu::choose(WPARAM command) {
    const auto id = static_cast<UINT>(command & 0xFFF0);
    // For example, 0x0475 masks to 0x0470, giving chosen = 7, notBol. 0x0550 and above are
    // rejected.
    if (id < optionsBase || id >= idOf(itemCount)) return false;
    const UINT chosen = (id - optionsBase) / step;
    SyntaxOptions& syntax = options_.syntax;
    switch (chosen) {
        case icase: syntax.icase = !syntax.icase; break;
        case nosubs: syntax.nosubs = !syntax.nosubs; break;
        case collate: syntax.collate = !syntax.collate; break;
        case optimize: syntax.optimize = !syntax.optimize; break;
        // The three line rules and the three lines choices are set, not toggled, because each
        // group holds exactly one value.
        case lineFeeds: syntax.lines = LineRule::lineFeeds; break;
        case textEnds: syntax.lines = LineRule::textEnds; break;
        case lineBreaks: syntax.lines = LineRule::lineBreaks; break;
        case formatSed: options_.format.sed = !options_.format.sed; break;
        case formatNoCopy: options_.format.noCopy = !options_.format.noCopy; break;
        case formatFirstOnly: options_.format.firstOnly = !options_.format.firstOnly; break;
        case linesAsMode: options_.lines = TextLines::modeDefault; break;
        case linesJoined: options_.lines = TextLines::joined; break;
        case linesKept: options_.lines = TextLines::kept; break;
        default: {
            // Only the eight flag items reach this branch, since every other item in range has its
            // own case.
            bool& flag = options_.match.*flagOf(chosen);
            flag = !flag;
        }
    }
    // Redrawing from options_ keeps the radio groups and the submenu in step after any change.
    showChecks();
    return true;
}

void OptionsMenu::showChecks() {
    const auto checked = [&](Item item, bool on) {
        // Flag items live in flagsMenu_, so the check is sent to the popup that holds the item.
        CheckMenuItem(item >= notBol && item <= prevAvail ? flagsMenu_ : menu_, idOf(item),
                      MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    };
    const SyntaxOptions& syntax = options_.syntax;
    checked(icase, syntax.icase);
    checked(nosubs, syntax.nosubs);
    checked(collate, syntax.collate);
    checked(optimize, syntax.optimize);
    // The three line-rule ids are contiguous in menu_, so one radio range covers them. A rule that
    // is neither of the first two checks lineBreaks.
    CheckMenuRadioItem(menu_, idOf(lineFeeds), idOf(lineBreaks),
                       idOf(syntax.lines == LineRule::lineFeeds  ? lineFeeds
                            : syntax.lines == LineRule::textEnds ? textEnds
                                                                 : lineBreaks),
                       MF_BYCOMMAND);
    for (UINT i = notBol; i <= prevAvail; ++i) checked(static_cast<Item>(i), options_.match.*flagOf(i));
    checked(formatSed, options_.format.sed);
    checked(formatNoCopy, options_.format.noCopy);
    checked(formatFirstOnly, options_.format.firstOnly);
    // The second radio group is linesAsMode to linesKept; any value other than modeDefault or
    // joined checks linesKept.
    CheckMenuRadioItem(menu_, idOf(linesAsMode), idOf(linesKept),
                       idOf(options_.lines == TextLines::modeDefault ? linesAsMode
                            : options_.lines == TextLines::joined    ? linesJoined
                                                                     : linesKept),
                       MF_BYCOMMAND);
}

}  // namespace tarnwick::win32
