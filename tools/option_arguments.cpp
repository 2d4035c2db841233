/*
 * Registers the regular-expression options on the command line, turns the parsed values into
 * RegexOptions, and describes those options as JSON. addOptionArguments binds each flag to a field
 * of an OptionArguments, which must outlive parsing. After parsing, optionsOf reads those fields,
 * and optionsJson reports the options that result. The parser keeps --text-ends and --multiline
 * apart, and likewise --join-lines and --keep-lines.
 */
#include "option_arguments.h"

#include <iostream>

#include "language/translation.h"

namespace tarnwick::tools {

void addOptionArguments(CLI::App& app, OptionArguments& arguments) {
    // Every option below is placed under this one translated group heading in the help.
    const std::string group = tr("The options a program passes");
    app.add_flag("--icase", arguments.icase,
                 tr("std::regex_constants::icase: letters match either case (ASCII, full-width Latin, Greek, "
                    "Cyrillic, Roman numerals; kana have no case)"))
        ->group(group);
    app.add_flag("--nosubs", arguments.nosubs,
                 tr("std::regex_constants::nosubs: only the whole match is given; a back reference is then an error (3)"))
        ->group(group);
    app.add_flag("--collate", arguments.collate,
                 tr("std::regex_constants::collate: ranges compare through the locale's collation, which here is "
                    "the characters' order, so nothing changes"))
        ->group(group);
    app.add_flag("--optimize", arguments.optimize, tr("std::regex_constants::optimize: accepted, no effect"))->group(group);
    // The multiline option is kept so that --text-ends can exclude it below; keep at 267 serves
    // --join-lines the same way.
    auto* multiline = app.add_flag("--multiline", arguments.multiline,
                                   tr("std::regex_constants::multiline: ^ and $ also at every line break, CR or LF"))
                          ->group(group);
    app.add_flag("--text-ends", arguments.textEnds,
                 tr("^ and $ only at the text's ends, as the standard without multiline (GCC, Clang, the Microsoft "
                    "library since 2025); by default they also match at every line feed, as this engine and the "
                    "Microsoft library before 2025 do"))
        ->group(group)
        ->excludes(multiline);
    // The comma-separated list is stored as given; it is only checked when optionsOf parses it.
    app.add_option("--match-flags", arguments.matchFlags,
                   tr("The match flags of each call, comma-separated: not_bol, not_eol, not_bow, not_eow, any, "
                      "not_null, continuous, prev_avail (the character before the text is then one that is neither "
                      "a line break nor a word character)"))
        ->type_name("FLAGS")
        ->group(group);
    app.add_flag("--format-sed", arguments.formatSed,
                 tr("With --replace, std::regex_constants::format_sed: & the match, \\1 to \\9 a group"))
        ->group(group);
    app.add_flag("--format-no-copy", arguments.formatNoCopy,
                 tr("With --replace, std::regex_constants::format_no_copy: what no match covers is left out"))
        ->group(group);
    auto* keep = app.add_flag("--keep-lines", arguments.keepLines,
                              tr("Keep the text's line breaks (CR LF) for the whole-text match too; a search and a "
                                 "replacement keep them by default"))
                     ->group(group);
    app.add_flag("--join-lines", arguments.joinLines,
                 tr("Join the text's lines (remove every CR LF) for a search and a replacement too, as the "
                    "whole-text match does by default"))
        ->group(group)
        ->excludes(keep);
}

std::optional<RegexOptions> optionsOf(const OptionArguments& arguments, bool firstOnly) {
    RegexOptions options;
    options.syntax.icase = arguments.icase;
    options.syntax.nosubs = arguments.nosubs;
    options.syntax.collate = arguments.collate;
    options.syntax.optimize = arguments.optimize;
    // The line rule keeps RegexOptions' default unless one flag is set; were both set, textEnds
    // would win because it is assigned last.
    if (arguments.multiline) options.syntax.lines = LineRule::lineBreaks;
    if (arguments.textEnds) options.syntax.lines = LineRule::textEnds;
    std::string unknown;
    // On failure the message quotes whatever matchFlagsNamed left in unknown, and no options are
    // returned, which main turns into the usage exit status.
    const auto flags = matchFlagsNamed(arguments.matchFlags, unknown);
    if (!flags) {
        std::cerr << "tarnwick-check: " << trFormat("unknown match flag \"{1}\" (see --help)", {unknown}) << '\n';
        return std::nullopt;
    }
    options.match = *flags;
    options.format.sed = arguments.formatSed;
    options.format.noCopy = arguments.formatNoCopy;
    // firstOnly comes from --first-only, which main declares, not from this group.
    options.format.firstOnly = firstOnly;
    // Like the line rule: the default stays unless one flag is set, and joined wins if both were.
    if (arguments.keepLines) options.lines = TextLines::kept;
    if (arguments.joinLines) options.lines = TextLines::joined;
    return options;
}

// Every key is written even at its default, so a reader sees the full set; main adds this object
// only when the options differ from the defaults.
nlohmann::json optionsJson(const RegexOptions& options, bool searching) {
    const SyntaxOptions& syntax = options.syntax;
    nlohmann::json out;
    out["icase"] = syntax.icase;
    out["nosubs"] = syntax.nosubs;
    out["collate"] = syntax.collate;
    out["optimize"] = syntax.optimize;
    // multiline is true exactly when the rule is lineBreaks, so it repeats part of "lines" under
    // the flag's own name.
    out["multiline"] = syntax.lines == LineRule::lineBreaks;
    // Any rule other than lineFeeds or textEnds is reported as lineBreaks.
    out["lines"] = syntax.lines == LineRule::lineFeeds ? "lineFeeds" : syntax.lines == LineRule::textEnds ? "textEnds"
                                                                                                        : "lineBreaks";
    nlohmann::json flags = nlohmann::json::array();
    for (std::string_view name : matchFlagNames(options.match)) flags.push_back(std::string(name));
    out["matchFlags"] = std::move(flags);
    nlohmann::json format = nlohmann::json::array();
    if (options.format.sed) format.push_back("format_sed");
    if (options.format.noCopy) format.push_back("format_no_copy");
    if (options.format.firstOnly) format.push_back("format_first_only");
    out["formatFlags"] = std::move(format);
    // linesKept needs searching because a whole-text match joins lines by default and a search or
    // replace keeps them.
    out["linesKept"] = keepsLines(options.lines, searching);
    return out;
}

}  // namespace tarnwick::tools
