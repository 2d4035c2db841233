/*
 * Formats numbers with a comma between each group of three digits. The stream is imbued with one
 * shared locale, built on the classic locale with a numpunct facet that supplies the separator and
 * the grouping.
 */
#include "text/number_text.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace tarnwick {
namespace {

struct CommaThousands : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    // "\3" groups every three digits from the right, repeating: 1530 prints as "1,530".
    std::string do_grouping() const override { return "\3"; }
};

const std::locale& groupedLocale() {
    // Built once on first use; the locale owns the facet it is given.
    static const std::locale locale(std::locale::classic(), new CommaThousands);
    return locale;
}

}  // namespace

std::string withThousands(std::uint64_t n) {
    std::ostringstream out;
    out.imbue(groupedLocale());
    out << n;
    return out.str();
}

std::string milliseconds(double ms) {
    std::ostringstream out;
    out.imbue(groupedLocale());
    // 9.95 is the cut so that nothing prints as "10.0": 9.96 goes to the else branch, which
    // llround rounds to "10 ms".
    if (ms < 9.95) out << std::fixed << std::setprecision(1) << ms;
    else out << static_cast<std::uint64_t>(std::llround(ms));
    out << " ms";
    return out.str();
}

}  // namespace tarnwick
