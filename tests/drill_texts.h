// The drill's own texts as a learner reads them in UTF-8, written out independently of the code
// that prints them, for the C++ tests and fuzz targets to compare with.
#pragma once

#include <string_view>

inline constexpr std::string_view EXPECTED_MENU =
    "Cложность вопросов :\n"
    " 1  = Сложение 1-10\n"
    " 2  = Вычитание 1-10\n"
    " 4  = Сложение 10-100\n"
    " 8  = Вычитание 10-100\n"
    " 16  = Умножение\n"
    " 32  = Деление\n"
    " 63 = Всё сразу\n"
    "Можно группировать, например 4+8 = сложение и вычитание от 10 до 100\n"
    "Выберите сложность : ";
inline constexpr std::string_view EXPECTED_MENU_ERROR = "Выберите число от 1 до 63\n";
inline constexpr std::string_view EXPECTED_CLOSING = "Всё! Конец! Нажмите ENTER для выхода\n\n";
