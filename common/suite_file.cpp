/*
 * Reads a suite of regex test cases from JSON and writes one back. readSuite parses the bytes
 * twice. First, a SAX pass through CountingIterator lets PlaceRecorder note the byte offset where
 * each value and key starts, by its slash path, and catch a syntax error. Then a tree pass goes to
 * ShapeReader, which checks the shape and throws a Fault carrying such a path; that path is looked
 * up among the offsets and turned into a line and column by placeOf. writeSuite builds ordered
 * JSON, leaving out defaults and writing group and match numbers in numeric order.
 */
#include "suite_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "language/translation.h"

namespace tarnwick::common {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

constexpr const char* formatKey = "tarnwick-cases";
// readSuite accepts only this exact integer, and writeSuite always writes it.
constexpr int formatVersion = 1;

// A fault of the suite's shape, at the value `path` names.
struct Fault {
    // Written the way PlaceRecorder records it, as in "cases/2/expect". "#key" is appended to
    // point at a key rather than its value, and the path is empty for the top object.
    std::string path;
    std::string reason;
};

// The bytes as the parser reads them, each read counted: where a value's
// token ends, for the place of a fault in it.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    // The begin and end iterators share one counter, which thus holds how many bytes the parser
    // has moved past; PlaceRecorder reads it in its callbacks.
    CountingIterator(const char* at, std::size_t* read) : at_(at), read_(read) {}
    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        ++at_;
        ++*read_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    // Only positions are compared, so an iterator meets the end whatever the counters hold.
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }
    bool operator!=(const CountingIterator& other) const { return at_ != other.at_; }

private:
    const char* at_;
    std::size_t* read_;
};

// Records where each value and key starts, by its path ("cases/2/expect"),
// and the first syntax error. The parser calls back once a token is read (a
// number with one byte past it), so a value starts at the first byte after
// the last token that is no blank, comma or colon.
class PlaceRecorder : public nlohmann::json_sax<Json> {
public:
    // `read` is the counter that CountingIterator advances; it must outlive the parse.
    PlaceRecorder(std::string_view bytes, const std::size_t* read) : bytes_(bytes), read_(read) {}

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    // The object's own place is taken under its parent's path before its frame is pushed.
    bool start_object(std::size_t) override {
        value();
        frames_.push_back({false, 0, 0, {}});
        return true;
    }
    // The key goes into the frame before the path is built, so a key "expect" inside cases/2 is
    // placed as "cases/2/expect#key". The value that follows is placed under the same key by
    // value().
    bool key(string_t& key) override {
        frames_.back().key = key;
        const std::size_t at = start();
        if (frames_.size() <= deepestPlace) places[pathOf() + "#key"] = at;
        return true;
    }
    // A closing bracket is no value, but last_ moves past it so that the next start is not found
    // before it.
    bool end_object() override {
        frames_.pop_back();
        last_ = *read_;
        return true;
    }
    bool start_array(std::size_t) override {
        value();
        frames_.push_back({true, 0, 0, {}});
        return true;
    }
    bool end_array() override {
        frames_.pop_back();
        last_ = *read_;
        return true;
    }
    // Returning false ends the parse, so only the first error is kept.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        errorAt = position;
        error = e.what();
        return false;
    }

    // Keyed by path, with "#key" entries for keys; each offset counts bytes from the start.
    std::map<std::string, std::size_t> places;  // byte offsets
    std::optional<std::size_t> errorAt;
    std::string error;

private:
    struct Frame {
        bool array;
        // Set from count by value(), so the elements are numbered 0, 1, 2 in order.
        std::size_t current;  // the element being read
        std::size_t count;
        std::string key;
    };
    // Frames are kept outermost first; an object frame gives its current key and an array frame
    // its index. So [top object at key cases, array at 2, object at key expect] yields
    // "cases/2/expect".
    std::string pathOf() const {
        std::string path;
        for (const Frame& frame : frames_) {
            if (!path.empty()) path += '/';
            path += frame.array ? std::to_string(frame.current) : frame.key;
        }
        return path;
    }
    // Skips from the end of the previous token past blanks, commas and colons, then marks the
    // current count as the new end. For {"a": 1} the top object starts at byte 0, the key at 1,
    // and the number at 6, past the colon and the blank.
    std::size_t start() {
        std::size_t at = last_;
        while (at < bytes_.size() && std::string_view(" \t\r\n,:").find(bytes_[at]) != std::string_view::npos) ++at;
        last_ = *read_;
        return at;
    }
    // In an array, current takes count and count rises before the path is built, so the path names
    // this element.
    bool value() {
        if (!frames_.empty() && frames_.back().array) frames_.back().current = frames_.back().count++;
        const std::size_t at = start();
        if (frames_.size() <= deepestPlace) places[pathOf()] = at;
        return true;
    }
    // A suite's values lie 7 deep at most; deeper ones are no suite and get no
    // place of their own (a path per value would be quadratic in the depth).
    static constexpr std::size_t deepestPlace = 16;
    std::string_view bytes_;
    const std::size_t* read_;
    // The byte offset just past the last token read; a value's start is searched from here.
    std::size_t last_ = 0;
    std::vector<Frame> frames_;
};

