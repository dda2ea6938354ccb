/*
 * Maps a character to the list of segments it lights, with one column for seven and one for
 * sixteen segments. KTDigitLitSegments finds the row through FindMask and returns the string of
 * the requested column. The table is constant, so lookups share no changing state.
 */
#include "toolkit/gauges/KTDigitTables.h"

namespace {

// A null column and an empty string differ: null reports that the kind has no drawing for the
// character, while "" is a valid entry with nothing lit.
struct MaskRow {
    char c;
    const char* seven;    // nullptr: nothing drawn
    const char* sixteen;  // nullptr: nothing drawn
};

// Lit segments per character; "" is a character with no lit segment.
const MaskRow kMasks[] = {
    {'\t', "", ""},
    {'"', "b f", "2 7"},
    {'\'', "f", "10"},
    {'(', "a d e f", "13 14"},
    {')', "a b c d", "12 15"},
    {'*', nullptr, "8 9 10 11 12 13 14 15"},
    {'+', nullptr, "8 9 10 11"},
    {'-', "g", "8 9"},
    {'/', nullptr, "13 15"},
    {'0', "a b c d e f", "0 1 2 3 4 5 6 7 13 15"},
    {'1', "b c", "2 3 13"},
    {'2', "a b d e g", "0 1 2 4 5 6 8 9"},
    {'3', "a b c d g", "0 1 2 3 4 5 8 9"},
    {'4', "b c f g", "2 3 7 8 9"},
    {'5', "a c d f g", "0 1 3 4 5 7 8 9"},
    {'6', "a c d e f g", "0 1 3 4 5 6 7 8 9"},
    {'7', "a b c", "0 1 2 3"},
    {'8', "a b c d e f g", "0 1 2 3 4 5 6 7 8 9"},
    {'9', "a b c d f g", "0 1 2 3 4 5 7 8 9"},
    {'=', "a d", "4 5 8 9"},
    {'A', "a b c e f g", "0 1 2 3 6 7 8 9"},
    {'B', "c d e f g", "0 1 2 3 4 5 9 10 11"},
    {'C', "a d e f", "0 1 4 5 6 7"},
    {'D', "b c d e g", "0 1 2 3 4 5 10 11"},
    {'E', "a d e f g", "0 1 4 5 6 7 8 9"},
    {'F', "a e f g", "0 1 6 7 8 9"},
    {'G', "a c d e f", "0 1 3 4 5 6 7 9"},
    {'H', "c e f g", "2 3 6 7 8 9"},
    {'I', "a e", "0 1 4 5 10 11"},
    {'J', "a c d", "2 3 4 5 6"},
    {'K', "a c e f g", "6 7 8 13 14"},
    {'L', "d e f", "4 5 6 7"},
    {'M', "a c e g", "2 3 6 7 12 13"},
    {'N', "c e g", "2 3 6 7 10 12"},
    {'O', "c d e g", "0 1 2 3 4 5 6 7"},
    {'o', "c d e g", "3 4 5 6 8 9"},
    {'P', "a b e f g", "0 1 2 6 7 8 9"},
    {'Q', "a b c f g", "0 1 2 3 4 5 6 7 14"},
    {'R', "e g", "0 1 2 6 7 8 9 14"},
    {'r', "e g", "6 8 9"},
    {'S', "a c d f", "0 1 3 4 5 9 12"},
    {'T', "d e f g", "0 1 10 11"},
    {'U', "c d e", "2 3 4 5 6 7"},
    {'V', "b d f", "6 7 13 15"},
    {'W', "b d f g", "2 3 4 5 12 13"},
    {'X', "c e", "12 13 14 15"},
    {'Y', "b c d f g", "2 7 8 9 11"},
    {'Z', "a b d e", "0 1 4 5 13 15"},
    {'[', "a d e f", "1 5 10 11"},
    {']', "a b c d", "0 4 10 11"},
    {'_', "d", "4 5"},
};

// The row of a character: exact first (o and r differ from O and R), then
// the upper-case row of a lower-case letter.
const MaskRow* FindMask(char c)
{
    // Takes the first matching row, so a duplicate added further down would never be reached.
    for (const MaskRow& row : kMasks)
        if (row.c == c)
            return &row;
    // Reached only without an exact row: 'b' uses 'B', but 'o' has already returned its own row.
    if (c >= 'a' && c <= 'z') {
        const char upper = static_cast<char>(c - 'a' + 'A');
        for (const MaskRow& row : kMasks)
            if (row.c == upper)
                return &row;
    }
    return nullptr;
}

}  // namespace

// The result points into a string literal, so the caller neither frees nor changes it. For '*' the
// seven-segment kind gets FALSE and a null lit, the sixteen-segment kind gets TRUE and "8 9 10 11
// 12 13 14 15".
BOOL KTDigitLitSegments(char c, BOOL sixteen, const char*& lit)
{
    const MaskRow* row = FindMask(c);
    // An unknown character and a null column both end as nullptr, so the caller cannot tell them
    // apart. A tab gives "", which still counts as found.
    lit = row == nullptr ? nullptr : (sixteen ? row->sixteen : row->seven);
    return lit != nullptr;
}
