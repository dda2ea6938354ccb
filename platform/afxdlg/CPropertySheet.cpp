/*
 * Builds a tabbed or wizard dialog in memory, hosts the pages and steers the changes between them.
 * OnInitDialog adds the tabs, lays out the window and activates the starting page; a page's window
 * is made when it is first needed. Clicks, keys, tab notifications and PSM messages lead to shared
 * routines such as ActivatePage and ApplyAll, which consult the pages through WM_NOTIFY. The
 * shared state is the page list, m_active as an index into it (-1 for none), and m_changed, the
 * handles of pages with unapplied edits.
 */
#include "platform/afxdlg/CPropertySheet.h"

#include <afx.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "platform/afxdlg/DialogShared.h"
#include "platform/dialog/DialogInternal.h"
#include "platform/dialog/DialogTemplate.h"
#include "platform/dialog/TemplateWriter.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// Layout in dialog units of the sheet's font.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
// This font size and the face below serve when there is no page or the first page's template names
// no font.
constexpr WORD kDefaultPoints = 8;
const char* const kDefaultFace = "MS Shell Dlg";

// Styles that would give the page a frame of its own, keep it disabled, or show it before it has
// been placed.
constexpr DWORD kPageStylesRemoved =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DISABLED | WS_VISIBLE | WS_THICKFRAME | DS_MODALFRAME;
// DS_CONTROL makes the dialog manager treat the page's controls as part of the sheet, so Tab moves
// from one into the other.
constexpr DWORD kPageStylesAdded = WS_CHILD | DS_CONTROL | WS_TABSTOP | DS_3DLOOK;

std::string LoadText(UINT id)
{
    char text[128] = {};
    AfxLoadString(id, text, sizeof text);
    return text;
}

// A page template made fit to live in the sheet: a DS_CONTROL child, no caption or frame.
std::vector<BYTE> CorrectedPageTemplate(const void* data, size_t size, bool* ok)
{
    marlevo::dialog::DialogTemplateData parsed;
    size_t used = 0;
    *ok = marlevo::dialog::ReadDialogTemplate(data, size, &parsed, &used) == ERROR_SUCCESS;
    if (!*ok)
        return {};
    // Parsing found the real length, so exactly the template is copied even when `size` was only
    // an upper limit.
    std::vector<BYTE> bytes(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + used);
    // A plain template begins with its style. An extended one first has version and signature (2
    // bytes each), help id and extended style (4 each), which makes 12.
    const size_t styleOffset = parsed.extended ? 12 : 0;
    DWORD style = 0;
    std::memcpy(&style, bytes.data() + styleOffset, sizeof style);
    style = (style & ~kPageStylesRemoved) | kPageStylesAdded;
    std::memcpy(bytes.data() + styleOffset, &style, sizeof style);
    return bytes;
}

bool ReadPageTemplate(const CPropertyPage* page, marlevo::dialog::DialogTemplateData* parsed)
{
    const void* data = nullptr;
    size_t size = 0;
    HINSTANCE instance = nullptr;
    return page->TemplateBytes(&data, &size, &instance) &&
           marlevo::dialog::ReadDialogTemplate(data, size, parsed) == ERROR_SUCCESS;
}

}  // namespace

CPropertySheet::CPropertySheet()
{
    CommonConstruct(nullptr, 0);
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
{
    CommonConstruct(parent, selectPage);
    m_caption = LoadText(captionId).c_str();
    // Borrows the text of m_caption, so it is set again after each assignment to that string.
    m_psh.pszCaption = m_caption;
}

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
{
    CommonConstruct(parent, selectPage);
    m_caption = caption ? caption : "";
    m_psh.pszCaption = m_caption;
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd)
        DestroyWindow();
}

void CPropertySheet::CommonConstruct(CWnd* parent, UINT selectPage)
{
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = selectPage;
    m_pParentWnd = parent;
}

