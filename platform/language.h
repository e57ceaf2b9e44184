// The language the user reads the program's messages in: the errors, the refusals, the usage and
// the sentences of the screens past the drill. The drill's own words are Russian whatever it is.
#pragma once

#include <cstdint>

// The languages of the messages. UNKNOWN is a user whose settings name no language (the plain C
// locale, or nothing set): the messages are English, and the usage is shown in both.
enum class Language { UNKNOWN, ENGLISH, RUSSIAN };

// Returns the language that the locale's variables ask for, as GNU programs read them, each null
// when unset: the locale of messages is LC_ALL, else LC_MESSAGES, else LANG, the first that is not
// empty. None, "C" or "POSIX" (with any suffix) is UNKNOWN, and LANGUAGE is not read then, as
// gettext reads it only where a locale is chosen. Otherwise LANGUAGE, a list such as "uk:ru:en",
// is read in its order, and its first Russian or English entry (or "C", English) chooses; the
// locale decides only when LANGUAGE is unset or empty. Russian is a name beginning with "ru".
Language language_of_locale(const char* lc_all, const char* lc_messages, const char* lang,
                            const char* language);

// Returns the language of a Windows user interface language `langid` (GetUserDefaultUILanguage):
// Russian when its primary language is Russian, else English.
Language language_of_interface(std::uint16_t langid);

// Returns the language of this user's messages: from the environment on POSIX, from the user
// interface language on Windows.
Language user_language();
