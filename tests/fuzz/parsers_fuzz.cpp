// Any bytes through the inputs the program parses besides a search: the
// checker, the code page conversions, the C++ literal reader and the message
// catalogue reader. Each must end without a fault, and:
// - the checker: an invalid expression's fault lies inside it (or has no
//   place); a valid one's engine form is at most the size limit, and it
//   matches a short text without an error of the engine;
// - the conversions: a second round trip changes nothing (the first makes
//   every byte code page 932 cannot hold a "?");
// - the C++ literal: the literal of any text reads back as that text;
// - the explained expression: each part's text is its span, its parts lie in
//   it in order, each says something; an invalid expression's tree ends in
//   its error.

#include <cstddef>
#include <cstdint>
#include <string>

#include "explain/expression_tree.h"
#include "language/mo_catalogue.h"
#include "language/plural_forms.h"
#include "match/guarded_match.h"
#include "pattern/cpp_literal.h"
#include "pattern/pattern_check.h"
#include "pattern/pattern_error.h"
#include "prepared/prepared_expression.h"
#include "text/text_conversion.h"

#include "fuzz_input.h"

using namespace tarnwick::fuzz;

namespace {

void checker(const tarnwick::WideText& expression) {
    try {
        const tarnwick::CheckedPattern checked = tarnwick::checkPattern(expression);
        require(checked.canonical.size() <=
                expression.size() * tarnwick::checkedLengthFactor + tarnwick::checkedLengthAllowance);
        try {
            tarnwick::matchWhole(checked, L"ab\n1", tarnwick::limitsFor(4));
        } catch (const tarnwick::RegexError& e) {
            // Only a limit may stop a valid expression.
            require(e.code() == tarnwick::PatternError::complexity || e.code() == tarnwick::PatternError::stack ||
                    e.code() == tarnwick::PatternError::space);
        }
    } catch (const tarnwick::RegexError& e) {
        require(e.position() == tarnwick::RegexError::noPosition || e.position() <= expression.size());
    }
}

void tiled(const tarnwick::ExplainedNode& node, const tarnwick::WideText& expression) {
    require(node.start <= node.end && node.end <= expression.size() && !node.sentence.empty());
    require(tarnwick::utf8ToCodePage932(node.text) ==
            tarnwick::toNarrowString(expression.substr(node.start, node.end - node.start)));
    std::size_t at = node.start;
    for (const tarnwick::ExplainedNode& child : node.children) {
        require(child.start >= at && child.end <= node.end);
        at = child.end;
        tiled(child, expression);
    }
}

void explained(const tarnwick::WideText& expression) {
    const auto prepared = tarnwick::PreparedExpression::prepareWide(expression);
    const tarnwick::ExplainedNode tree = tarnwick::explainExpression(*prepared);
    require(tree.start == 0 && tree.end == expression.size());
    require(prepared->valid() == (tree.children.empty() || tree.children.back().kind != std::string_view("error")));
    // The span check compares through code page 932: only an expression it holds reads back alike.
    if (tarnwick::toWideString(tarnwick::toNarrowString(expression)) == expression) tiled(tree, expression);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = bytes.substr(0, bytes.find('\0'));  // a zero ends a text, as in the boxes

    const tarnwick::WideText wide = tarnwick::toWideString(text);
    const tarnwick::NarrowText narrow = tarnwick::toNarrowString(wide);
    require(tarnwick::toNarrowString(tarnwick::toWideString(narrow)) == narrow);
    const tarnwick::NarrowText fromUtf8 = tarnwick::utf8ToCodePage932(text);
    require(tarnwick::utf8ToCodePage932(tarnwick::codePage932ToUtf8(fromUtf8)) == fromUtf8);

    checker(wide);
    explained(wide);

    const tarnwick::CppLiteralRead read = tarnwick::fromCppLiteral(wide);
    if (read.text) tarnwick::toCppLiteral(*read.text);
    const tarnwick::CppLiteralRead back = tarnwick::fromCppLiteral(tarnwick::toWideString(tarnwick::toCppLiteral(wide)));
    require(back.text && *back.text == wide);

    const tarnwick::MoCatalogue catalogue(data, size);
    catalogue.find("Match");
    catalogue.find("");
    catalogue.findPlural("{1} match", 7);
    // Any bytes as a catalogue header's plural rule: a form below the number of forms.
    const tarnwick::PluralForms rule(text);
    require(rule.formOf(static_cast<unsigned long>(size)) < rule.forms());
    return 0;
}
