// Linux backend of user_language.h: GNU gettext.

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <string>

#include "language/translation.h"
#include "user_language.h"

namespace tarnwick::common {
namespace {

constexpr const char* domain = "tarnwick";

const char* lookUp(const char* english) { return dgettext(domain, english); }
const char* lookUpPlural(const char* singular, const char* plural, unsigned long n) {
    return dngettext(domain, singular, plural, n);
}

// share/locale beside the program: bin/../share/locale once installed,
// two folders up in the build tree (build/app/gtk, build/tools); else where
// the build meant to install it.
std::string catalogueFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (const char* up : {"..", "../.."}) {
            const std::filesystem::path folder = program.parent_path() / up / "share" / "locale";
            if (std::filesystem::is_directory(folder, error)) return folder.lexically_normal().string();
        }
    }
    return TARNWICK_LOCALEDIR;
}

}  // namespace

void speakUserLanguage() {
    // GTK sets every category from the environment; the tools need these two
    // (the system's own messages, strerror's, are converted to LC_CTYPE's codeset).
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    bindtextdomain(domain, catalogueFolder().c_str());
    bind_textdomain_codeset(domain, "UTF-8");
    useCatalogue(lookUp, lookUpPlural);
}

}  // namespace tarnwick::common