// The line and column (from 1, in characters) of a byte of the text.
std::pair<std::size_t, std::size_t> placeOf(std::string_view bytes, std::size_t at) {
    // Columns count characters, not bytes: a UTF-8 continuation byte (10xxxxxx) adds nothing, so
    // é, two bytes, moves the column by one. An offset past the end stops at the end.
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at && i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// Reads the suite's shape; throws Fault where it is not one.
class ShapeReader {
public:
    // Keys are checked before the format key, so a stray key is reported even in a file without
    // "tarnwick-cases". A missing "mode" means match, and a missing "format" or "options" leaves
    // its default.
    CaseSuite read(const Json& top) {
        if (!top.is_object()) throw Fault{"", tr("the file must hold one object")};
        knownKeys(top, "", {formatKey, "expression", "mode", "format", "options", "cases"});
        if (!top.contains(formatKey)) throw Fault{"", tr("this is no suite of Tarnwick's cases: \"tarnwick-cases\" is missing")};
        if (!top[formatKey].is_number_integer() || top[formatKey].get<int>() != formatVersion) {
            throw Fault{formatKey, tr("a suite of another version")};
        }
        CaseSuite suite;
        suite.expression = stringAt(top, "", "expression", true);
        const std::string mode = top.contains("mode") ? stringAt(top, "", "mode", true) : "match";
        if (mode == "match") suite.mode = SuiteMode::match;
        else if (mode == "search") suite.mode = SuiteMode::search;
        else if (mode == "replace") suite.mode = SuiteMode::replace;
        else throw Fault{"mode", tr("\"mode\" must be \"match\", \"search\" or \"replace\"")};
        if (top.contains("format")) suite.format = stringAt(top, "", "format", true);
        if (top.contains("options")) suite.options = options(top["options"], "options");
        if (!top.contains("cases")) throw Fault{"", tr("\"cases\" is missing")};
        const Json& cases = top["cases"];
        if (!cases.is_array()) throw Fault{"cases", tr("\"cases\" must be a list")};
        // Case paths follow PlaceRecorder's array numbering, so a fault in the third case lands on
        // cases/2.
        for (std::size_t i = 0; i < cases.size(); ++i) suite.cases.push_back(testCase(cases[i], "cases/" + std::to_string(i)));
        return suite;
    }

private:
    // At the top the path is empty, so a fault there is named "mode", not "/mode".
    static std::string join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "/" + key; }

    // Json keeps keys in sorted order, so the first unknown key in that order is the one reported,
    // at its "#key" place.
    static void knownKeys(const Json& object, const std::string& path, std::initializer_list<const char*> keys) {
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) throw Fault{join(path, key) + "#key", trFormat("unknown key \"{1}\"", {key})};
        }
    }

    // A missing required key has no place of its own, so it is placed at the enclosing object; a
    // missing optional key reads as empty text. A value of the wrong type is placed at the value
    // itself.
    static std::string stringAt(const Json& object, const std::string& path, const char* key, bool required) {
        if (!object.contains(key)) {
            if (required) throw Fault{path, trFormat("\"{1}\" is missing", {key})};
            return {};
        }
        if (!object[key].is_string()) throw Fault{join(path, key), trFormat("\"{1}\" must be text", {key})};
        return object[key].get<std::string>();
    }

    // An absent key reads as false, and only true or false is accepted, not 0 or 1.
    static bool flagAt(const Json& object, const std::string& path, const char* key) {
        if (!object.contains(key)) return false;
        if (!object[key].is_boolean()) throw Fault{join(path, key), trFormat("\"{1}\" must be true or false", {key})};
        return object[key].get<bool>();
    }

    // A non-text element is placed at its own index, as in options/matchFlags/1.
    static std::vector<std::string> namesAt(const Json& object, const std::string& path, const char* key) {
        std::vector<std::string> names;
        if (!object.contains(key)) return names;
        const Json& list = object[key];
        if (!list.is_array()) throw Fault{join(path, key), trFormat("\"{1}\" must be a list of names", {key})};
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_string()) {
                throw Fault{join(path, key) + "/" + std::to_string(i), trFormat("\"{1}\" must be a list of names", {key})};
            }
            names.push_back(list[i].get<std::string>());
        }
        return names;
    }

    static RegexOptions options(const Json& object, const std::string& path) {
        if (!object.is_object()) throw Fault{path, tr("\"options\" must be an object")};
        knownKeys(object, path, {"icase", "nosubs", "collate", "optimize", "lines", "matchFlags", "formatFlags", "text"});
        RegexOptions options;
        options.syntax.icase = flagAt(object, path, "icase");
        options.syntax.nosubs = flagAt(object, path, "nosubs");
        options.syntax.collate = flagAt(object, path, "collate");
        options.syntax.optimize = flagAt(object, path, "optimize");
        if (object.contains("lines")) {
            const std::string lines = stringAt(object, path, "lines", true);
            // The file's "multiline" is the program's lineBreaks, and optionsJson writes it back
            // under the same name.
            if (lines == "lineFeeds") options.syntax.lines = LineRule::lineFeeds;
            else if (lines == "textEnds") options.syntax.lines = LineRule::textEnds;
            else if (lines == "multiline") options.syntax.lines = LineRule::lineBreaks;
            else throw Fault{path + "/lines", tr("\"lines\" must be \"lineFeeds\", \"textEnds\" or \"multiline\"")};
        }
        // Each name on its own, so that a fault points at the name as written.
        const std::vector<std::string> matchNames = namesAt(object, path, "matchFlags");
        // Names that pass alone are joined with commas, a trailing one included, and parsed once
        // together; where that yields no value, the default flags are kept.
        std::string flags;
        for (std::size_t i = 0; i < matchNames.size(); ++i) {
            std::string unknown;
            if (!matchFlagsNamed(matchNames[i], unknown)) {
                throw Fault{path + "/matchFlags/" + std::to_string(i), trFormat("unknown match flag \"{1}\"", {matchNames[i]})};
            }
            flags += matchNames[i] + ",";
        }
        std::string unknown;
        options.match = matchFlagsNamed(flags, unknown).value_or(MatchFlags{});
        const std::vector<std::string> formatNames = namesAt(object, path, "formatFlags");
        for (std::size_t i = 0; i < formatNames.size(); ++i) {
            const std::string& name = formatNames[i];
            // A repeated name only sets its flag again.
            if (name == "format_sed") options.format.sed = true;
            else if (name == "format_no_copy") options.format.noCopy = true;
            else if (name == "format_first_only") options.format.firstOnly = true;
            else throw Fault{path + "/formatFlags/" + std::to_string(i), trFormat("unknown format flag \"{1}\"", {name})};
        }
        // "mode" is accepted and leaves the text rule at its default.
        if (object.contains("text")) {
            const std::string text = stringAt(object, path, "text", true);
            if (text == "joined") options.lines = TextLines::joined;
            else if (text == "kept") options.lines = TextLines::kept;
            else if (text != "mode") throw Fault{path + "/text", tr("\"text\" must be \"mode\", \"joined\" or \"kept\"")};
        }
        return options;
    }

    static std::size_t numberOf(const std::string& key, const std::string& path) {
        // A cap of nine digits keeps the value below 10^9, so the sum below cannot overflow. "0"
        // is accepted, while "007" and an empty key are not.
        std::size_t value = 0;
        // No leading zero: "01" and "1" would name one group twice.
        if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) {
            throw Fault{path + "#key", trFormat("\"{1}\" is no number", {key})};
        }
        for (char c : key) {
            if (c < '0' || c > '9') throw Fault{path + "#key", trFormat("\"{1}\" is no number", {key})};
            value = value * 10 + static_cast<std::size_t>(c - '0');
        }
        return value;
    }

    // {"0": "text", "1": null}: each group's text, or null where it took no part.
    static std::vector<GroupExpectation> groups(const Json& object, const std::string& path) {
        // Json yields keys in text order, "10" before "2", hence the numeric sort after reading.
        // Two keys cannot name one group, because numberOf rejects leading zeros.
        if (!object.is_object()) throw Fault{path, tr("groups must be an object of numbers: {\"1\": \"text\"}")};
        std::vector<GroupExpectation> groups;
        for (const auto& [key, value] : object.items()) {
            const std::string at = path + "/" + key;
            const std::size_t group = numberOf(key, at);
            if (!value.is_null() && !value.is_string()) throw Fault{at, tr("a group is text, or null where it took no part")};
            GroupExpectation& expectation = groups.emplace_back();
            expectation.group = group;
            if (!value.is_null()) expectation.text = value.get<std::string>();
        }
        std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.group < b.group; });
        return groups;
    }

    // "matches" and "count" stay unset when absent, so nothing is expected of them; librariesAgree
    // is false when absent.
    static CaseExpectation expectation(const Json& object, const std::string& path) {
        if (!object.is_object()) throw Fault{path, tr("\"expect\" must be an object")};
        knownKeys(object, path, {"matches", "groups", "count", "listed", "replaced", "librariesAgree"});
        CaseExpectation expect;
        if (object.contains("matches")) expect.matches = flagAt(object, path, "matches");
        if (object.contains("groups")) expect.groups = groups(object["groups"], path + "/groups");
        if (object.contains("count")) {
            // nlohmann reads non-negative integers as unsigned, so negative and fractional counts
            // are rejected here.
            if (!object["count"].is_number_unsigned()) throw Fault{path + "/count", tr("\"count\" must be a whole number")};
            expect.count = object["count"].get<std::size_t>();
        }
        if (object.contains("listed")) {
            const Json& listed = object["listed"];
            if (!listed.is_object()) throw Fault{path + "/listed", tr("\"listed\" must be an object of match numbers")};
            for (const auto& [key, value] : listed.items()) {
                const std::string at = path + "/listed/" + key;
                expect.listed.push_back({numberOf(key, at), groups(value, at)});
            }
            // Sorted by number for the same reason as the groups.
            std::sort(expect.listed.begin(), expect.listed.end(), [](const auto& a, const auto& b) { return a.match < b.match; });
        }
        if (object.contains("replaced")) expect.replaced = stringAt(object, path, "replaced", true);
        expect.librariesAgree = flagAt(object, path, "librariesAgree");
        return expect;
    }

    // "name" and "text" are required; a case without "expect" keeps the default expectation.
    static TestCase testCase(const Json& object, const std::string& path) {
        if (!object.is_object()) throw Fault{path, tr("a case must be an object")};
        knownKeys(object, path, {"name", "text", "expect"});
        TestCase c;
        c.name = stringAt(object, path, "name", true);
        c.text = stringAt(object, path, "text", true);
        if (object.contains("expect")) c.expect = expectation(object["expect"], path + "/expect");
        return c;
    }
};

