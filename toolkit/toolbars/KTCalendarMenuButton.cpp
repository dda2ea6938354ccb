/*
 * A toolbar button that opens a calendar popup and keeps one date in step for each command.
 * SetDate is the centre: it stores the date in the button and in a map by command id, then passes
 * it to the other buttons and the calendar bars with that command. The map belongs to no button,
 * so a date can be read or set by id without one. The date is not archived; a loaded button takes
 * it from a live button with the same command.
 */
#include "toolkit/toolbars/KTCalendarMenuButton.h"

#include <map>

#include "platform/mfc/Archive.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/planner/calendar/KTCalendarBar.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTCalendarPopup.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTToolBar.h"

IMPLEMENT_SERIAL(CKTCalendarMenuButton, CKTToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

namespace {

// Built on first use, so it is ready even for a caller that runs during static initialisation.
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
    // Compared down to the second; milliseconds are left out.
    if (!date.GetAsSystemTime(back) || back.wYear != now.wYear || back.wMonth != now.wMonth ||
        back.wDay != now.wDay || back.wHour != now.wHour || back.wMinute != now.wMinute ||
        back.wSecond != now.wSecond)
        date.SetStatus(COleDateTime::invalid);
    return date;
}

// Every calendar bar among the toolbars with this command shows the date.
void ShowDateOnCalendarBars(UINT command, const COleDateTime& date)
{
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION pos = bars.GetHeadPosition(); pos != nullptr;) {
        auto* bar = dynamic_cast<CKTCalendarBar*>(bars.GetNext(pos));
        // A bar whose calendar has no window yet is passed over.
        if (bar != nullptr && bar->GetCommand() == command && bar->GetCalendar().GetSafeHwnd() != nullptr) {
            bar->GetCalendar().SetDate(date);
        }
    }
}

constexpr int kDownArrowGlyph = 0, kRightArrowGlyph = 1;
constexpr int kArrowGap = 2;

}  // namespace

// A new button does not enter its date in the map, so GetDateByCmdID can still return FALSE while
// such a button exists.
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

// Changes the map alone: buttons and calendar bars keep the date they show.
void CKTCalendarMenuButton::SetDateByCmdID(UINT command, const COleDateTime& date) { DatesByCommand()[command] = date; }

void CKTCalendarMenuButton::ForgetDates() { DatesByCommand().clear(); }

void CKTCalendarMenuButton::SetDate(const COleDateTime& date, BOOL notifyOthers)
{
    m_date = date;
    DatesByCommand()[m_nID] = date;
    if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr) m_pWndParent->InvalidateRect(Rect());
    if (!notifyOthers) return;
    CObList buttons;
    CKTToolBar::FindButtonsByCommand(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr;) {
        auto* other = DYNAMIC_DOWNCAST(CKTCalendarMenuButton, buttons.GetNext(pos));
        // FALSE stops the others from notifying in turn, which would otherwise go round without
        // end between two buttons of one command.
        if (other != nullptr && other != this) other->SetDate(date, FALSE);
    }
    ShowDateOnCalendarBars(m_nID, date);
}

BOOL CKTCalendarMenuButton::OnClick(CWnd* window, BOOL delayed)
{
    // A menu-only button's click opens the popup wherever it lands.
    const BOOL menuOnly = m_bMenuOnly;
    // The flag is raised just for the base class's click handling and put back afterwards, so the
    // button's own setting survives.
    m_bMenuOnly = TRUE;
    const BOOL taken = CKTToolbarMenuButton::OnClick(window, delayed);
    m_bMenuOnly = menuOnly;
    return taken;
}