// ---- Pages --------------------------------------------------------------------------------------

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page)
        return;
    // Only the pointer is kept: the caller owns the page and must keep it alive while it is in the
    // list. RemovePage destroys the page's window, not the object.
    m_pages.push_back(page);
    m_psh.nPages = UINT(m_pages.size());
    if (m_hWnd)
        AddTab(int(m_pages.size()) - 1);
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    RemovePage(GetPageIndex(page));
}

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[size_t(index)];
    // The page to the right takes over, or the one to the left if this is the last. It is
    // activated without PSN_KILLACTIVE, so the page being removed cannot object.
    if (m_hWnd && index == m_active) {
        // Another page takes over before this one goes.
        const int other = index + 1 < GetPageCount() ? index + 1 : index - 1;
        if (other >= 0)
            ActivatePage(other, false);
    }
    if (page->m_hWnd)
        page->DestroyWindow();
    m_pages.erase(m_pages.begin() + index);
    m_psh.nPages = UINT(m_pages.size());
    if (m_hWnd) {
        ::SendDlgItemMessageA(m_hWnd, AFX_IDC_TAB_CONTROL, TCM_DELETEITEM, WPARAM(index), 0);
        // Later pages move down by one. When active page 1 of three is removed, page 2 has taken
        // over, and m_active drops from 2 to 1 to keep naming it. If no page could take over, -1
        // records that none is active.
        if (m_active > index)
            --m_active;
        else if (m_active == index)
            m_active = -1;
    }
}