// Taken by value so that the caller's order is untouched. Ordered keeps insertion order, so group
// 2 comes before 10, and a group with no text is written as null.
Ordered groupsJson(std::vector<GroupExpectation> groups) {
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.group < b.group; });
    Ordered out = Ordered::object();
    for (const GroupExpectation& g : groups) {
        out[std::to_string(g.group)] = g.text ? Ordered(*g.text) : Ordered(nullptr);
    }
    return out;
}

// Only what is set is written, under the names the reader accepts.
Ordered optionsJson(const RegexOptions& options) {
    Ordered out = Ordered::object();
    const SyntaxOptions& syntax = options.syntax;
    if (syntax.icase) out["icase"] = true;
    if (syntax.nosubs) out["nosubs"] = true;
    if (syntax.collate) out["collate"] = true;
    if (syntax.optimize) out["optimize"] = true;
    if (syntax.lines == LineRule::textEnds) out["lines"] = "textEnds";
    if (syntax.lines == LineRule::lineBreaks) out["lines"] = "multiline";
    if (!(options.match == MatchFlags{})) {
        Ordered flags = Ordered::array();
        for (std::string_view name : matchFlagNames(options.match)) flags.push_back(std::string(name));
        out["matchFlags"] = std::move(flags);
    }
    if (!(options.format == FormatFlags{})) {
        Ordered flags = Ordered::array();
        if (options.format.sed) flags.push_back("format_sed");
        if (options.format.noCopy) flags.push_back("format_no_copy");
        if (options.format.firstOnly) flags.push_back("format_first_only");
        out["formatFlags"] = std::move(flags);
    }
    // The text rule is written only when it is joined or kept; when absent, the reader treats it
    // as "mode".
    if (options.lines == TextLines::joined) out["text"] = "joined";
    if (options.lines == TextLines::kept) out["text"] = "kept";
    return out;
}

}  // namespace

