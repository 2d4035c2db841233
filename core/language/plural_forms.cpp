/*
 * Reads a catalogue header's Plural-Forms line into an expression tree and evaluates it for a
 * count. The constructor cuts out that line, takes the nplurals and plural values with field, and
 * hands the rule to RuleParser, which builds Node trees by recursive descent. formOf evaluates the
 * tree and keeps the result below the form count. Every failed step returns before forms_ and
 * rule_ are written, so a bad header leaves English's two forms in place.
 */
#include "language/plural_forms.h"

#include <cctype>
#include <optional>
#include <string>

namespace tarnwick {

// One operation of the rule, as a tree.
struct PluralForms::Node {
    enum class Kind { number, n, negation, binary, choice } kind = Kind::number;
    unsigned long value = 0;  // a number
    std::string op;           // a binary operator
    std::unique_ptr<Node> a, b, c;

    // Evaluation is in unsigned long, so "-" wraps below zero; comparisons, "!" and the logical
    // operators give only 0 or 1.
    unsigned long evaluate(unsigned long n) const {
        switch (kind) {
            case Kind::number: return value;
            case Kind::n: return n;
            case Kind::negation: return a->evaluate(n) == 0 ? 1 : 0;
            case Kind::choice: return a->evaluate(n) != 0 ? b->evaluate(n) : c->evaluate(n);
            case Kind::binary: break;
        }
        const unsigned long x = a->evaluate(n);
        // && and || evaluate b only when a leaves the answer open, as C does.
        if (op == "&&") return x != 0 && b->evaluate(n) != 0 ? 1 : 0;
        if (op == "||") return x != 0 || b->evaluate(n) != 0 ? 1 : 0;
        const unsigned long y = b->evaluate(n);
        if (op == "*") return x * y;
        if (op == "/") return y == 0 ? 0 : x / y;  // a catalogue's division by zero picks the first form
        if (op == "%") return y == 0 ? 0 : x % y;
        if (op == "+") return x + y;
        if (op == "-") return x - y;
        if (op == "<") return x < y ? 1 : 0;
        if (op == ">") return x > y ? 1 : 0;
        if (op == "<=") return x <= y ? 1 : 0;
        if (op == ">=") return x >= y ? 1 : 0;
        if (op == "==") return x == y ? 1 : 0;
        // Any operator not matched above is taken as "!="; the parser writes only the operators of
        // its level table.
        return x != y ? 1 : 0;  // "!="
    }
};

namespace {

using Node = PluralForms::Node;
using NodePtr = std::unique_ptr<Node>;

// Recursive descent, one function per level of C's precedence.
class RuleParser {
public:
    explicit RuleParser(std::string_view text) : text_(text) {}

    // The rule must be used up, up to its end or a ';'. Trailing text such as "n 1" makes the
    // whole rule null.
    NodePtr whole() {
        NodePtr rule = choice();
        skipSpace();
        return at_ == text_.size() || text_[at_] == ';' ? std::move(rule) : nullptr;
    }

private:
    static constexpr int deepest = 64;  // a catalogue's rule is a line, not a stack's worth

    NodePtr choice() {
        // Each nested choice or unary counts toward deepest. Past 64 levels null comes back, and
        // null carries up through every caller, so the whole parse fails.
        if (++depth_ > deepest) return nullptr;
        NodePtr condition = binary(0);
        // Both branches parse as full choices, so ?: groups to the right: "a ? b : c ? d : e"
        // nests the second choice in the else branch.
        if (condition && take("?")) {
            NodePtr yes = choice();
            if (!yes || !take(":")) return nullptr;
            NodePtr no = choice();
            if (!no) return nullptr;
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::choice;
            node->a = std::move(condition);
            node->b = std::move(yes);
            node->c = std::move(no);
            condition = std::move(node);
        }
        --depth_;
        return condition;
    }

