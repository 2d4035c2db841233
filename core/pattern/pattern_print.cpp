// Writes the rewritten tree as the canonical pattern the engine reads, in one
// way only: every escape spelled out, classes renamed to the Unicode-aware ones
// of EngineTraits. The engine numbers its groups by their opening parentheses,
// so the printer numbers them as it writes them; a node the tree names twice
// (the passes after a repetition's minimum) is written twice, and its groups
// get a second slot. Nested, such copies double at every level, so the output
// has a length limit, checked as it grows.

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>

#include "pattern/pattern_error.h"

#include "text/char_class.h"
#include "pattern/pattern_stages.h"

namespace tarnwick::pattern {
namespace {

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool isAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Letters and digits as they are, everything else as \uXXXX.
void writeLiteral(WideText& out, wchar_t c) {
    const std::uint32_t code = static_cast<std::uint32_t>(c);  // a wchar_t may be 16 or 32 bits wide
    if (isDigit(c) || isAsciiLetter(c) || code > 0xFFFF) {     // no syntax character lies above U+FFFF
        out += c;
        return;
    }
    wchar_t buffer[8];
    std::swprintf(buffer, 8, L"\\u%04X", static_cast<unsigned>(c));
    out += buffer;
}

// A repetition as the engine writes it.
void writeQuantifier(WideText& out, std::uint64_t min, std::uint64_t max, bool lazy) {
    if (min == 1 && max == 1) return;
    if (min == 0 && max == unbounded) out += L'*';
    else if (min == 1 && max == unbounded) out += L'+';
    else if (min == 0 && max == 1) out += L'?';
    else {
        out += L'{';
        out += std::to_wstring(min);
        if (max != min) {
            out += L',';
            if (max != unbounded) out += std::to_wstring(max);
        }
        out += L'}';
    }
    if (lazy) out += L'?';
}

void writeClassName(WideText& out, std::wstring_view name) {
    out += L"[:";
    out += name;
    out += L":]";
}

// An element of a bracket expression, as the engine reads it inside brackets.
void writeClassItem(WideText& out, const ClassItem& item) {
    switch (item.kind) {
        case ClassItem::Kind::character:
        case ClassItem::Kind::equivalence: writeLiteral(out, item.first); return;
        case ClassItem::Kind::range:
            writeLiteral(out, item.first);
            out += L'-';
            writeLiteral(out, item.last);
            return;
        case ClassItem::Kind::named:
            // The word class only the checker's name reaches; the engine knows the others as they are.
            writeClassName(out, item.name == wordClassNameInPatterns ? wordClassName : item.name);
            return;
        case ClassItem::Kind::escape:
            if (item.first == L'w') writeClassName(out, wordClassName);
            else if (item.first == L'W') writeClassName(out, nonWordClassName);
            else out += {L'\\', item.first};
            return;
    }
}

class Printer {
public:
    // `firstGroup`: the engine's groups before the pattern's own.
    // `beforeTextEnd`: the form for a text followed by textEnd (CheckedPattern::nonEmptyCanonical).
    Printer(const EnginePattern& rewritten, std::size_t longest, const std::atomic<bool>* cancel,
            bool beforeTextEnd = false)
        : tree_(rewritten.tree), longest_(longest), cancel_(cancel), beforeTextEnd_(beforeTextEnd),
          participation_(rewritten.groups.size()), markerGroups_(rewritten.markers) {
        for (std::size_t group = 0; group < rewritten.groups.size(); ++group) {
            participation_[group] = rewritten.groups[group].participation;
        }
        checked_.groups.resize(rewritten.groups.size());
        checked_.groups[0].engine.push_back(0);
    }

    CheckedPattern run(const EnginePattern& rewritten) {
        write(tree_.root);
        checkGrowth();  // the last node written, after its own check
        for (std::size_t group = 0; group < rewritten.groups.size(); ++group) {
            GroupSlots& slots = checked_.groups[group];
            slots.inNegativeLookahead = rewritten.groups[group].inNegativeLookahead;
            for (std::size_t marker : rewritten.groups[group].markers) slots.markers.push_back(markerGroups_[marker].back());
        }
        checked_.canonical = std::move(out_);
        return std::move(checked_);
    }

    bool wroteLookahead() const { return wroteLookahead_; }

private:
    // Called once per node written: the output grows by a bounded amount
    // between two calls, except for a literal, which checks on its own.
    void checkGrowth() {
        if (out_.size() > longest_) {
            throw RegexError(PatternError::space, RegexError::noPosition,
                             "too complex to check: the engine's form of this expression would be more than " +
                                 std::to_string(checkedLengthFactor) + " times as long");
        }
        if (cancel_ != nullptr && ++nodesWritten_ % 1024 == 0 && cancel_->load(std::memory_order_relaxed)) {
            throw MatchCancelled();
        }
    }

