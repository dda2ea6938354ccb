#include "toolkit/grid/KTGridDateTimeItem.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/base/Locale.h"
#include "platform/mfc/Archive.h"
#include "toolkit/controls/datetime/KTDateTimeValue.h"
#include "toolkit/controls/datetime/KTGridDateTimeCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItemArchiveImage.h"

namespace {

constexpr UINT kDateItemEditorId = 1;
constexpr double kDateItemHalfSecond = 5.787037037037037e-6;
// Every state bit but the checked one.
constexpr int kDateItemStateMask = 959;

// The month display the user's short date format asks for.
int DateItemMonthDisplay()
{
    const CString format = KTUserLocaleText(LOCALE_SSHORTDATE);
    if (format.Find("MMMM") >= 0) return 1;
    if (format.Find("MMM") >= 0) return 0;
    return 2;
}

}  // namespace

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

CString CKTGridDateTimeItem::FormatItem()
{
    if (!m_bChecked) return m_strEmptyText.IsEmpty() ? CString(" ") : m_strEmptyText;
    SYSTEMTIME time{};
    if (m_varValue.vt != VT_DATE || !VariantTimeToSystemTime(m_varValue.date, &time)) return CString();
    char buffer[128];
    CString date, clock;
    if (::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, buffer, sizeof buffer) > 0) date = buffer;
    const DWORD timeFlags = (m_dwOptions & 0x100) != 0 ? 0 : TIME_NOSECONDS;
    if (::GetTimeFormatA(LOCALE_USER_DEFAULT, timeFlags, &time, nullptr, buffer, sizeof buffer) > 0) clock = buffer;
    const DWORD parts = m_dwOptions & 0x6;
    if (parts == 0x2) return date;
    if (parts == 0x4) return clock;
    return !date.IsEmpty() && !clock.IsEmpty() ? date + " " + clock : date + clock;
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
    const BOOL checked = m_bChecked;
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
    const BOOL checked = image.spinMax != 0;
    image.spinMax = 0;
    AssignArchiveImage(image);
    m_dwOptions = static_cast<DWORD>(options);
    m_bChecked = checked;
    if ((m_dwOptions & kCheckBoxOption) != 0 && IsEmptyDate(m_varValue)) {
        // Unchecked: the box offers today's date when it is ticked again.
        m_bChecked = FALSE;
        VARIANT now;
        VariantInit(&now);
        VariantSetDouble(&now, COleDateTime::GetCurrentTime().m_dt, VT_DATE);
        StoreValue(now);
        VariantClear(&now);
    }
    return TRUE;
}

CWnd* CKTGridDateTimeItem::CreateInPlaceEdit(CRect rect, BOOL& setText)
{
    setText = FALSE;
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr || !m_bEnabled || !m_bAllowEdit) return nullptr;
    auto* editor = new CKTGridDateTimeCtrl;
    editor->SetAutoResize(FALSE);
    editor->m_bCheckBoxFullHeight = grid->GetScale() != 1.0;
    if (!editor->Create("", WS_CHILD | BS_NOTIFY, rect, grid, kDateItemEditorId)) {
        delete editor;
        return nullptr;
    }
    editor->SendMessage(WM_SETFONT, static_cast<WPARAM>(grid->SendMessage(WM_GETFONT)), FALSE);
    editor->m_monthFormat = DateItemMonthDisplay();
    editor->SetState(static_cast<int>(GetControlState()), kDateItemStateMask);
    const VARIANT& value = GetValue();
    editor->SetDateValue(value.vt == VT_DATE ? value.date : 0.0);
    if ((m_dwOptions & kCheckBoxOption) != 0) {
        editor->SetChecked(m_bChecked);
        editor->SetUncheckedText(GetLabel(), FALSE);
    }
    if (grid->m_bControlVMMode) editor->SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    const COLORREF text = grid->m_ColorData.textColor;
    const COLORREF back = grid->m_ColorData.backgroundColor;
    editor->SetTextColor(text != CKTGridColorData::kNoColor ? text : globalData.clrWindowText, FALSE);
    editor->SetBackgroundColor(back != CKTGridColorData::kNoColor ? back : globalData.clrWindow, FALSE);
    if (!grid->m_bHiddenEditors) editor->ShowWindow(SW_SHOW);
    CRect window;
    editor->GetWindowRect(window);
    grid->ScreenToClient(window);
    const BOOL list = (editor->GetState() & CKTDateTimeCtrl::kDropDownList) != 0;
    editor->SetDropDownOffset(CPoint(list ? m_Rect.right - window.left - 1 : 0,
                                     std::max(0, static_cast<int>(m_Rect.bottom - window.bottom + 1))));
    return editor;
}

BOOL CKTGridDateTimeItem::OnUpdateValue()
{
    auto* editor = dynamic_cast<CKTDateTimeCtrl*>(GetInPlaceWnd());
    if (editor == nullptr || !CanUpdateValue()) return TRUE;
    const double old = m_varValue.vt == VT_DATE ? m_varValue.date : 0.0;
    const BOOL oldChecked = m_bChecked;
    const BOOL editorChecked = editor->IsChecked();
    editor->SetChecked(TRUE);
    const COleDateTime date = editor->GetDate();
    editor->SetChecked(editorChecked);
    m_bChecked = editorChecked;
    VARIANT value;
    VariantInit(&value);
    VariantSetDouble(&value, date.m_dt, VT_DATE);
    StoreValue(value);
    if (std::fabs(date.m_dt - old) >= kDateItemHalfSecond || oldChecked != m_bChecked) OnItemChanged();
    return TRUE;
}

BOOL CKTGridDateTimeItem::PushChar(UINT ch)
{
    CWnd* editor = GetInPlaceWnd();
    if (m_bEnabled && m_bAllowEdit && editor != nullptr && editor->GetSafeHwnd() != nullptr) {
        editor->SendMessage(WM_KEYDOWN, static_cast<WPARAM>(std::toupper(static_cast<int>(ch))));
        return TRUE;
    }
    OnEndEdit();
    CKTGridCtrl* grid = GetOwnerList();
    if (grid != nullptr && grid->GetSafeHwnd() != nullptr && ::GetCapture() == grid->GetSafeHwnd()) ::ReleaseCapture();
    return FALSE;
}

BOOL CKTGridDateTimeItem::IsEditorPopupOpen() const
{
    const auto* editor = dynamic_cast<const CKTDateTimeCtrl*>(GetInPlaceWnd());
    if (editor == nullptr) return FALSE;
    return editor->GetOpenCalendar() != nullptr || ::IsWindow(editor->GetOpenListPopup());
}

BOOL CKTGridDateTimeItem::OnPopupKeyDown(UINT key)
{
    auto* editor = dynamic_cast<CKTDateTimeCtrl*>(GetInPlaceWnd());
    if (editor == nullptr || !::IsWindow(editor->GetOpenListPopup())) return FALSE;
    editor->SendMessage(WM_KEYDOWN, key);
    return TRUE;
}