// Outside menu mode the rectangle is split into content and arrow. The base class paints the
// content, and arrow and border are added here.
void CKTCalendarMenuButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal,
                                  BOOL customizing, BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons)
{
    if (dc == nullptr) return;
    if (m_bMenuMode) {
        PaintMenuItem(dc, rect, images, customizing, highlighted, grayDisabledButtons);
        return;
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    PaintThemeState(dc, rect, highlighted || m_pPopupMenu != nullptr);
    CRect content = rect;
    if (m_bImage && GetImage() >= 0) {
        const CSize offset = look->GetMenuButtonContentOffset();
        // Half the offset plus one pixel goes off each side: an offset of 6 takes 4 from the left
        // and 4 from the right.
        content.DeflateRect(offset.cx / 2 + 1, offset.cy / 2 + 1);
    }
    const int inset = look->GetMenuButtonInset();
    if (horizontal) {
        content.DeflateRect(0, inset);
    } else {
        content.DeflateRect(inset, 0);
    }
    CSize glyph = CMenuGlyphs::GlyphSize();
    if (KTToolBarClass::IsLargeIcons()) glyph = CSize(glyph.cx * 2, glyph.cy * 2);
    m_rectArrow = content;
    if (horizontal) {
        // The arrow takes the glyph's width plus the gap. With the content ending at 100 and a
        // glyph 9 wide, the arrow starts at 89 and the content now ends there.
        m_rectArrow.left = m_rectArrow.right - glyph.cx - kArrowGap;
        content.right = m_rectArrow.left;
    } else {
        m_rectArrow.top = m_rectArrow.bottom - glyph.cy - kArrowGap;
        content.bottom = m_rectArrow.top;
    }
    const UINT savedStyle = m_nStyle;
    // An open popup makes the button paint as pressed. The bit is only lent: the saved style must
    // come back after the last read of m_nStyle for painting, and before the early returns below.
    if (m_pPopupMenu != nullptr) m_nStyle |= kPressed;
    const BOOL disableFill = m_bDisableFill;
    m_bDisableFill = TRUE;
    // The border is turned off here because it has to enclose the arrow too; it is drawn around
    // the whole rectangle at the end.
    CKTToolbarButton::Paint(dc, content, images, horizontal, customizing, highlighted, FALSE, grayDisabledButtons);
    m_bDisableFill = disableFill;
    const BOOL pressed = (m_nStyle & kPressed) != 0;
    CRect arrow = m_rectArrow;
    // Shifts a copy, so m_rectArrow keeps its unpressed place.
    if (pressed) arrow.OffsetRect(1, 1);
    // While customising, what counts is whether the button can be edited, not whether its command
    // is disabled.
    const BOOL disabled = customizing ? !IsEditable() : (m_nStyle & kDisabled) != 0;
    CMenuGlyphs::DrawCentered(dc, horizontal ? kDownArrowGlyph : kRightArrowGlyph, arrow,
                              disabled ? CMenuGlyphs::kGray : CMenuGlyphs::kBlack);
    m_nStyle = savedStyle;
    if (customizing || !drawBorder) return;
    // Pressed wins over highlighted; 0 means no border.
    const int state = pressed ? 1 : (highlighted ? 2 : 0);
    if (state == 0) return;
    CRect frame = rect;
    look->DrawButtonBorder(dc, LookState(customizing), frame, state);
}

void CKTCalendarMenuButton::OnAttachToParent(CWnd* parent) { AttachAsPicker(parent); }

int CKTCalendarMenuButton::PaintInList(CDC* dc, const CRect& rect, BOOL selected)
{
    return PaintInListWithoutCommand(dc, rect, selected);
}

// The popup starts from the date the button holds at this moment.
CKTPopupMenu* CKTCalendarMenuButton::CreatePopupMenu() { return new CCalendarPopup(m_date, m_nID); }

void CKTCalendarMenuButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarMenuButton::CopyFrom(other);
    const auto* source = DYNAMIC_DOWNCAST(CKTCalendarMenuButton, &other);
    // A source of another class gives only its base part; date and settings stay as they were.
    if (source == nullptr) return;
    m_date = source->m_date;
    for (int i = 0; i < kSettingCount; ++i) m_nSettings[i] = source->m_nSettings[i];
    // The copied date also becomes the one remembered for the command, replacing an earlier entry.
    DatesByCommand()[m_nID] = m_date;
}

void CKTCalendarMenuButton::SerializeButton(CArchive& archive)
{
    CKTToolbarMenuButton::SerializeButton(archive);
    if (archive.IsStoring()) {
        for (int setting : m_nSettings) archive << LONG(setting);
        return;
    }
    // Read in full as LONG before any setting is changed, so an archive that throws midway leaves
    // the old settings whole.
    LONG settings[kSettingCount] = {};
    for (LONG& setting : settings) archive >> setting;
    for (int i = 0; i < kSettingCount; ++i) m_nSettings[i] = int(settings[i]);
    // The first other live button with this command supplies the date. If there is none, the
    // button keeps the date it had before loading.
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
