#include <windows.h>

#include "platform/language.h"

Language user_language() { return language_of_interface(GetUserDefaultUILanguage()); }
