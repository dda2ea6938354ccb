/*
 * Keeps the state of one Gantt bar and turns it into two other forms, an archive record and an
 * accessibility record. The setters only store values; a caller then uses OnChanged or
 * NotifyChanged, which hand the item to its storage, and the storage messages its owner window. An
 * item without a storage changes silently.
 */
#include "toolkit/gantt/KTGanttItem.h"

#include <cmath>

#include "platform/mfc/Archive.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/gantt/KTGanttItemStorageBase.h"

IMPLEMENT_SERIAL(CKTGanttItem, CObject, 1)

namespace {

// Half a second in days: closer dates count as equal.
constexpr double kHalfSecond = 5.787037037037037e-6;

}  // namespace

CKTGanttItem::CKTGanttItem()
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    m_dtStart.SetDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond());
    // A DATE counts days, so adding 1.0 gives the same time tomorrow. The status is copied as well
    // because IsMilestone compares the two statuses before it looks at the dates.
    m_dtFinish = static_cast<DATE>(m_dtStart) + 1.0;
    m_dtFinish.SetStatus(m_dtStart.GetStatus());
}

void CKTGanttItem::SetInterval(const COleDateTime& start, const COleDateTime& finish)
{
    m_dtStart = start;
    m_dtFinish = finish;
}

BOOL CKTGanttItem::IsMilestone() const
{
    // Two null dates count as a milestone, two invalid ones do not. For valid dates the gap is
    // compared in days: a finish one second after the start is about 0.0000116 apart, above the
    // limit, so that item is still a bar.
    if (m_dtStart.GetStatus() != m_dtFinish.GetStatus()) return FALSE;
    if (m_dtStart.GetStatus() == COleDateTime::null) return TRUE;
    return m_dtStart.GetStatus() == COleDateTime::valid &&
           std::fabs(static_cast<DATE>(m_dtFinish) - static_cast<DATE>(m_dtStart)) < kHalfSecond;
}

void CKTGanttItem::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << m_strName << m_dtStart << m_dtFinish << m_nExtra << static_cast<LONG>(m_nExtra1)
                << static_cast<LONG>(m_bVisible) << static_cast<LONG>(m_bEnabled) << static_cast<LONG>(m_bMarked)
                << m_strDescription << static_cast<LONG>(m_clrPrimary) << static_cast<LONG>(m_clrSecondary)
                << static_cast<LONG>(m_bGroup) << static_cast<LONG>(m_nExtra2) << static_cast<LONG>(m_nId);
        return;
    }
    // The values are read into locals in exactly the order they were stored, and the members are
    // set only after the last read. An exception part way therefore leaves the item unchanged. The
    // selection and the storage pointer are not archived.
    CString name, description;
    COleDateTime start, finish;
    ULONGLONG extra = 0;
    LONG extra1 = 0, visible = 0, enabled = 0, marked = 0, primary = 0, secondary = 0, group = 0, extra2 = 0, id = 0;
    archive >> name >> start >> finish >> extra >> extra1 >> visible >> enabled >> marked >> description >> primary >>
        secondary >> group >> extra2 >> id;
    m_strName = name;
    m_dtStart = start;
    m_dtFinish = finish;
    m_nExtra = extra;
    m_nExtra1 = extra1;
    m_bVisible = visible;
    m_bEnabled = enabled;
    m_bMarked = marked;
    m_strDescription = description;
    m_clrPrimary = static_cast<COLORREF>(primary);
    m_clrSecondary = static_cast<COLORREF>(secondary);
    m_bGroup = group;
    m_nExtra2 = extra2;
    m_nId = id;
}

void CKTGanttItem::NotifyChanged(DWORD flags)
{
    if (m_pStorage != nullptr) m_pStorage->OnItemChanged(this, flags);
}

void CKTGanttItem::OnChanged() { NotifyChanged(0); }

BOOL CKTGanttItem::GetAccData(BOOL visible, CKTAccessibilityData& data) const
{
    data.Clear();
    data.m_strAccName = m_strName.IsEmpty() ? CString("GanttItem") : m_strName;
    data.m_strDescription = m_strDescription.IsEmpty() ? CString("Gantt progress item") : m_strDescription;
    data.m_nAccRole = 48;
    // The group test comes first, so a group whose dates coincide is reported as a group and not
    // as a milestone.
    if (m_bGroup) {
        data.m_strDescription = "Gantt group item";
        data.m_nAccRole = 20;
    } else if (IsMilestone()) {
        data.m_strDescription = "Gantt milestone item";
        data.m_nAccRole = 10;
    }
    data.m_bAccState = 0x200000;
    if (m_bMarked) data.m_bAccState |= 0x10;
    if (!m_bEnabled) data.m_bAccState |= 0x1;
    if (m_bSelected) data.m_bAccState |= 0x2;
    // Being hidden replaces the state bits gathered above instead of adding to them: a marked,
    // selected bar gives 0x200012 when shown but plain 0x8000 when hidden.
    if (!visible || !m_bVisible) data.m_bAccState = 0x8000;
    return TRUE;
}
