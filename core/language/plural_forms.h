#pragma once
// The Plural-Forms rule of a message catalogue's header ("nplurals=2;
// plural=n != 1;"): which of a translation's forms a count takes. The rule is
// gettext's C expression over n: numbers, n, ( ), ! * / % + - < > <= >= == !=
// && || and ?:.

#include <cstdint>
#include <memory>
#include <string_view>

namespace tarnwick {

class PluralForms {
public:
    // English's rule (two forms, the second for every count but 1).
    PluralForms();
    // The rule of a catalogue header; English's where the header has none or
    // a malformed one.
    explicit PluralForms(std::string_view header);
    ~PluralForms();
    PluralForms(PluralForms&&) noexcept;
    PluralForms& operator=(PluralForms&&) noexcept;

    // The form `n` takes, below the number of forms.
    unsigned long formOf(unsigned long n) const;
    unsigned long forms() const { return forms_; }

    struct Node;

private:
    unsigned long forms_ = 2;
    std::unique_ptr<Node> rule_;  // null: English's
};

}  // namespace tarnwick
