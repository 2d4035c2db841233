// Any bytes through the inputs the program parses besides a search: the
// checker, the code page conversions, the C++ literal reader and the message
// catalogue reader. Each must end without a fault, and:
// - the checker: an invalid expression's fault lies inside it (or has no
//   place); a valid one's engine form is at most the size limit, and it
//   matches a short text without an error of the engine;
// - the conversions: a second round trip changes nothing (the first makes
//   every byte code page 932 cannot hold a "?");
// - the C++ literal: the literal of any text reads back as that text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "language/mo_catalogue.h"
#include "language/plural_forms.h"
#include "match/guarded_match.h"
#include "pattern/cpp_literal.h"
#include "pattern/pattern_check.h"
#include "pattern/pattern_error.h"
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
