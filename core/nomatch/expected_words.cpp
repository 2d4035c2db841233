/*
 * Gathers, in words, what an expression could read at a place. ExpectedWords drops empty words and
 * duplicates and keeps at most four, then flags that more exist. take hands the words over with a
 * null-text marker for that flag and resets the collector for reuse. joinExpected translates them
 * and chains them with "or", turning the marker into "…".
 */
#include "nomatch/expected_words.h"

#include <algorithm>

#include "language/translation.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

// Beyond this many the rest is "…".
constexpr std::size_t shownWords = 4;

// Letters other than these six give null, which add then discards, so such an escape contributes
// no word.
const char* escapeWords(wchar_t letter) {
    switch (letter) {
        case L'd': return catalogued("a digit");
        case L'D': return catalogued("a character other than a digit");
        case L's': return catalogued("a space");
        case L'S': return catalogued("a character other than a space");
        case L'w': return catalogued("a word character");
        case L'W': return catalogued("a character other than a word character");
        default: return nullptr;
    }
}

// A null `english` is the marker take appends when words were dropped.
std::string said(const ExpectedWord& word) {
    if (word.english == nullptr) return "…";
    return word.argument.empty() ? tr(word.english) : trFormat(word.english, {word.argument});
}

// The class's items as the expression writes them, between the guillemets.
std::string itemsAsWritten(const pattern::Node& node) {
    std::string items;
    for (const pattern::ClassItem& item : node.items) {
        switch (item.kind) {
            case pattern::ClassItem::Kind::character:
            // An equivalence class is shown by its stored character alone.
            case pattern::ClassItem::Kind::equivalence: items += shownCharacter(item.first); break;
            case pattern::ClassItem::Kind::range:
                items.append(shownCharacter(item.first)).append("-").append(shownCharacter(item.last));
                break;
            // The escape letter is narrowed to a char, so `\d` shows as "\d".
            case pattern::ClassItem::Kind::escape: items.append("\\").push_back(static_cast<char>(item.first)); break;
            case pattern::ClassItem::Kind::named: {
                std::string name;
                // Each character of the class name is narrowed one by one.
                for (wchar_t c : item.name) name += static_cast<char>(c);
                items.append("[:").append(name).append(":]");
                break;
            }
        }
    }
    return items;
}

}  // namespace

std::string shownCharacter(wchar_t c) {
    switch (c) {
        case L'\t': return "\\t";
        case L'\n': return "\\n";
        case L'\r': return "\\r";
        // Other characters pass through a code page 932 narrow string to reach UTF-8.
        default: return codePage932ToUtf8(toNarrowString(WideText(1, c)));
    }
}

void ExpectedWords::add(ExpectedWord word) {
    // Null words are dropped before any counting, and duplicates by equality of text and argument.
    if (word.english == nullptr || std::find(words_.begin(), words_.end(), word) != words_.end()) return;
    // A fifth distinct word is dropped and only sets `more_`. Five distinct classes therefore give
    // four words followed by the "…" marker.
    if (words_.size() == shownWords) {
        more_ = true;
        return;
    }
    words_.push_back(std::move(word));
}

void ExpectedWords::addCharacter(wchar_t c) { add({catalogued("«{1}»"), shownCharacter(c)}); }

void ExpectedWords::addClass(const pattern::Node& node) {
    if (node.items.size() == 1 && node.items[0].kind == pattern::ClassItem::Kind::escape) {
        const wchar_t letter = node.items[0].first;
        // [^\d] reads what \D reads.
        add({escapeWords(node.negated ? static_cast<wchar_t>(letter ^ 0x20) : letter), {}});
        return;
    }
    const std::string items = itemsAsWritten(node);
    // A class with no items reads anything when negated, but nothing when plain.
    if (node.negated) {
        add(items.empty() ? ExpectedWord{catalogued("any character"), {}}
                          : ExpectedWord{catalogued("a character other than «{1}»"), items});
    } else {
        add(items.empty() ? ExpectedWord{catalogued("no character at all"), {}}
                          : ExpectedWord{catalogued("one of «{1}»"), items});
    }
}

void ExpectedWords::addAny() { add({catalogued("any character but a line break"), {}}); }

void ExpectedWords::addEnd() { add({catalogued("the end of the text"), {}}); }

std::vector<ExpectedWord> ExpectedWords::take() {
    // The vector is cleared after the move so the collector starts empty, whatever the moved-from
    // state.
    std::vector<ExpectedWord> words = std::move(words_);
    if (more_) words.push_back({});
    words_.clear();
    more_ = false;
    return words;
}

std::string joinExpected(const std::vector<ExpectedWord>& words) {
    if (words.empty()) return tr("nothing more");
    std::string joined = said(words.front());
    for (std::size_t i = 1; i < words.size(); ++i) {
        // Each further word wraps the sentence so far: "A", then "A or B", then "(A or B) or C"
        // through trFormat. The marker only appends " …".
        joined = words[i].english == nullptr ? joined.append(" …") : trFormat("{1} or {2}", {joined, said(words[i])});
    }
    return joined;
}

}  // namespace tarnwick