int CPropertySheet::GetPageCount() const
{
    return int(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    // Before the window exists, the page chosen to start with counts as the active one.
    return GetPage(m_hWnd ? m_active : int(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const
{
    return m_hWnd ? m_active : int(m_psh.nStartPage);
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (!m_hWnd) {
        m_psh.nStartPage = UINT(index);
        return index >= 0 && index < GetPageCount();
    }
    // With a window the change goes through PSM_SETCURSEL, so the current page is asked to let go
    // and may refuse.
    return BOOL(SendMessage(PSM_SETCURSEL, WPARAM(index)));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

void CPropertySheet::SetTitle(LPCSTR title, UINT style)
{
    m_caption = title ? title : "";
    m_psh.pszCaption = m_caption;
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (style & PSH_PROPTITLE);
    // m_caption keeps the plain title. The handler of PSM_SETTITLE adds the prefix to its own
    // copy, so repeated calls do not pile prefixes up.
    if (m_hWnd)
        SendMessage(PSM_SETTITLE, style, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_caption)));
}

void CPropertySheet::SetWizardMode()
{
    // Has to be set before the window is created: BuildTemplate chooses the buttons by this flag,
    // and an existing window keeps those it has.
    m_psh.dwFlags |= PSH_WIZARD;
}

BOOL CPropertySheet::IsWizard() const
{
    return (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0;
}

void CPropertySheet::SetWizardButtons(DWORD flags)
{
    SendMessage(PSM_SETWIZBUTTONS, 0, LPARAM(flags));
}

void CPropertySheet::SetFinishText(LPCSTR text)
{
    SendMessage(PSM_SETFINISHTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void CPropertySheet::PressButton(int button)
{
    SendMessage(PSM_PRESSBUTTON, WPARAM(button));
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    // One wrapper is reused, and its handle is looked up on each call, which is why a const method
    // has to write to it. The handle is null while there is no window.
    auto& wrapper = const_cast<CTabCtrl&>(m_tabWrapper);
    wrapper.m_hWnd = m_hWnd ? ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL) : nullptr;
    return &wrapper;
}

void CPropertySheet::EndDialog(int result)
{
    // From here on PSM_GETCURRENTPAGEHWND answers null, which is how the message loop of a
    // modeless sheet learns that it is time to destroy it.
    m_ended = true;
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(result);
    ::EndDialog(m_hWnd, result);
}

// ---- Creation -----------------------------------------------------------------------------------

std::vector<BYTE> CPropertySheet::BuildTemplate(DWORD style, DWORD exStyle) const
{
    // The sheet speaks in the first page's font.
    WORD points = kDefaultPoints;
    std::string face = kDefaultFace;
    marlevo::dialog::DialogTemplateData first;
    if (!m_pages.empty() && ReadPageTemplate(m_pages.front(), &first) && (first.style & DS_SETFONT)) {
        points = first.pointSize;
        face = first.face;
    }
    // The rectangles in this template are provisional: LayOut sets the real sizes and positions
    // once the window and its font exist.
    marlevo::dialog::TemplateWriter writer(style, exStyle, RECT{0, 0, 200, 150}, std::string(m_caption), points, face);
    const RECT button{0, 0, kButtonWidth, kButtonHeight};
    const DWORD push = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // A wizard has the tab control too, only hidden, so inserting, deleting and selecting tabs
    // needs no separate case for it.
    writer.AddItem("SysTabControl32", "", AFX_IDC_TAB_CONTROL,
                   WS_CHILD | WS_TABSTOP | WS_GROUP | WS_CLIPSIBLINGS | (IsWizard() ? 0 : WS_VISIBLE) |
                       (m_bStacked ? TCS_MULTILINE : 0),
                   RECT{0, 0, 10, 10});
    if (IsWizard()) {
        writer.AddItem("Button", LoadText(AFX_IDS_PS_BACK), ID_WIZBACK, push | WS_GROUP, button);
        writer.AddItem("Button", LoadText(AFX_IDS_PS_NEXT), ID_WIZNEXT, push | BS_DEFPUSHBUTTON, button);
        // Finish starts hidden, until PSM_SETWIZBUTTONS or PSM_SETFINISHTEXT shows it.
        writer.AddItem("Button", LoadText(AFX_IDS_PS_FINISH), ID_WIZFINISH, push & ~WS_VISIBLE, button);
        writer.AddItem("Static", "", AFX_IDC_WIZARD_LINE, WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, RECT{0, 0, 10, 1});
        writer.AddItem("Button", LoadText(AFX_IDS_PS_CANCEL), IDCANCEL, push, button);
    } else {
        writer.AddItem("Button", LoadText(AFX_IDS_PS_OK), IDOK, push | WS_GROUP | BS_DEFPUSHBUTTON, button);
        writer.AddItem("Button", LoadText(AFX_IDS_PS_CANCEL), IDCANCEL, push, button);
        // Apply and Help always exist; the sheet's flags only show them.
        const DWORD applyShown = (m_psh.dwFlags & PSH_NOAPPLYNOW) ? 0 : WS_VISIBLE;
        // Apply starts disabled; UpdateApply enables it once a page reports a change.
        writer.AddItem("Button", LoadText(AFX_IDS_PS_APPLY_NOW), ID_APPLY_NOW,
                       (push & ~WS_VISIBLE) | applyShown | WS_DISABLED, button);
    }
    const DWORD helpShown = (m_psh.dwFlags & PSH_HASHELP) ? WS_VISIBLE : 0;
    writer.AddItem("Button", LoadText(AFX_IDS_PS_HELP), IDHELP, (push & ~WS_VISIBLE) | helpShown, button);
    return writer.Bytes();
}

BOOL CPropertySheet::CreateSheetWindow(HWND owner, DWORD style, DWORD exStyle)
{
    const std::vector<BYTE> bytes = BuildTemplate(style, exStyle);
    // The state is reset before the window is made, because OnInitDialog runs during the creation
    // and already activates a page. It also lets the same object be shown a second time.
    m_active = -1;
    m_ended = false;
    m_changed.clear();
    return marlevo::afxdlg::CreateDialogWindow(*this, bytes.data(), bytes.size(), owner, AfxGetResourceHandle());
}

INT_PTR CPropertySheet::DoModal()
{
    m_modal = true;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP;
    const INT_PTR result = marlevo::afxdlg::RunModalWindow(
        *this, m_pParentWnd, &m_hWndTop, [&](HWND owner) { return CreateSheetWindow(owner, style, WS_EX_DLGMODALFRAME); });
    m_modal = false;
    return result;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle)
{
    if (style == DWORD(-1))
        style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | WS_VISIBLE;
    m_psh.dwFlags |= PSH_MODELESS;
    m_pParentWnd = parent;
    HWND owner = parent ? parent->m_hWnd : (AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr);
    return CreateSheetWindow(owner, style, exStyle);
}

// ---- Initialisation and layout ------------------------------------------------------------------

void CPropertySheet::AddTab(int index)
{
    CPropertyPage* page = m_pages[size_t(index)];
    std::string label;
    // The page's own title comes first, then the caption in its template; if that cannot be read,
    // the tab stays blank.
    if ((page->m_psp.dwFlags & PSP_USETITLE) && page->m_psp.pszTitle) {
        label = page->m_psp.pszTitle;
    } else {
        marlevo::dialog::DialogTemplateData parsed;
        if (ReadPageTemplate(page, &parsed))
            label = parsed.caption;
    }
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = label.data();
    ::SendDlgItemMessageA(m_hWnd, AFX_IDC_TAB_CONTROL, TCM_INSERTITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&item));
}

BOOL CPropertySheet::OnInitDialog()
{
    // The order matters: the tabs affect how much room the tab control needs around a page, and
    // the first page is placed in the area the layout produces.
    for (int i = 0; i < GetPageCount(); ++i)
        AddTab(i);
    LayOut();
    if (IsWizard())
        SendMessage(DM_SETDEFID, ID_WIZNEXT);
    // The window was created with the plain caption; this call adds the prefix.
    if (m_psh.dwFlags & PSH_PROPTITLE)
        SetTitle(m_caption, PSH_PROPTITLE);
    const int start = int(m_psh.nStartPage) < GetPageCount() ? int(m_psh.nStartPage) : 0;
    if (GetPageCount() > 0)
        ActivatePage(start, false);
    return TRUE;
}

SIZE CPropertySheet::LargestPageUnits() const
{
    // Width and height are maximised separately and may come from different pages: 200 by 100 and
    // 150 by 180 give 200 by 180. The sizes come from the templates, so no page window is needed.
    // Unreadable templates are skipped.
    SIZE largest{0, 0};
    for (const CPropertyPage* page : m_pages) {
        marlevo::dialog::DialogTemplateData parsed;
        if (!ReadPageTemplate(page, &parsed))
            continue;
        largest.cx = std::max(largest.cx, LONG(parsed.cx));
        largest.cy = std::max(largest.cy, LONG(parsed.cy));
    }
    return largest;
}

void CPropertySheet::ShowButton(int id, bool show)
{
    if (HWND button = ::GetDlgItem(m_hWnd, id))
        ::ShowWindow(button, show ? SW_SHOWNA : SW_HIDE);
}

// Everything is placed in pixels of the sheet's dialog units: the tab
// control around the largest page, the buttons in a row below it on the
// right (a wizard: the page, a line, then the buttons), and the sheet sized
// to hold them.
void CPropertySheet::LayOut()
{
    const SIZE pageUnits = LargestPageUnits();
    RECT units{kMargin, kMargin, kMargin + pageUnits.cx, kMargin + pageUnits.cy};
    RECT page = units;
    ::MapDialogRect(m_hWnd, &page);
    // Serves as four separate lengths converted in one call: left and right scale with the font's
    // width, top and bottom with its height. With base units of 8 by 16 pixels, 7, 4, 50 and 14
    // become 14, 8, 100 and 28.
    RECT metrics{kMargin, kButtonGap, kButtonWidth, kButtonHeight};
    ::MapDialogRect(m_hWnd, &metrics);
    const int margin = metrics.left;
    const int gap = metrics.top;
    const int buttonWidth = metrics.right;
    const int buttonHeight = metrics.bottom;

    HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    RECT area = page;
    // TCM_ADJUSTRECT with TRUE turns the page's rectangle into that of a tab control able to
    // display it, which reaches further up and left. The offset brings its corner back to the
    // margin. In a wizard the area is the page's rectangle itself.
    if (!IsWizard() && tab) {
        ::SendMessageA(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
        ::OffsetRect(&area, margin - area.left, margin - area.top);
    }
    if (tab)
        ::SetWindowPos(tab, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    int y = area.bottom + margin;
    if (IsWizard()) {
        ::SetWindowPos(::GetDlgItem(m_hWnd, AFX_IDC_WIZARD_LINE), nullptr, 0, y, area.right + margin, 2,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        y += 2 + margin;
    }
    // Right to left: Help, then Apply or Cancel, ...; Finish shares Next's place.
    const int rightToLeft[] = {IDHELP, ID_APPLY_NOW, IDCANCEL, IDOK, ID_WIZNEXT, ID_WIZBACK};
    int right = area.right;
    for (int id : rightToLeft) {
        HWND button = ::GetDlgItem(m_hWnd, id);
        // Missing and hidden buttons take no room. With a right edge of 500, a width of 100 and a
        // gap of 8, and neither Help nor Apply shown, Cancel starts at 400 and OK at 292. The
        // style bit is read because IsWindowVisible would be false for every button while the
        // sheet itself is hidden.
        if (!button || !(::GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE))
            continue;
        ::SetWindowPos(button, nullptr, right - buttonWidth, y, buttonWidth, buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        // Finish is moved along even while hidden, so it is in place whenever it is shown later.
        if (id == ID_WIZNEXT) {
            ::SetWindowPos(::GetDlgItem(m_hWnd, ID_WIZFINISH), nullptr, right - buttonWidth, y, buttonWidth,
                           buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
            right -= buttonWidth;  // Back sits flush against Next
        } else {
            right -= buttonWidth + gap;
        }
    }
    // Starts as the client size. AdjustWindowRectEx extends it outwards on each side, possibly to
    // negative coordinates, so the outer size is taken from differences.
    RECT frame{0, 0, area.right + margin, y + buttonHeight + margin};
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(GetStyle() & WS_CHILD))
        CenterWindow(m_pParentWnd);
}

RECT CPropertySheet::PageRect() const
{
    const SIZE pageUnits = LargestPageUnits();
    RECT page{kMargin, kMargin, kMargin + pageUnits.cx, kMargin + pageUnits.cy};
    ::MapDialogRect(m_hWnd, &page);
    HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    // A wizard's page lies directly at the margins. With tabs, the rectangle is worked out from
    // where the tab control is now.
    if (IsWizard() || !tab)
        return page;
    // The tab control's display area, in the sheet's client coordinates.
    RECT area{};
    ::GetWindowRect(tab, &area);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    ::SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return area;
}

bool CPropertySheet::MakePage(int index)
{
    CPropertyPage* page = m_pages[size_t(index)];
    // A page's window is made once and reused, so going back to a page finds its controls as they
    // were.
    if (page->m_hWnd)
        return true;
    const void* data = nullptr;
    size_t size = 0;
    HINSTANCE instance = nullptr;
    if (!page->TemplateBytes(&data, &size, &instance))
        return false;
    bool ok = false;
    const std::vector<BYTE> corrected = CorrectedPageTemplate(data, size, &ok);
    // Making a page moves no focus: the activation decides where it goes.
    const HWND focus = ::GetFocus();
    if (!ok || !page->CreatePage(corrected.data(), corrected.size(), m_hWnd, instance))
        return false;
    if (focus && ::IsWindow(focus) && ::GetFocus() != focus)
        ::SetFocus(focus);
    // Pages lie above the tab control (which clips its siblings above it), so
    // its drawing never covers them; so they also come first in the tab order.
    const RECT area = PageRect();
    ::SetWindowPos(page->m_hWnd, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                   SWP_NOACTIVATE | SWP_HIDEWINDOW);
    return true;
}

// The tab control may have moved since the page was made: an activation
// puts the page in its display area again.
void CPropertySheet::PlacePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page || !page->m_hWnd)
        return;
    const RECT area = PageRect();
    ::SetWindowPos(page->m_hWnd, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                   SWP_NOACTIVATE | SWP_NOZORDER);
}

// ---- Page changes -------------------------------------------------------------------------------

LRESULT CPropertySheet::Notify(HWND page, UINT code, LPARAM lParam) const
{
    // The structure lives on the stack, which suffices because SendMessage returns only after the
    // page has handled it; a page must not keep the pointer. What the returned answer means
    // depends on the code.
    PSHNOTIFY notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = 0;
    notify.hdr.code = code;
    notify.lParam = lParam;
    return ::SendMessageA(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

bool CPropertySheet::KillActive()
{
    CPropertyPage* page = GetPage(m_active);
    // True means the sheet may move on. Without an active page or its window there is nobody to
    // ask; otherwise 0 is consent, and a page whose data fails validation answers nonzero.
    return !page || !page->m_hWnd || Notify(page->m_hWnd, PSN_KILLACTIVE) == 0;
}

// The new page hears PSN_SETACTIVE and may refuse (-1) or name another page
// by its template id; the old one is hidden only once the new one agreed.
bool CPropertySheet::ActivatePage(int index, bool killFirst)
{
    // Pages can redirect to one another by template id, and this limit stops two that keep naming
    // each other.
    constexpr int kMaxRedirections = 16;
    for (int hop = 0; hop < kMaxRedirections; ++hop) {
        if (index < 0 || index >= GetPageCount())
            return false;
        // Choosing the page that is already active sends it no notifications.
        if (index == m_active) {
            PlacePage(index);
            return true;
        }
        if (killFirst && !KillActive())
            return false;
        // The old page has agreed once and is not asked again when the new page redirects.
        killFirst = false;
        if (!MakePage(index))
            return false;
        PlacePage(index);
        CPropertyPage* next = m_pages[size_t(index)];
        const LRESULT answer = Notify(next->m_hWnd, PSN_SETACTIVE);
        if (answer == -1)
            return false;
        if (answer != 0) {
            // On a step from page 0 to page 1, where page 1 names the template of page 3, the
            // second round makes and asks page 3; page 1 stays hidden and m_active goes from 0 to
            // 3. An unknown id gives -1, which the range check above turns into failure.
            index = IndexOfTemplate(answer);
            continue;
        }
        CPropertyPage* previous = GetPage(m_active);
        // Read before the windows are shown and hidden, since hiding a window that contains the
        // focus can change it.
        const HWND focus = ::GetFocus();
        const bool focusInPrevious = previous && previous->m_hWnd && ::IsChild(previous->m_hWnd, focus);
        ::ShowWindow(next->m_hWnd, SW_SHOWNA);
        if (previous && previous->m_hWnd)
            ::ShowWindow(previous->m_hWnd, SW_HIDE);
        // Updated only after the switch, because `previous` is found through the old value.
        // TCM_SETCURSEL sends no selection notifications, so the next line does not lead back into
        // OnNotify.
        m_active = index;
        ::SendDlgItemMessageA(m_hWnd, AFX_IDC_TAB_CONTROL, TCM_SETCURSEL, WPARAM(index), 0);
        // The focus enters the new page if it was in the old one, nowhere, or outside the sheet.
        // If it is on the tab control it stays there, so the arrow keys can go on turning pages.
        if (focusInPrevious || !focus || !::IsChild(m_hWnd, focus)) {
            if (HWND first = ::GetNextDlgTabItem(next->m_hWnd, nullptr, FALSE))
                SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
        }
        return true;
    }
    return false;
}

int CPropertySheet::IndexOfTemplate(LRESULT templateId) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        LPCSTR name = m_pages[size_t(i)]->m_psp.pszTemplate;
        // Only pages whose template is given by number can be found; a template named by a string
        // never matches. If pages share a template, the first one wins.
        if (name && IS_INTRESOURCE(name) && LRESULT(reinterpret_cast<UINT_PTR>(name)) == templateId)
            return i;
    }
    return -1;
}

int CPropertySheet::IndexOfWindow(HWND page) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[size_t(i)]->m_hWnd == page)
            return i;
    }
    return -1;
}

// PSN_APPLY to every page made so far, in order; a page answering
// PSNRET_INVALID becomes active, PSNRET_INVALID_NOCHANGEPAGE keeps the
// current one. The active page must let go first (PSN_KILLACTIVE).
bool CPropertySheet::ApplyAll(bool closing)
{
    if (!KillActive())
        return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[size_t(i)];
        // A page that was never made has no window and so no edits to apply.
        if (!page->m_hWnd)
            continue;
        // The last argument tells the page whether the sheet is closing (OK) or staying open
        // (Apply).
        const LRESULT answer = Notify(page->m_hWnd, PSN_APPLY, closing);
        if (answer == PSNRET_INVALID) {
            ActivatePage(i, false);
            return false;
        }
        if (answer == PSNRET_INVALID_NOCHANGEPAGE)
            return false;
    }
    // Reached only when no page refused. After a refusal halfway, earlier pages have already
    // applied their data, but the list still names the changed pages and Apply stays enabled.
    m_changed.clear();
    UpdateApply();
    return true;
}

void CPropertySheet::Cancel()
{
    CPropertyPage* active = GetPage(m_active);
    if (active && active->m_hWnd && Notify(active->m_hWnd, PSN_QUERYCANCEL) != 0)
        return;  // the page wants the sheet to stay
    // Only the active page could veto. Now each page that has a window is told to reset, and the
    // answers are not looked at.
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd)
            Notify(page->m_hWnd, PSN_RESET);
    }
    EndDialog(IDCANCEL);
}

