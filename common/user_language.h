#pragma once
// Makes the program speak the user's language where it has a catalogue for
// it; elsewhere it speaks English. On Linux through GNU gettext, by the
// locale's LC_MESSAGES, with the catalogues in share/locale beside the
// program; on Windows from the catalogues built into the program, by the
// user's interface language. Called once at the start, before any thread.

namespace tarnwick::common {

void speakUserLanguage();

}  // namespace tarnwick::common
