// What the POSIX back end works out from the locale, exposed for its tests.
#pragma once

#include <string>
#include <string_view>

// Returns the name of the console's character set: the locale's (LC_CTYPE from the environment),
// with a plain C or POSIX locale taken as UTF-8.
std::string locale_codeset();

// Returns the codeset that a locale name such as "ru_RU.UTF-8" settles without loading the
// locale: "UTF-8" for a UTF-8 locale and for the plain C and POSIX locales, else "".
std::string codeset_of_locale_name(std::string_view name);