// Back or Next: the page answers 0 (its neighbour), -1 (stay) or a template id.
void CPropertySheet::WizardStep(UINT code)
{
    CPropertyPage* active = GetPage(m_active);
    if (!active || !active->m_hWnd)
        return;
    const LRESULT answer = Notify(active->m_hWnd, code);
    if (answer == -1)
        return;
    // From page 2, an answer of 0 leads to 3 for Next and 1 for Back. An index beyond either end
    // is turned down by ActivatePage, and the wizard stays. The page has a second chance to object
    // there, as PSN_KILLACTIVE follows its answer to the step.
    const int target = answer == 0 ? m_active + (code == PSN_WIZNEXT ? 1 : -1) : IndexOfTemplate(answer);
    ActivatePage(target, true);
}

void CPropertySheet::Finish()
{
    CPropertyPage* active = GetPage(m_active);
    // No PSN_KILLACTIVE is sent on this path, so the data exchange in OnKillActive does not run; a
    // last page that needs its data does that in OnWizardFinish.
    if (active && active->m_hWnd && Notify(active->m_hWnd, PSN_WIZFINISH) != 0)
        return;
    EndDialog(ID_WIZFINISH);
}

void CPropertySheet::UpdateApply()
{
    // A wizard has no such button, and the call then does nothing.
    if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW))
        ::EnableWindow(apply, !m_changed.empty());
}

