#include "language/mo_catalogue.h"

#include <cstring>
#include <string_view>

namespace tarnwick {
namespace {

constexpr std::uint32_t magic = 0x950412de;
constexpr std::uint32_t swappedMagic = 0xde120495;

}  // namespace

MoCatalogue::MoCatalogue(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {
    if (size_ < 28) return;
    const std::uint32_t first = word(0);
    if (first != magic && first != swappedMagic) return;
    swapped_ = first == swappedMagic;
    count_ = word(8);
    originals_ = word(12);
    translations_ = word(16);
    // The header is the translation of the empty string.
    std::uint32_t length = 0;
    if (const char* header = lookUp("", &length)) plurals_ = PluralForms(std::string_view(header, length));
}

std::uint32_t MoCatalogue::word(std::size_t offset) const {
    std::uint32_t w = 0;
    std::memcpy(&w, bytes_ + offset, sizeof w);
    if (!swapped_) return w;
    return (w >> 24) | ((w >> 8) & 0xff00) | ((w << 8) & 0xff0000) | (w << 24);
}

const char* MoCatalogue::entry(std::uint32_t table, std::uint32_t index, std::uint32_t* length) const {
    const std::size_t at = std::size_t{table} + std::size_t{index} * 8;
    if (at + 8 > size_) return nullptr;
    *length = word(at);
    const std::uint32_t offset = word(at + 4);
    // Each string ends in a zero byte within the catalogue.
    if (std::size_t{offset} + *length >= size_ || bytes_[offset + *length] != 0) return nullptr;
    return reinterpret_cast<const char*>(bytes_ + offset);
}

const char* MoCatalogue::find(const char* english) const {
    std::uint32_t length = 0;
    return lookUp(english, &length);
}

const char* MoCatalogue::findPlural(const char* singular, unsigned long n) const {
    std::uint32_t length = 0;
    const char* forms = lookUp(singular, &length);
    if (forms == nullptr) return nullptr;
    // The forms one after the other, each ending in a zero byte.
    const std::string_view all(forms, length);
    std::size_t at = 0;
    for (unsigned long form = plurals_.formOf(n); form > 0; --form) {
        const std::size_t end = all.find('\0', at);
        if (end == std::string_view::npos) return nullptr;
        at = end + 1;
    }
    return forms + at;
}

const char* MoCatalogue::lookUp(const char* english, std::uint32_t* found) const {
    // The originals are sorted by their bytes: a binary search. A plural
    // original is "singular\0plural": it compares as its singular.
    std::uint32_t low = 0;
    std::uint32_t high = count_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        std::uint32_t length = 0;
        const char* original = entry(originals_, middle, &length);
        if (original == nullptr) return nullptr;
        const int order = std::strcmp(english, original);
        if (order == 0) return entry(translations_, middle, found);
        if (order < 0) high = middle;
        else low = middle + 1;
    }
    return nullptr;
}

}  // namespace tarnwick
