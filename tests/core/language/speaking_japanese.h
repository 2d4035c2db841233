#pragma once
// Tests that read the program's sentences in Japanese: the catalogue the
// build made from po/ja.po, in use for the life of a SpeakingJapanese.

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "language/mo_catalogue.h"
#include "language/translation.h"

namespace tarnwick {

inline const MoCatalogue& japanese() {
    static const std::vector<unsigned char> bytes = [] {
        std::ifstream file(std::string(TARNWICK_CATALOGUES) + "/ja/LC_MESSAGES/tarnwick.mo", std::ios::binary);
        if (!file) throw std::runtime_error("no Japanese catalogue in the build");
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
    }();
    static const MoCatalogue catalogue(bytes.data(), bytes.size());
    return catalogue;
}

// Japanese for the life of one, English again after it.
class SpeakingJapanese {
public:
    SpeakingJapanese() {
        useCatalogue([](const char* english) { return japanese().find(english); },
                     [](const char* singular, const char*, unsigned long n) { return japanese().findPlural(singular, n); });
    }
    ~SpeakingJapanese() { useCatalogue(nullptr); }
    SpeakingJapanese(const SpeakingJapanese&) = delete;
    SpeakingJapanese& operator=(const SpeakingJapanese&) = delete;
};

}  // namespace tarnwick
