// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace vaskerel {

// A text that came from outside (an argument, say), made safe to show on a
// terminal inside an error line: control characters are written as escapes,
// C0 and DEL in octal or by their C names (\033, \177, \n, \t), C1 controls
// (U+0080 to U+009F) as the octal of their two bytes (\302\233), and bytes
// that are not UTF-8 in hexadecimal (\x9b), as coreutils quotes a file name.
// Everything printable, letters beyond ASCII included, stays as it is.
std::string EscapedForTerminal(std::string_view text);

} // namespace vaskerel