// ---- Messages -----------------------------------------------------------------------------------

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // BN_CLICKED is 0, the code the dialog manager also uses when Enter or Escape stands for a
    // button, so those keys take the same path as clicks.
    if (HIWORD(wParam) != BN_CLICKED)
        return CWnd::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDOK:
        // If a page refuses, the sheet stays open, and ApplyAll has already brought up that page
        // if its answer asked for it.
        if (ApplyAll(true))
            EndDialog(IDOK);
        return TRUE;
    case IDCANCEL: Cancel(); return TRUE;
    case ID_APPLY_NOW: ApplyAll(false); return TRUE;
    case IDHELP:
        if (CPropertyPage* active = GetPage(m_active))
            Notify(active->m_hWnd, PSN_HELP);
        return TRUE;
    case ID_WIZBACK: WizardStep(PSN_WIZBACK); return TRUE;
    case ID_WIZNEXT: WizardStep(PSN_WIZNEXT); return TRUE;
    case ID_WIZFINISH: Finish(); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
    }
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == AFX_IDC_TAB_CONTROL) {
        if (header->code == TCN_SELCHANGING) {
            *result = !KillActive();  // a veto keeps the tab where it is
            return TRUE;
        }
        if (header->code == TCN_SELCHANGE) {
            const int chosen = int(::SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
            // The old page already agreed at TCN_SELCHANGING, hence no second question. The
            // control has moved its selection by now, so a refusal from the new page needs it set
            // back to m_active.
            if (!ActivatePage(chosen, false))
                ::SendMessageA(header->hwndFrom, TCM_SETCURSEL, WPARAM(m_active), 0);
            *result = 0;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down and Ctrl+Page Up turn the pages.
    const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (msg->message == WM_KEYDOWN && control && !IsWizard() && GetPageCount() > 0 &&
        (msg->wParam == VK_TAB || msg->wParam == VK_NEXT || msg->wParam == VK_PRIOR)) {
        const bool back = msg->wParam == VK_PRIOR || (msg->wParam == VK_TAB && (::GetKeyState(VK_SHIFT) & 0x8000));
        const int count = GetPageCount();
        // In C++ the remainder takes the sign of the dividend, so the count is added before the
        // second one: back from page 0 of 4 gives -1, then 3, and forward from page 3 gives 0.
        ActivatePage(((m_active + (back ? -1 : 1)) % count + count) % count, true);
        // The key is used up even if the page refuses to leave, so it does not also move the
        // focus.
        return TRUE;
    }
    return ::IsDialogMessageA(m_hWnd, msg);
}

// Returns whether the message belongs to the sheet and puts the reply in *result. Pages, this
// class's own methods and code that knows only the window handle all come in this way.
bool CPropertySheet::HandleSheetMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case PSM_SETCURSEL: {
        // A page pointer in lParam takes precedence over the index in wParam.
        const int index = lParam ? GetPageIndex(reinterpret_cast<CPropertyPage*>(lParam)) : int(wParam);
        *result = ActivatePage(index, true);
        return true;
    }
    case PSM_SETCURSELID: *result = ActivatePage(IndexOfTemplate(lParam), true); return true;
    case PSM_GETTABCONTROL: *result = reinterpret_cast<LRESULT>(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL)); return true;
    case PSM_GETCURRENTPAGEHWND: {
        CPropertyPage* active = GetPage(m_active);
        *result = reinterpret_cast<LRESULT>(m_ended || !active ? nullptr : active->m_hWnd);
        return true;
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
        const HWND page = reinterpret_cast<HWND>(wParam);
        // Removing first keeps each page in the list at most once, so a single PSM_UNCHANGED
        // cancels any number of PSM_CHANGED. Apply stays enabled while another page is still
        // listed.
        m_changed.erase(std::remove(m_changed.begin(), m_changed.end(), page), m_changed.end());
        if (message == PSM_CHANGED)
            m_changed.push_back(page);
        UpdateApply();
        *result = 0;
        return true;
    }
    // For changes that can no longer be taken back. Only the text of the OK button changes; its id
    // stays IDOK, so a click still applies and closes.
    case PSM_CANCELTOCLOSE:
        ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
        ::SetDlgItemTextA(m_hWnd, IDOK, LoadText(AFX_IDS_PS_CLOSE).c_str());
        *result = 0;
        return true;
    case PSM_QUERYSIBLINGS:
        *result = 0;
        // Pages are asked in order, and the first nonzero reply ends the round and becomes the
        // answer.
        for (CPropertyPage* page : m_pages) {
            if (page->m_hWnd && (*result = ::SendMessageA(page->m_hWnd, PSM_QUERYSIBLINGS, wParam, lParam)) != 0)
                break;
        }
        return true;
    case PSM_APPLY: *result = ApplyAll(false); return true;
    case PSM_SETTITLE: {
        std::string title = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (wParam & PSH_PROPTITLE)
            title = "Properties for " + title;
        SetWindowText(title.c_str());
        *result = 0;
        return true;
    }
    case PSM_SETWIZBUTTONS: {
        const DWORD flags = DWORD(lParam);
        // Either flag shows Finish, but only PSWIZB_FINISH enables it. Without PSH_WIZARDHASFINISH
        // it takes Next's place: for PSWIZB_BACK with PSWIZB_FINISH, Back is enabled, Next is
        // hidden, and Finish appears as the default button.
        const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
        ::EnableWindow(::GetDlgItem(m_hWnd, ID_WIZBACK), (flags & PSWIZB_BACK) != 0);
        ::EnableWindow(::GetDlgItem(m_hWnd, ID_WIZNEXT), (flags & PSWIZB_NEXT) != 0);
        ::EnableWindow(::GetDlgItem(m_hWnd, ID_WIZFINISH), (flags & PSWIZB_FINISH) != 0);
        const bool finishReplacesNext = finish && !(m_psh.dwFlags & PSH_WIZARDHASFINISH);
        ShowButton(ID_WIZNEXT, !finishReplacesNext);
        ShowButton(ID_WIZFINISH, finish);
        SendMessage(DM_SETDEFID, finishReplacesNext ? ID_WIZFINISH : ID_WIZNEXT);
        *result = 0;
        return true;
    }
    case PSM_SETFINISHTEXT:
        ::SetDlgItemTextA(m_hWnd, ID_WIZFINISH, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        // Finish becomes the only step left: the other two are hidden, not just disabled.
        ShowButton(ID_WIZBACK, false);
        ShowButton(ID_WIZNEXT, false);
        ShowButton(ID_WIZFINISH, true);
        ::EnableWindow(::GetDlgItem(m_hWnd, ID_WIZFINISH), TRUE);
        SendMessage(DM_SETDEFID, ID_WIZFINISH);
        *result = 0;
        return true;
    case PSM_PRESSBUTTON: {
        // The order is that of the PSBTN_ constants, from 0 for Back to 6 for Help, because wParam
        // indexes the table directly. Entries must not be rearranged.
        static const int kIds[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
        if (wParam < std::size(kIds)) {
            HWND button = ::GetDlgItem(m_hWnd, kIds[wParam]);
            // A disabled button ignores the request, as it would a click. The command is posted,
            // so a page that calls this from within a notification finishes its work before the
            // sheet acts.
            if (button && ::IsWindowEnabled(button))
                PostMessage(WM_COMMAND, MAKEWPARAM(kIds[wParam], BN_CLICKED), reinterpret_cast<LPARAM>(button));
        }
        *result = 0;
        return true;
    }
    case PSM_ISDIALOGMESSAGE: *result = ::IsDialogMessageA(m_hWnd, reinterpret_cast<LPMSG>(lParam)); return true;
    case PSM_HWNDTOINDEX: *result = IndexOfWindow(reinterpret_cast<HWND>(wParam)); return true;
    case PSM_INDEXTOHWND: {
        // An index out of range gives a null page and so a null handle.
        CPropertyPage* page = GetPage(int(wParam));
        *result = reinterpret_cast<LRESULT>(page ? page->m_hWnd : nullptr);
        return true;
    }
    case PSM_IDTOINDEX: *result = IndexOfTemplate(lParam); return true;
    case PSM_INDEXTOID: {
        CPropertyPage* page = GetPage(int(wParam));
        *result = page ? LRESULT(reinterpret_cast<UINT_PTR>(page->m_psp.pszTemplate)) : 0;
        return true;
    }
    default: return false;
    }
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    LRESULT result = 0;
    // Sheet messages are tried before the base class and its message map, so a handler for a PSM
    // message in a derived class's map is not reached.
    if (HandleSheetMessage(message, wParam, lParam, &result))
        return result;
    return CWnd::WindowProc(message, wParam, lParam);
}
