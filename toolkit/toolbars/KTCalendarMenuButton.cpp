#include "toolkit/toolbars/KTCalendarMenuButton.h"

#include <map>

#include "platform/mfc/Archive.h"
#include "toolkit/toolbars/KTCalendarPopup.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTToolBar.h"

IMPLEMENT_SERIAL(CKTCalendarMenuButton, CKTToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

namespace {

std::map<UINT, COleDateTime>& DatesByCommand()
{
    static std::map<UINT, COleDateTime> dates;
    return dates;
}

// Now, invalid when the trip through SYSTEMTIME does not give it back.
COleDateTime CurrentDate()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    COleDateTime date(now);
    SYSTEMTIME back{};
    if (!date.GetAsSystemTime(back) || back.wYear != now.wYear || back.wMonth != now.wMonth ||
        back.wDay != now.wDay || back.wHour != now.wHour || back.wMinute != now.wMinute ||
        back.wSecond != now.wSecond)
        date.SetStatus(COleDateTime::invalid);
    return date;
}

}  // namespace

CKTCalendarMenuButton::CKTCalendarMenuButton() : m_date(CurrentDate()) {}

CKTCalendarMenuButton::CKTCalendarMenuButton(UINT command, int image, LPCSTR text)
    : CKTToolbarMenuButton(command, nullptr, image, text), m_date(CurrentDate())
{
}

BOOL CKTCalendarMenuButton::GetDateByCmdID(UINT command, COleDateTime& date)
{
    const auto found = DatesByCommand().find(command);
    if (found == DatesByCommand().end()) return FALSE;
    date = found->second;
    return TRUE;
}

void CKTCalendarMenuButton::SetDateByCmdID(UINT command, const COleDateTime& date) { DatesByCommand()[command] = date; }

void CKTCalendarMenuButton::ForgetDates() { DatesByCommand().clear(); }

void CKTCalendarMenuButton::SetDate(const COleDateTime& date, BOOL notifyOthers)
{
    m_date = date;
    DatesByCommand()[m_nID] = date;
    if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr) m_pWndParent->InvalidateRect(Rect());
    if (!notifyOthers) return;
    CObList buttons;
    if (CKTToolBar::FindButtonsByCommand(m_nID, buttons) == 0) return;
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr;) {
        auto* other = DYNAMIC_DOWNCAST(CKTCalendarMenuButton, buttons.GetNext(pos));
        if (other != nullptr && other != this) other->SetDate(date, FALSE);
    }
}

void CKTCalendarMenuButton::OnAttachToParent(CWnd* parent) { AttachAsPicker(parent); }

int CKTCalendarMenuButton::PaintInList(CDC* dc, const CRect& rect, BOOL selected)
{
    return PaintInListWithoutCommand(dc, rect, selected);
}

CKTPopupMenu* CKTCalendarMenuButton::CreatePopupMenu() { return new CCalendarPopup(m_date, m_nID); }

void CKTCalendarMenuButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarMenuButton::CopyFrom(other);
    const auto* source = DYNAMIC_DOWNCAST(CKTCalendarMenuButton, &other);
    if (source == nullptr) return;
    m_date = source->m_date;
    for (int i = 0; i < kSettingCount; ++i) m_nSettings[i] = source->m_nSettings[i];
    DatesByCommand()[m_nID] = m_date;
}

void CKTCalendarMenuButton::SerializeButton(CArchive& archive)
{
    CKTToolbarMenuButton::SerializeButton(archive);
    if (archive.IsStoring()) {
        for (int setting : m_nSettings) archive << LONG(setting);
        return;
    }
    LONG settings[kSettingCount] = {};
    for (LONG& setting : settings) archive >> setting;
    for (int i = 0; i < kSettingCount; ++i) m_nSettings[i] = int(settings[i]);
    CObList buttons;
    CKTToolBar::FindButtonsByCommand(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr;) {
        const auto* live = DYNAMIC_DOWNCAST(CKTCalendarMenuButton, buttons.GetNext(pos));
        if (live != nullptr && live != this) {
            m_date = live->m_date;
            break;
        }
    }
}
