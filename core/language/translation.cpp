/*
 * Keeps the catalogue functions for the whole process and an English switch for each thread, and
 * fills the {1} to {9} placeholders. tr and trPlural read the stored functions and fall back to
 * the English text when no catalogue is set, an InEnglish lives on the thread, or the translation
 * is null or empty.
 */
#include "language/translation.h"

#include <atomic>

namespace tarnwick {
namespace {

std::atomic<Catalogue> inUse{nullptr};
std::atomic<PluralCatalogue> pluralsInUse{nullptr};
thread_local bool english = false;

}  // namespace

void useCatalogue(Catalogue catalogue, PluralCatalogue plurals) {
    pluralsInUse.store(plurals);
    inUse.store(catalogue);
}

const char* tr(const char* text) {
    const Catalogue catalogue = inUse.load(std::memory_order_relaxed);
    if (catalogue == nullptr || english) return text;
    const char* translated = catalogue(text);
    // An empty translation counts as none, so the English shows.
    return translated != nullptr && *translated != '\0' ? translated : text;
}

namespace {

std::string format(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // {1} to {9}; anything else is text.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
            pattern[i + 2] == '}') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A placeholder with no value, such as {3} given two values, adds nothing. "{12}" does
            // not match and is copied as it is.
            if (index < values.size()) out.append(values.begin()[index]);
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

std::string trFormat(const char* text, std::initializer_list<std::string_view> values) {
    return format(tr(text), values);
}

std::string trPlural(const char* singular, const char* plural, unsigned long n,
                     std::initializer_list<std::string_view> values) {
    // The fallback picks its form by English's rule, whatever the language.
    const char* untranslated = n == 1 ? singular : plural;
    const PluralCatalogue plurals = pluralsInUse.load(std::memory_order_relaxed);
    const char* translated = plurals == nullptr || english ? nullptr : plurals(singular, plural, n);
    return format(translated != nullptr && *translated != '\0' ? translated : untranslated, values);
}

// The earlier flag is kept, so nested InEnglish objects restore it in turn.
InEnglish::InEnglish() : before_(english) { english = true; }
InEnglish::~InEnglish() { english = before_; }

}  // namespace tarnwick
