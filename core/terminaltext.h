// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace vaskerel {

// A text that came from outside (an argument, say), made safe to repeat on a
// terminal between single quotes in an error line, so that the line says
// exactly what was typed and nothing else. Written as escapes:
// - a backslash and the single quote: \\ and \';
// - C0 controls and DEL, in octal or by their C names (\033, \177, \n, \t);
// - C1 controls (U+0080 to U+009F), as the octal of their two bytes
//   (\302\233), as coreutils quotes a file name;
// - the characters that are invisible, look like a space or move what
//   follows: format characters (Unicode general category Cf: bidirectional
//   controls and isolates, zero-width characters, the byte order mark,
//   tags), every default-ignorable code point (the combining grapheme
//   joiner, variation selectors, Hangul fillers), every space but U+0020
//   (the no-break and ideographic spaces, say) and the line and paragraph
//   separators, as \u and four hexadecimal digits (\u202e), or \U and eight
//   above U+FFFF (\U000e0041);
// - a combining mark with nothing to sit on: at the start, or after an
//   escape, the same way;
// - bytes that are not UTF-8, in hexadecimal (\x9b).
// Everything else, letters of any script and the marks that follow them
// included, stays as it is. Two different texts never give the same line:
// every escape starts with a backslash and spells its bytes out in full, and
// a backslash typed is escaped itself, so the line reads back one way only.
std::string EscapedForTerminal(std::string_view text);

} // namespace vaskerel
