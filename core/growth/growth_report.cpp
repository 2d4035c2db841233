#include "growth/growth_report.h"

#include <cmath>

#include "text/number_text.h"
#include "text/text_conversion.h"
#include "language/translation.h"

namespace tarnwick {
namespace {

// Pieces appended one by one: `"literal" + std::string&&` trips a false
// -Wrestrict of GCC 12 at -O3.
std::string quoted(const WideText& text) {
    std::string out = "«";
    out.append(codePage932ToUtf8(toNarrowString(text))).append("»");
    return out;
}

// "94 M steps", "1,250 steps".
std::string aboutSteps(double steps) {
    if (steps >= 1e6) {
        return trFormat("{1} M steps", {withThousands(static_cast<std::uint64_t>(std::llround(steps / 1e6)))});
    }
    const auto rounded = static_cast<std::uint64_t>(std::llround(steps));
    return trPlural("{1} step", "{1} steps", plural(rounded), {withThousands(rounded)});
}

// The growth's name as the status line says it.
std::string shownName(const GrowthVerdict& v) {
    if (v.growth == Growth::exponential) return tr("exponential");
    if (v.degree == 2) return tr("quadratic");
    if (v.degree == 3) return tr("cubic");
    return trFormat("polynomial of degree {1}", {std::to_string(v.degree)});
}

}  // namespace

std::string describeAttack(const GrowthVerdict& v) {
    const std::string times = trFormat("{1} × {2}", {withThousands(v.attackRepeats), quoted(v.attack.pump)});
    const bool prefix = !v.attack.prefix.empty();
    const bool suffix = !v.attack.suffix.empty();
    if (prefix && suffix) {
        return trFormat("{1} then {2} then {3}", {quoted(v.attack.prefix), times, quoted(v.attack.suffix)});
    }
    if (prefix) return trFormat("{1} then {2}", {quoted(v.attack.prefix), times});
    if (suffix) return trFormat("{1} then {2}", {times, quoted(v.attack.suffix)});
    return times;
}

const GrowthVerdict* warnedVerdict(const GrowthAnalysis& analysis, bool searchFirst) {
    if (searchFirst && analysis.search.superLinear()) return &analysis.search;
    if (analysis.whole.superLinear()) return &analysis.whole;
    if (analysis.search.superLinear()) return &analysis.search;
    return nullptr;
}

std::string growthWarning(const GrowthAnalysis& analysis, bool searchFirst) {
    const GrowthVerdict* v = warnedVerdict(analysis, searchFirst);
    if (v == nullptr) return {};
    const std::string attack = describeAttack(*v);
    const std::string steps = aboutSteps(v->attackSteps);
    if (v == &analysis.search) {
        return trFormat("⚠ {1} when searched: {2} takes about {3}", {shownName(*v), attack, steps});
    }
    return trFormat("⚠ {1}: {2} takes about {3}", {shownName(*v), attack, steps});
}

}  // namespace tarnwick
