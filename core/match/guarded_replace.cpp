// std::regex_replace's road over searchEach: the engine's own
// std::regex_replace would read $n as the canonical pattern's group n, which
// rewriting may have moved.
#include "match/guarded_match.h"
#include "match/replace_format.h"

namespace tarnwick {
namespace {

class Replacer final : public SearchVisitor {
public:
    Replacer(std::wstring_view input, const WideText& format, bool firstOnly)
        : input_(input), format_(format), firstOnly_(firstOnly) {}
    void restart() override {
        out.text.clear();
        out.count = 0;
        copiedTo_ = 0;
    }
    bool found(const std::vector<std::optional<GroupSpan>>& groups) override {
        const GroupSpan match = *groups.front();
        out.text.append(input_.substr(copiedTo_, match.start - copiedTo_));
        appendFormatted(out.text, format_, input_, groups, copiedTo_);
        copiedTo_ = match.end;
        ++out.count;
        return !firstOnly_;
    }
    void finish() { out.text.append(input_.substr(copiedTo_)); }

    Replaced out;

private:
    std::wstring_view input_;
    const WideText& format_;
    bool firstOnly_;
    std::size_t copiedTo_ = 0;  // the input up to here is in `out`
};

}  // namespace

Replaced replaceMatches(const CompiledPattern& pattern, const EngineText& input, const WideText& format,
                        const MatchLimits& limits, bool firstOnly) {
    Replacer replacer(input.view(), format, firstOnly);
    const std::uint64_t steps = searchEach(pattern, input, limits, replacer);
    replacer.finish();
    replacer.out.steps = steps;
    return std::move(replacer.out);
}

Replaced replaceMatches(const CheckedPattern& pattern, const WideText& input, const WideText& format,
                        const MatchLimits& limits, bool firstOnly) {
    return replaceMatches(CompiledPattern(pattern), EngineText(input), format, limits, firstOnly);
}

WideText replaceAll(const CheckedPattern& pattern, const WideText& input, const WideText& replacement,
                    const MatchLimits& limits) {
    return replaceMatches(pattern, input, replacement, limits).text;
}

}  // namespace tarnwick
