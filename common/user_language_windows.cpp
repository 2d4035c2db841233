// Windows backend of user_language.h: the catalogues built into the program
// (msgfmt's .mo files as byte arrays), no gettext runtime.

#include <windows.h>

#include "language/mo_catalogue.h"
#include "language/translation.h"
#include "user_language.h"

extern "C" const unsigned char tarnwick_ja_mo[];
extern "C" const unsigned int tarnwick_ja_mo_len;

namespace tarnwick::common {
namespace {

const MoCatalogue& japanese() {
    static const MoCatalogue catalogue(tarnwick_ja_mo, tarnwick_ja_mo_len);
    return catalogue;
}

const char* lookUp(const char* english) { return japanese().find(english); }
const char* lookUpPlural(const char* singular, const char*, unsigned long n) { return japanese().findPlural(singular, n); }

}  // namespace

void speakUserLanguage() {
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_JAPANESE) return;
    japanese();  // made before any thread looks a sentence up
    useCatalogue(lookUp, lookUpPlural);
}

}  // namespace tarnwick::common
