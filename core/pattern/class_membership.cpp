/*
 * Decides whether a character-class node of the pattern's tree holds a character. classHolds asks
 * each of the node's items through itemHas. itemHas dispatches on the item's kind to the shared
 * class tests, to case folding or to the escape letters. A negated node turns the answer around.
 */
#include "pattern/class_membership.h"

#include <algorithm>

#include "text/case_fold.h"
#include "text/char_class.h"

namespace tarnwick::pattern {
namespace {

// This word test goes through isInClass for alnum, unlike the fixed [0-9A-Za-z_] of isAsciiWord
// that \b uses.
bool isWord(wchar_t c) { return c == L'_' || isInClass(c, CharClass::alnum); }

bool escapeHas(wchar_t letter, wchar_t c) {
    switch (letter) {
        case L'd': return isInClass(c, CharClass::digit);
        case L'D': return !isInClass(c, CharClass::digit);
        case L's': return isInClass(c, CharClass::space);
        case L'S': return !isInClass(c, CharClass::space);
        case L'w': return isWord(c);
        case L'W': return !isWord(c);
        // An escape item with any other letter holds no character at all.
        default: return false;
    }
}

bool itemHas(const ClassItem& item, wchar_t c, bool icase) {
    switch (item.kind) {
        case ClassItem::Kind::character:
        case ClassItem::Kind::equivalence: return c == item.first || (icase && foldCase(c) == foldCase(item.first));
        case ClassItem::Kind::range: {
            const auto in = [&](wchar_t x) { return item.first <= x && x <= item.last; };
            // Under icase a range holds c when c itself, its folded form or its upper-case form
            // lies between first and last.
            return in(c) || (icase && (in(foldCase(c)) || in(upperCase(c))));
        }
        case ClassItem::Kind::escape: return escapeHas(item.first, c);
        case ClassItem::Kind::named:
            if (const auto cls = classNamed(item.name)) {
                // Under icase, [[:lower:]] and [[:upper:]] each hold the characters of both
                // classes.
                if (icase && (*cls == CharClass::lower || *cls == CharClass::upper)) {
                    return isInClass(c, CharClass::lower) || isInClass(c, CharClass::upper);
                }
                return isInClass(c, *cls);
            }
            // A name that classNamed does not know holds a character only when it is the pattern
            // word-class name, and then only a word character.
            return item.name == wordClassNameInPatterns && isWord(c);
    }
    return false;
}

}  // namespace

bool classHolds(const Node& node, wchar_t c, bool icase) {
    const bool listed =
        std::any_of(node.items.begin(), node.items.end(), [&](const ClassItem& i) { return itemHas(i, c, icase); });
    return listed != node.negated;
}

}  // namespace tarnwick::pattern
