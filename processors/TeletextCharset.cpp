/*
 * Turns teletext bytes into UTF-16 characters through a 96-entry table indexed by code minus 0x20.
 * The table starts as the plain codes with subset 0 laid over the national positions, and a later
 * designation overwrites just those positions.
 */
#include "processors/TeletextCharset.h"

#include <cstdio>

#include "processors/TeletextTables.h"

CTeletextCharset::CTeletextCharset()
{
    for (int code = 0x20; code <= 0x7F; ++code) {
        m_g0[code - 0x20] = static_cast<char16_t>(code);
    }
    const char16_t* english = TeletextNationalSubset(0);
    for (int i = 0; i < kTeletextNationalPositions; ++i) {
        m_g0[g_teletextNationalCodes[i] - 0x20] = english[i];
    }
}

void CTeletextCharset::RemapG0Charset(BYTE code)
{
    if (code == m_currentCode) {
        return;
    }
    const int subset = TeletextSubsetForDesignation(code);
    if (subset < 0) {
        std::fprintf(stderr, "- G0 Latin National Subset ID 0x%1x.%1x is not implemented\n", code >> 3,
                     code & 7);
        return;
    }
    const char16_t* characters = TeletextNationalSubset(subset);
    for (int i = 0; i < kTeletextNationalPositions; ++i) {
        m_g0[g_teletextNationalCodes[i] - 0x20] = characters[i];
    }
    // Set only after success, so an unknown code is reported again each time it arrives.
    m_currentCode = code;
}

char16_t CTeletextCharset::G0(int code) const
{
    // The mask keeps the table index within 0 to 95.
    code &= 0x7F;
    if (code < 0x20) {
        return static_cast<char16_t>(code);
    }
    return m_g0[code - 0x20];
}

char16_t CTeletextCharset::Convert(BYTE b) const
{
    if (!g_teletextOddParity[b]) {
        return u' ';
    }
    return G0(b & 0x7F);
}
