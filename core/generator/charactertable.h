// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <string_view>

namespace vaskerel {

struct CharacterEntry {
    int number;
    char character;
};

constexpr int kLowestNumber = 1;
constexpr int kHighestNumber = 92;

// The numbered characters that both tools draw from, in ascending order of
// their numbers. Number 86 has two entries, "S" and "T"; "?" stands at both
// 27 and 29. The table holds no double quote, backtick or space.
inline constexpr std::array<CharacterEntry, 93> CharacterTable = {{
    {1, '~'},  {2, '!'},  {3, '@'},  {4, '#'},  {5, '$'},  {6, '%'},   {7, '^'},   {8, '&'},
    {9, '*'},  {10, '('}, {11, ')'}, {12, '_'}, {13, '-'}, {14, '+'},  {15, '='},  {16, '['},
    {17, ']'}, {18, '{'}, {19, '}'}, {20, ':'}, {21, ';'}, {22, '\''}, {23, '<'},  {24, '>'},
    {25, ','}, {26, '.'}, {27, '?'}, {28, '/'}, {29, '?'}, {30, '|'},  {31, '\\'}, {32, 'a'},
    {33, 'b'}, {34, 'c'}, {35, 'd'}, {36, 'e'}, {37, 'f'}, {38, 'g'},  {39, 'h'},  {40, 'i'},
    {41, 'j'}, {42, 'k'}, {43, 'l'}, {44, 'm'}, {45, 'n'}, {46, 'o'},  {47, 'p'},  {48, 'q'},
    {49, 'r'}, {50, 's'}, {51, 't'}, {52, 'u'}, {53, 'v'}, {54, 'w'},  {55, 'x'},  {56, 'y'},
    {57, 'z'}, {58, '1'}, {59, '2'}, {60, '3'}, {61, '4'}, {62, '5'},  {63, '6'},  {64, '7'},
    {65, '8'}, {66, '9'}, {67, '0'}, {68, 'A'}, {69, 'B'}, {70, 'C'},  {71, 'D'},  {72, 'E'},
    {73, 'F'}, {74, 'G'}, {75, 'H'}, {76, 'I'}, {77, 'J'}, {78, 'K'},  {79, 'L'},  {80, 'M'},
    {81, 'N'}, {82, 'O'}, {83, 'P'}, {84, 'Q'}, {85, 'R'}, {86, 'S'},  {86, 'T'},  {87, 'U'},
    {88, 'V'}, {89, 'W'}, {90, 'X'}, {91, 'Y'}, {92, 'Z'},
}};

// The characters of all entries with this number, in table order: one
// character for every number but 86, "ST" for 86, nothing outside 1 to 92.
std::string_view CharactersFor(int number);

} // namespace vaskerel