    void write(NodeId id) {
        checkGrowth();
        const Node& node = tree_[id];
        switch (node.kind) {
            case NodeKind::alternation:
                for (std::size_t i = 0; i < node.children.size(); ++i) {
                    if (i > 0) out_ += L'|';
                    write(node.children[i]);
                }
                return;
            case NodeKind::concatenation:
                for (NodeId child : node.children) write(child);
                return;
            case NodeKind::repetition:
                write(node.children.front());
                writeQuantifier(out_, node.min, node.max, node.lazy);
                return;
            case NodeKind::group:
                if (node.number == 0) {
                    out_ += L"(?:";
                } else {
                    out_ += L'(';
                    checked_.groups[node.number].engine.push_back(++engineGroups_);  // copies made by rewriting come later
                }
                write(node.children.front());
                out_ += L')';
                return;
            case NodeKind::lookahead:
                openLookahead(node.negated);
                write(node.children.front());
                closeLookahead();
                return;
            // The group's slot written last: in a body written twice, each copy's own.
            case NodeKind::backReference: writeReference(checked_.groups[node.number].engine.back()); return;
            case NodeKind::markerReference: writeReference(markerGroups_[node.number].back()); return;
            case NodeKind::participationReference: writeParticipationReference(node); return;
            case NodeKind::marker:
                out_ += L"()";
                markerGroups_[node.number].push_back(++engineGroups_);
                return;
            case NodeKind::characterClass:
                guardTextEnd();
                writeClass(node);
                if (beforeTextEnd_) out_ += L')';
                return;
            case NodeKind::literal:
                for (wchar_t c : node.text) {
                    // No text holds textEnd: where one follows the text, the
                    // character a pattern names (\uFFFF) reads nothing, as in any text.
                    if (beforeTextEnd_ && c == textEnd) writeNothing();
                    else writeLiteral(out_, c);
                }
                checkGrowth();
                return;
            case NodeKind::anyCharacter:
                // The engine's '.' also refuses U+2028 and U+2029, which code page 932 cannot hold.
                guardTextEnd();
                out_ += L'.';
                if (beforeTextEnd_) out_ += L')';
                return;
            case NodeKind::assertion:
                if (beforeTextEnd_ && node.character == L'$') {
                    out_ += L"(?:$|(?=";
                    writeLiteral(out_, textEnd);
                    out_ += L"))";
                    return;
                }
                if (node.character == L'b' || node.character == L'B') out_ += L'\\';
                out_ += node.character;
                return;
        }
    }

    // A class or '.' never takes the textEnd after the text; the caller
    // closes the group, which a quantifier after it repeats whole.
    void guardTextEnd() {
        if (!beforeTextEnd_) return;
        out_ += L"(?:(?!";
        writeLiteral(out_, textEnd);
        out_ += L')';
    }

    void writeReference(std::size_t engineGroup) {
        out_ += L'\\';
        out_ += std::to_wstring(engineGroup);
    }

    // The last copy of the group written so far whose marker is set gives the
    // value; where none is set, the empty string, or no match for
    // tookPartOnly: (?:\Mn\Gn|(?!\Mn)(?:…(?:\M1\G1|(?!\M1))…)). The last
    // copy, as in the Result (guarded_match's groupSpan), so that both name
    // the same value.
    void writeParticipationReference(const Node& node) {
        const std::vector<std::size_t>& slots = checked_.groups[node.number].engine;
        const std::vector<std::size_t>& markers = markerGroups_[*participation_[node.number]];
        const std::size_t copies = std::min(slots.size(), markers.size());
        std::size_t open = 0;
        for (std::size_t copy = copies; copy-- > 0;) {
            const bool last = copy == 0 && node.tookPartOnly;
            if (!last) {
                out_ += L"(?:";
                ++open;
            }
            writeReference(markers[copy]);
            writeReference(slots[copy]);
            if (last) break;
            out_ += L'|';
            writeNotSet(markers[copy]);
        }
        out_.append(open, L')');
        checkGrowth();
    }

    // A look-ahead; before textEnd its body may take one character more (CheckedPattern::nonEmptyCanonical).
    void openLookahead(bool negated) {
        wroteLookahead_ = true;
        out_ += negated ? L"(?!" : L"(?=";
        if (beforeTextEnd_) out_ += L"(?:";
    }
    void closeLookahead() {
        if (beforeTextEnd_) out_ += L")(?:|[\\s\\S])";
        out_ += L')';
    }

    // (?!\M): the marker is not set.
    void writeNotSet(std::size_t marker) {
        openLookahead(true);
        writeReference(marker);
        closeLookahead();
    }

    // A class that holds no character.
    void writeNothing() {
        out_ += L"[^";
        writeClassName(out_, anyClassName);
        out_ += L']';
    }

    void writeClass(const Node& node) {
        if (node.items.empty()) {  // [] matches nothing, [^] anything
            if (!node.negated) {
                writeNothing();
                return;
            }
            out_ += L'[';
            writeClassName(out_, anyClassName);
            out_ += L']';
            return;
        }
        out_ += node.negated ? L"[^" : L"[";
        for (const ClassItem& item : node.items) writeClassItem(out_, item);
        out_ += L']';
    }

    const PatternTree& tree_;
    std::size_t longest_;
    const std::atomic<bool>* cancel_;
    bool beforeTextEnd_;
    std::uint64_t nodesWritten_ = 0;
    CheckedPattern checked_;
    WideText out_;  // becomes checked_.canonical
    std::size_t engineGroups_ = 0;
    std::vector<std::optional<std::size_t>> participation_;  // each group's participation marker
    std::vector<std::vector<std::size_t>> markerGroups_;      // the engine's groups of each marker, as written
    bool wroteLookahead_ = false;
};

}  // namespace

CheckedPattern printForEngine(const EnginePattern& rewritten, std::size_t longest, const std::atomic<bool>* cancel) {
    Printer printer(rewritten, longest, cancel);
    CheckedPattern checked = printer.run(rewritten);
    if (!printer.wroteLookahead()) return checked;
    // Its own length limit: the guards may make it longer than the canonical pattern.
    checked.nonEmptyCanonical = Printer(rewritten, SIZE_MAX, cancel, true).run(rewritten).canonical;
    return checked;
}

}  // namespace tarnwick::pattern
