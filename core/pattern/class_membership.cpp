#include "pattern/class_membership.h"

#include <algorithm>

#include "text/char_class.h"

namespace tarnwick::pattern {
namespace {

bool isWord(wchar_t c) { return c == L'_' || isInClass(c, CharClass::alnum); }

bool escapeHas(wchar_t letter, wchar_t c) {
    switch (letter) {
        case L'd': return isInClass(c, CharClass::digit);
        case L'D': return !isInClass(c, CharClass::digit);
        case L's': return isInClass(c, CharClass::space);
        case L'S': return !isInClass(c, CharClass::space);
        case L'w': return isWord(c);
        case L'W': return !isWord(c);
        default: return false;
    }
}

bool itemHas(const ClassItem& item, wchar_t c) {
    switch (item.kind) {
        case ClassItem::Kind::character:
        case ClassItem::Kind::equivalence: return c == item.first;
        case ClassItem::Kind::range: return item.first <= c && c <= item.last;
        case ClassItem::Kind::escape: return escapeHas(item.first, c);
        case ClassItem::Kind::named:
            if (const auto cls = classNamed(item.name)) return isInClass(c, *cls);
            return item.name == wordClassNameInPatterns && isWord(c);
    }
    return false;
}

}  // namespace

bool classHolds(const Node& node, wchar_t c) {
    const bool listed = std::any_of(node.items.begin(), node.items.end(), [c](const ClassItem& i) { return itemHas(i, c); });
    return listed != node.negated;
}

}  // namespace tarnwick::pattern