// Two passes. The SAX pass records places and stops at a syntax error, whose place and reason are
// then all that is returned. Only a file that passes is built into a tree and checked for shape.
SuiteRead readSuite(std::string_view bytes) {
    SuiteRead result;
    std::size_t read = 0;
    PlaceRecorder places(bytes, &read);
    Json::sax_parse(CountingIterator(bytes.data(), &read), CountingIterator(bytes.data() + bytes.size(), &read), &places);
    if (places.errorAt) {
        // The position counts bytes read with the faulty one included, so one less is that byte's
        // offset; 0 stays 0.
        std::tie(result.line, result.column) = placeOf(bytes, *places.errorAt == 0 ? 0 : *places.errorAt - 1);
        // nlohmann's words after its own place: "syntax error while parsing value - invalid literal; last read: 'x'".
        std::string detail = places.error;
        // Everything up to the first ": " is dropped; a message without one is kept whole.
        if (const auto colon = detail.find(": "); colon != std::string::npos) detail = detail.substr(colon + 2);
        result.reason = trFormat("not valid JSON: {1}", {detail});
        return result;
    }
    try {
        const Json top = Json::parse(bytes);
        result.suite = ShapeReader().read(top);
    } catch (const Fault& fault) {
        // Where the path has no recorded place, line and column stay unset and only the reason is
        // given.
        const auto place = places.places.find(fault.path);
        if (place != places.places.end()) std::tie(result.line, result.column) = placeOf(bytes, place->second);
        result.reason = fault.reason;
    }
    return result;
}

