// One installed font as the font combo boxes list it: face, script,
// character set, pitch and family, and the technology bits that choose its
// icon.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTFontDesc : public CObject {
public:
    // The technology bits beyond the enumeration's low three.
    static constexpr DWORD kPostScriptOpenType = 0x10000;
    static constexpr DWORD kTrueTypeOpenType = 0x20000;
    static constexpr DWORD kType1 = 0x40000;
    static constexpr DWORD kOpenTypeMask = 0x70000;
    // The enumeration's font types.
    static constexpr int kRaster = 1, kDevice = 2, kTrueType = 4;
    // The icon of a font without one (raster fonts).
    static constexpr int kNoIcon = -1;

    CKTFontDesc(LPCSTR name, LPCSTR script, BYTE charSet, BYTE pitchAndFamily, int type, DWORD flags)
        : m_strName(name), m_strScript(script), m_nCharSet(charSet), m_nPitchAndFamily(pitchAndFamily),
          m_nType(type), m_dwFlags(flags)
    {
    }
    CKTFontDesc(const CKTFontDesc& other)
        : CObject(), m_strName(other.m_strName), m_strScript(other.m_strScript), m_nCharSet(other.m_nCharSet),
          m_nPitchAndFamily(other.m_nPitchAndFamily), m_nType(other.m_nType), m_dwFlags(other.m_dwFlags)
    {
    }
    CKTFontDesc& operator=(const CKTFontDesc&) = delete;
    ~CKTFontDesc() override = default;

    // The face name, with the script in parentheses when there is one.
    CString GetFullName() const;
    // The icon of the font-type strip, from its type bits and flags.
    static int IconIndex(int type, DWORD flags);
    int IconIndex() const { return IconIndex(m_nType, m_dwFlags); }
    // Entries of the list with exactly this face name (case-sensitive).
    static int CountFaceName(const CObList& list, const CString& name);

    CString m_strName;
    CString m_strScript;
    BYTE m_nCharSet;
    BYTE m_nPitchAndFamily;
    int m_nType;      // RASTER_FONTTYPE, DEVICE_FONTTYPE, TRUETYPE_FONTTYPE bits
    DWORD m_dwFlags;  // kPostScriptOpenType, kTrueTypeOpenType, kType1
};
