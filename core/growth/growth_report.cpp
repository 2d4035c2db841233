#include "growth/growth_report.h"

#include <cmath>

#include "text/number_text.h"
#include "text/text_conversion.h"
#include "language/translation.h"

namespace tarnwick {
namespace {

// A piece of text quoted as the user's language quotes it: «a», 「a」.
std::string quoted(const WideText& text) { return trFormat("«{1}»", {codePage932ToUtf8(toNarrowString(text))}); }

// "94 M steps", "1,250 steps". Each sentence also gets the count in the units a
// language may count in instead ({2}: ten thousands below 10^8, hundred millions above),
// so that Japanese says 約8,500万 rather than 85 M.
std::string aboutSteps(double steps) {
    const auto in = [&](double unit) { return withThousands(static_cast<std::uint64_t>(std::llround(steps / unit))); };
    if (steps >= 1e8) return trFormat("{1} million steps", {in(1e6), in(1e8)});
    if (steps >= 1e6) return trFormat("{1} M steps", {in(1e6), in(1e4)});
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