    // Levels from the loosest: || && (== !=) (< > <= >=) (+ -) (* / %).
    NodePtr binary(int level) {
        static constexpr std::string_view levels[][4] = {
            {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
        // Level 6 lies past the table's last row, where operands are read.
        if (level == 6) return unary();
        NodePtr left = binary(level + 1);
        // Operators of one level chain to the left: "n % 10 % 3" becomes ((n % 10) % 3).
        while (left) {
            std::optional<std::string_view> found;
            // The first operator of the row that take accepts is used; the empty slots of short
            // rows are skipped.
            for (std::string_view op : levels[level]) {
                if (!op.empty() && !found && take(op)) found = op;
            }
            if (!found) break;
            NodePtr right = binary(level + 1);
            if (!right) return nullptr;
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::binary;
            node->op = std::string(*found);
            node->a = std::move(left);
            node->b = std::move(right);
            left = std::move(node);
        }
        return left;
    }

    // Gives null where no operand starts here, such as at an operator or the text's end.
    NodePtr unary() {
        if (++depth_ > deepest) return nullptr;
        NodePtr result;
        skipSpace();
        if (take("!")) {
            NodePtr operand = unary();
            if (operand) {
                result = std::make_unique<Node>();
                result->kind = Node::Kind::negation;
                result->a = std::move(operand);
            }
        } else if (take("(")) {
            result = choice();
            if (!take(")")) result = nullptr;
        } else if (take("n")) {
            result = std::make_unique<Node>();
            result->kind = Node::Kind::n;
        } else if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            result = std::make_unique<Node>();
            // Digits stop once the value reaches 100000000, so at most nine are read. In
            // "1234567890" the last "0" is left unread, and the parse then fails on it.
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) && result->value < 100000000) {
                result->value = result->value * 10 + static_cast<unsigned long>(text_[at_++] - '0');
            }
        }
        --depth_;
        return result;
    }

    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    bool take(std::string_view token) {
        skipSpace();
        // "<" is not the start of "<=", nor "!" of "!=".
        if (text_.substr(at_, token.size()) != token) return false;
        if ((token == "<" || token == ">" || token == "!") && text_.substr(at_ + 1, 1) == "=") return false;
        at_ += token.size();
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

// The value after `name=` in the Plural-Forms line, up to its ';'.
// The name stands alone: "plural" is not the end of "nplurals".
std::optional<std::string_view> field(std::string_view line, std::string_view name) {
    for (std::size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
        // A letter before the hit means it is the tail of a longer name. In "nplurals=2; plural=…"
        // the first "plural" found, inside "nplurals", is skipped.
        if (at > 0 && std::isalpha(static_cast<unsigned char>(line[at - 1]))) continue;
        std::string_view rest = line.substr(at + name.size());
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        // A name not followed by '=', spaces aside, is skipped as well.
        if (rest.empty() || rest.front() != '=') continue;
        rest.remove_prefix(1);
        return rest.substr(0, rest.find(';'));
    }
    return std::nullopt;
}

}  // namespace

// Defined here, where Node is complete, because destroying or moving a unique_ptr<Node> needs the
// full type.
PluralForms::PluralForms() = default;
PluralForms::~PluralForms() = default;
PluralForms::PluralForms(PluralForms&&) noexcept = default;
PluralForms& PluralForms::operator=(PluralForms&&) noexcept = default;

PluralForms::PluralForms(std::string_view header) {
    const std::size_t at = header.find("Plural-Forms:");
    if (at == std::string_view::npos) return;
    // Without a newline, find gives npos and the length wraps, so substr takes the rest of the
    // header.
    const std::string_view line = header.substr(at, header.find('\n', at) - at);
    const auto count = field(line, "nplurals");
    const auto rule = field(line, "plural");
    if (!count || !rule) return;
    unsigned long forms = 0;
    for (char c : *count) {
        if (c == ' ') continue;
        // Checking forms before each digit bounds it: the largest count let through is 1009, so
        // the multiplication cannot overflow.
        if (!std::isdigit(static_cast<unsigned char>(c)) || forms > 100) return;
        forms = forms * 10 + static_cast<unsigned long>(c - '0');
    }
    NodePtr parsed = RuleParser(*rule).whole();
    // Zero forms or an unparsable rule keeps the defaults.
    if (forms == 0 || !parsed) return;
    forms_ = forms;
    rule_ = std::move(parsed);
}

unsigned long PluralForms::formOf(unsigned long n) const {
    // Without a rule, 1 takes form 0 and every other count form 1. A result at or past forms_
    // falls back to form 0: rule "n" with nplurals=2 gives 5 form 0.
    const unsigned long form = rule_ ? rule_->evaluate(n) : (n != 1 ? 1 : 0);
    return form < forms_ ? form : 0;
}

}  // namespace tarnwick
