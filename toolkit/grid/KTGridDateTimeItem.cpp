#include "toolkit/grid/KTGridDateTimeItem.h"

#include "platform/mfc/Archive.h"
#include "toolkit/grid/KTGridItemArchiveImage.h"

IMPLEMENT_SERIAL(CKTGridDateTimeItem, CKTGridItem, VERSIONABLE_SCHEMA | 1)

CKTGridDateTimeItem::CKTGridDateTimeItem() : CKTGridDateTimeItem(0) {}

CKTGridDateTimeItem::CKTGridDateTimeItem(DATE date, DWORD_PTR data, DWORD options) : m_dwOptions(options)
{
    VARIANT value;
    VariantInit(&value);
    VariantSetDouble(&value, date, VT_DATE);
    StoreValue(value);
    m_dwData = data;
}

DWORD CKTGridDateTimeItem::GetControlState() const
{
    DWORD options = m_dwOptions;
    if ((options & (0x2 | 0x4)) == 0) options |= 0x2 | 0x4;
    DWORD state = 0;
    if (options & 0x2) state |= 0x10 | 0x2;
    if (options & 0x4) {
        state |= 0x80 | 0x4;
        if (options & 0x100) state |= 0x100;
    }
    if (options & 0x200) state |= 0x200;
    if (options & 0x8) state |= 0x8;
    return state;
}

// ---- archive form ----

namespace {

constexpr DWORD kCheckBoxOption = 0x8;

// The empty date: the valid date 0, which means no date.
BOOL IsEmptyDate(const VARIANT& value)
{
    return value.vt == VT_EMPTY || value.vt == VT_NULL || (value.vt == VT_DATE && value.date == 0.0);
}

}  // namespace

void CKTGridDateTimeItem::StoreToArchive(CArchive& archive) const
{
    CKTGridItemArchiveImage image;
    FillArchiveImage(image);
    const BOOL checked = !IsEmptyDate(m_varValue);
    if ((m_dwOptions & kCheckBoxOption) != 0 && !checked) {
        VARIANT empty;
        VariantInit(&empty);
        VariantSetDouble(&empty, 0.0, VT_DATE);
        image.value = empty;
    }
    image.edit2.Empty();       // the carrier of the date format (the default one)
    image.spinMax = checked;   // the carrier of the checked flag
    image.Write(archive);
    archive << static_cast<LONG>(m_dwOptions);
}

BOOL CKTGridDateTimeItem::LoadFromArchive(CArchive& archive, BOOL testMode)
{
    CKTGridItemArchiveImage image;
    image.Read(archive);
    LONG options = 0;
    archive >> options;
    if (testMode) return TRUE;
    image.edit2.Empty();
    image.spinMax = 0;
    AssignArchiveImage(image);
    m_dwOptions = static_cast<DWORD>(options);
    return TRUE;
}
