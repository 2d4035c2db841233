// std::regex_replace's road over searchEach: the engine's own
// std::regex_replace would read $n as the canonical pattern's group n, which
// rewriting may have moved. The format flags as the standard says them:
// format_sed reads the format as sed does, format_no_copy leaves out what no
// match covers, format_first_only replaces the first match alone.
#include "match/guarded_match.h"
#include "match/replace_format.h"

#include <cstdint>

namespace tarnwick {
namespace {

class Replacer final : public SearchVisitor {
public:
    // `groups`: how many groups the format may name (nosubs: group 0 alone).
    Replacer(std::wstring_view input, const WideText& format, const FormatFlags& flags, std::size_t groups)
        : input_(input), format_(format), flags_(flags), groups_(groups) {}
    void restart() override {
        out.text.clear();
        out.count = 0;
        copiedTo_ = 0;
    }
    bool found(const std::vector<std::optional<GroupSpan>>& groups) override {
        const GroupSpan match = *groups.front();
        // format_no_copy: what no match covers is left out.
        if (!flags_.noCopy) out.text.append(input_.substr(copiedTo_, match.start - copiedTo_));
        if (groups.size() > groups_) {
            const std::vector<std::optional<GroupSpan>> named(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(groups_));
            appendFormatted(out.text, format_, input_, named, copiedTo_, flags_.sed);
        } else {
            appendFormatted(out.text, format_, input_, groups, copiedTo_, flags_.sed);
        }
        copiedTo_ = match.end;
        ++out.count;
        return !flags_.firstOnly;
    }
    void finish() {
        if (!flags_.noCopy) out.text.append(input_.substr(copiedTo_));
    }

    Replaced out;

private:
    std::wstring_view input_;
    const WideText& format_;
    FormatFlags flags_;
    std::size_t groups_;
    std::size_t copiedTo_ = 0;  // the input up to here is in `out`, or left out
};

}  // namespace

Replaced replaceMatches(const CompiledPattern& pattern, const EngineText& input, const WideText& format,
                        const MatchLimits& limits, const FormatFlags& formatFlags, const MatchFlags& flags) {
    Replacer replacer(input.view(), format, formatFlags, pattern.options().nosubs ? 1 : SIZE_MAX);
    const std::uint64_t steps = searchEach(pattern, input, limits, replacer, flags);
    replacer.finish();
    replacer.out.steps = steps;
    return std::move(replacer.out);
}

Replaced replaceMatches(const CompiledPattern& pattern, const EngineText& input, const WideText& format,
                        const MatchLimits& limits, bool firstOnly) {
    FormatFlags formatFlags;
    formatFlags.firstOnly = firstOnly;
    return replaceMatches(pattern, input, format, limits, formatFlags, {});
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
