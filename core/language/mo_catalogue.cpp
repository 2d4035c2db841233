#include "language/mo_catalogue.h"

#include <cstring>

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
    // The originals are sorted by their bytes: a binary search.
    std::uint32_t low = 0;
    std::uint32_t high = count_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        std::uint32_t length = 0;
        const char* original = entry(originals_, middle, &length);
        if (original == nullptr) return nullptr;
        const int order = std::strcmp(english, original);
        if (order == 0) return entry(translations_, middle, &length);
        if (order < 0) high = middle;
        else low = middle + 1;
    }
    return nullptr;
}

}  // namespace tarnwick
