/*
 * Builds the display name of a font, picks its icon and counts the list entries that share a face
 * name.
 */
#include "toolkit/controls/KTFontDesc.h"

namespace {

// Icons of the font-type strip.
constexpr int kDeviceIcon = 0, kTrueTypeIcon = 1, kPostScriptOpenTypeIcon = 2, kTrueTypeOpenTypeIcon = 3,
              kType1Icon = 4;

}  // namespace

CString CKTFontDesc::GetFullName() const
{
    if (m_strScript.IsEmpty()) return m_strName;
    return m_strName + " (" + m_strScript + ")";
}

int CKTFontDesc::IconIndex(int type, DWORD flags)
{
    // The order decides: type 6 (device and TrueType) gets the device icon, and flags 0x30000 on a
    // TrueType font give the PostScript OpenType icon.
    if (type & kDevice) return kDeviceIcon;
    if (!(type & kTrueType)) return kNoIcon;
    if (flags & kPostScriptOpenType) return kPostScriptOpenTypeIcon;
    if (flags & kTrueTypeOpenType) return kTrueTypeOpenTypeIcon;
    if (flags & kType1) return kType1Icon;
    return kTrueTypeIcon;
}

int CKTFontDesc::CountFaceName(const CObList& list, const CString& name)
{
    int count = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* desc = static_cast<const CKTFontDesc*>(list.GetNext(pos));
        // Null entries are skipped, not counted.
        if (desc != nullptr && desc->m_strName == name) ++count;
    }
    return count;
}
