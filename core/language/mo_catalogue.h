#pragma once
// Looks sentences up in a GNU message catalogue (.mo) held in memory, for a
// program that carries its catalogues inside itself instead of reading them
// through gettext (the Windows build).

#include <cstddef>
#include <cstdint>

#include "language/plural_forms.h"

namespace tarnwick {

class MoCatalogue {
public:
    // `bytes` must outlive the catalogue; a malformed one finds nothing.
    MoCatalogue(const unsigned char* bytes, std::size_t size);

    // The translation of `english`, or null.
    const char* find(const char* english) const;
    // The form of the translation of `singular` (a sentence with plural
    // forms) that the catalogue's Plural-Forms rule gives `n`, or null.
    const char* findPlural(const char* singular, unsigned long n) const;

private:
    std::uint32_t word(std::size_t offset) const;
    // The string that table entry `index` at `table` names, or null where it lies outside.
    const char* entry(std::uint32_t table, std::uint32_t index, std::uint32_t* length) const;
    // The translation of `english` and its length (every form), or null.
    const char* lookUp(const char* english, std::uint32_t* length) const;

    const unsigned char* bytes_;
    std::size_t size_;
    bool swapped_ = false;  // written on a machine of the other byte order
    std::uint32_t count_ = 0;
    std::uint32_t originals_ = 0;
    std::uint32_t translations_ = 0;
    PluralForms plurals_;  // the header's rule
};

}  // namespace tarnwick