// Ordered keeps insertion order, so the keys come out as written here: the format key, expression
// and mode, then the rest.
std::string writeSuite(const CaseSuite& suite) {
    Ordered out = Ordered::object();
    out[formatKey] = formatVersion;
    out["expression"] = suite.expression;
    out["mode"] = suite.mode == SuiteMode::match ? "match" : suite.mode == SuiteMode::search ? "search" : "replace";
    // "format" is written for replace even when empty, and for the other modes only when set.
    if (suite.mode == SuiteMode::replace || !suite.format.empty()) out["format"] = suite.format;
    // Options are written only when they differ from the defaults.
    if (!(suite.options == RegexOptions{})) out["options"] = optionsJson(suite.options);
    Ordered cases = Ordered::array();
    for (const TestCase& c : suite.cases) {
        Ordered one = Ordered::object();
        one["name"] = c.name;
        one["text"] = c.text;
        Ordered expect = Ordered::object();
        const CaseExpectation& e = c.expect;
        if (e.matches) expect["matches"] = *e.matches;
        if (!e.groups.empty()) expect["groups"] = groupsJson(e.groups);
        if (e.count) expect["count"] = *e.count;
        if (!e.listed.empty()) {
            // A sorted copy leaves the suite untouched; match numbers become decimal keys.
            std::vector<ListedExpectation> sorted = e.listed;
            std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.match < b.match; });
            Ordered listed = Ordered::object();
            for (const ListedExpectation& l : sorted) listed[std::to_string(l.match)] = groupsJson(l.groups);
            expect["listed"] = std::move(listed);
        }
        if (e.replaced) expect["replaced"] = *e.replaced;
        if (e.librariesAgree) expect["librariesAgree"] = true;
        // "expect" is written for every case, as {} when nothing is expected.
        one["expect"] = std::move(expect);
        cases.push_back(std::move(one));
    }
    out["cases"] = std::move(cases);
    // Every text here is UTF-8 already; a stray byte becomes U+FFFD rather than a lost save.
    return out.dump(2, ' ', false, Ordered::error_handler_t::replace) + "\n";
}

}  // namespace tarnwick::common
