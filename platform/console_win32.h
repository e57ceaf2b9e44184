// What the Windows back end works out from a console and its input, exposed for its tests and
// shared by its files.
#pragma once

#include <windows.h>

#include <array>
#include <span>
#include <string>
#include <string_view>

// The colours of the sixteen attributes in a console of Windows 10 as it comes (the Campbell
// scheme), for a console that does not tell its own: Wine's tells a table of zeros.
inline constexpr std::array<COLORREF, 16> WINDOWS_10_COLOURS = {
    RGB(12, 12, 12),    RGB(0, 55, 218),   RGB(19, 161, 14),   RGB(58, 150, 221),
    RGB(197, 15, 31),   RGB(136, 23, 152), RGB(193, 156, 0),   RGB(204, 204, 204),
    RGB(118, 118, 118), RGB(59, 120, 255), RGB(22, 198, 12),   RGB(97, 214, 214),
    RGB(231, 72, 86),   RGB(180, 0, 158),  RGB(249, 241, 165), RGB(242, 242, 242),
};

// Returns the contrast of the colours `a` and `b`, from 1 (the same) to 21 (black and white), as
// WCAG 2 measures it.
double contrast(COLORREF a, COLORREF b);

// Returns the attribute of each Colour (in the order of the enum: question, right, wrong, dim,
// own) on a console whose own attribute is `own` and whose sixteen colours are `table`. On black,
// the console as it comes, they are bright white, bright green, bright red and dark grey. On any
// other background, that background stays under every text: the question is in the console's own
// foreground, and right, wrong and dim are whichever of green and bright green, red and bright
// red, dark grey and grey reads better on it.
std::array<WORD, 5> colour_attributes(WORD own, std::span<const COLORREF, 16> table);

// Returns the errno that says what the Windows error `error` says, as near as the C library has
// one, so that a failure is told in the same words as on POSIX.
int errno_of(DWORD error);

// Returns `utf8` in UTF-16, as the wide functions of Windows take paths.
std::wstring wide(std::string_view utf8);

// Returns `utf16` in UTF-8.
std::string narrow(std::wstring_view utf16);

// Returns `utf16` in the OEM code page, in one or two bytes a character as the code page has it,
// and each character that the code page lacks as its stand_in.
std::string oem_text(std::wstring_view utf16);

// Returns true when a console read that failed with `error` is to be read again: Ctrl+C cuts a
// read short with ERROR_OPERATION_ABORTED, with nothing read, and the key's own event tells it.
bool read_console_again(DWORD error);
