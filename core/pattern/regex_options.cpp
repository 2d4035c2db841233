/*
 * Turns a program's regex options into words and back: match flags to and from the names the
 * standard spells without "match_", and the options that differ from the window's defaults into a
 * list for display. One visitor template pairs each MatchFlags member with its name, so that
 * listing and parsing share one order and one spelling. Its visitor gets each flag as a reference.
 */
#include "pattern/regex_options.h"

#include <utility>

#include "language/translation.h"

namespace tarnwick {
namespace {

// Each flag with its name, in the standard's order.
template <class Visit>
void eachMatchFlag(MatchFlags& flags, Visit&& visit) {
    visit("not_bol", flags.notBol);
    visit("not_eol", flags.notEol);
    visit("not_bow", flags.notBow);
    visit("not_eow", flags.notEow);
    visit("any", flags.any);
    visit("not_null", flags.notNull);
    visit("continuous", flags.continuous);
    visit("prev_avail", flags.prevAvail);
}

}  // namespace

std::vector<std::string_view> matchFlagNames(const MatchFlags& flags) {
    std::vector<std::string_view> names;
    // eachMatchFlag takes its flags by non-const reference, so the const input is copied before
    // visiting.
    MatchFlags copy = flags;
    eachMatchFlag(copy, [&](std::string_view name, bool set) {
        if (set) names.push_back(name);
    });
    return names;
}

std::optional<MatchFlags> matchFlagsNamed(std::string_view list, std::string& unknown) {
    MatchFlags flags;
    // Splits at commas: "match_not_bol,,default" sets only notBol, since the empty entry and
    // "default" are skipped.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (name.starts_with("match_")) name.remove_prefix(6);
        if (name.empty() || name == "default") continue;
        bool known = false;
        eachMatchFlag(flags, [&](std::string_view flag, bool& set) {
            // Naming a flag twice just sets it again.
            if (flag == name) set = known = true;
        });
        if (!known) {
            // Stops at the first unknown name, so no later name is checked.
            unknown = std::string(name);
            return std::nullopt;
        }
    }
    return flags;
}

std::vector<std::string> optionWords(const RegexOptions& options, bool searching) {
    std::vector<std::string> words;
    const SyntaxOptions& syntax = options.syntax;
    if (syntax.icase) words.emplace_back("icase");
    if (syntax.nosubs) words.emplace_back("nosubs");
    if (syntax.collate) words.emplace_back("collate");
    if (syntax.optimize) words.emplace_back("optimize");
    if (syntax.lines == LineRule::lineBreaks) words.emplace_back("multiline");
    if (syntax.lines == LineRule::textEnds) words.emplace_back(tr("^ $ at the text's ends only"));
    for (std::string_view flag : matchFlagNames(options.match)) words.emplace_back(flag);
    if (options.format.sed) words.emplace_back("format_sed");
    if (options.format.noCopy) words.emplace_back("format_no_copy");
    if (options.format.firstOnly) words.emplace_back("format_first_only");
    // A word only where the mode differs from this call's default: with kept while searching,
    // keepsLines gives true, equal to searching, so no word; with joined while searching, it gives
    // "lines joined".
    if (options.lines != TextLines::modeDefault && keepsLines(options.lines, searching) != searching) {
        words.emplace_back(keepsLines(options.lines, searching) ? tr("lines kept") : tr("lines joined"));
    }
    return words;
}

}  // namespace tarnwick
