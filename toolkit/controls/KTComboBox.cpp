/*
 * Extends the standard combo box with images, indents and group marks for its items, a prompt
 * text, a hot drop button and themed list scroll bars. Once a window is attached or created,
 * OnAttached wraps its edit and its drop list in member objects, and the item height is worked out
 * from font and image. Messages enter through WindowProc and go on to HandleMessage, which often
 * lets the base class act first and then brings records, flags and picture into line. The item
 * records run parallel to the items, so adding, deleting and clearing have to pass through here.
 * RecreateWithStyle exchanges the window while this object and its records stay.
 */
#include "toolkit/controls/KTComboBox.h"

#include <algorithm>


#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/toolbars/KTToolBar.h"

IMPLEMENT_DYNAMIC(CKTComboBox, CComboBox)

namespace {

// RDW_UPDATENOW paints before RedrawWindow returns, so state that the painting reads has to be set
// before the call.
constexpr UINT kRedrawWhole = RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;

// The combo type is a number in the low two bits, not a set of flags: 1 is simple, 2 drop-down and
// 3 drop-down list. Testing a single bit would take a drop-down list for one of the others.
DWORD ComboType(DWORD style) { return style & 3; }

}  // namespace

CKTComboBox::CKTComboBox() : m_bVisualManagerStyle(globalData.bControlsThemed) {}

CKTComboBox::~CKTComboBox() { FreeItemData(); }

// ---------------------------------------------------------------- item records

void CKTComboBox::EnsureItemData(int index)
{
    // Fills the gap up to the index with null, which stands for an item with default values.
    // Asking for index 5 with two entries resizes to six, and only entry 5 gets a record.
    if (index < 0) return;
    if (int(m_itemData.size()) <= index) m_itemData.resize(size_t(index) + 1, nullptr);
    if (m_itemData[size_t(index)] == nullptr) m_itemData[size_t(index)] = new CKTComboBoxItemData;
}

void CKTComboBox::FreeItemData()
{
    // The vector holds owning raw pointers, so clearing it alone would leak the records. Deleting
    // the null entries does nothing.
    for (CKTComboBoxItemData* record : m_itemData) delete record;
    m_itemData.clear();
}

// Null means either an index out of range or an item without a record, and callers treat both as
// defaults.
const CKTComboBoxItemData* CKTComboBox::GetItemRecord(int index) const
{
    if (index < 0 || index >= int(m_itemData.size())) return nullptr;
    return m_itemData[size_t(index)];
}

int CKTComboBox::GetItemImage(int index) const
{
    const CKTComboBoxItemData* record = GetItemRecord(index);
    return record != nullptr ? record->imageIndex : -1;
}

// Unlike the image lookup this tells the two cases apart: -1 for an index beyond the records, 0
// for an item whose record is missing. MeasureItemSize turns the -1 into 0.
int CKTComboBox::GetItemIndent(int index) const
{
    if (index < 0 || index >= int(m_itemData.size())) return -1;
    const CKTComboBoxItemData* record = m_itemData[size_t(index)];
    return record != nullptr ? record->indent : 0;
}

BOOL CKTComboBox::IsItemGroupStart(int index) const
{
    const CKTComboBoxItemData* record = GetItemRecord(index);
    return record != nullptr && record->groupStart;
}

// Makes the record on first use. A negative index, such as the error result of a failed AddString,
// is ignored here and in the two setters below.
void CKTComboBox::SetItemImage(int index, int image)
{
    if (index < 0) return;
    EnsureItemData(index);
    m_itemData[size_t(index)]->imageIndex = image;
}

void CKTComboBox::SetItemIndent(int index, int indent)
{
    if (index < 0) return;
    EnsureItemData(index);
    m_itemData[size_t(index)]->indent = indent;
}

void CKTComboBox::SetItemGroupStart(int index, BOOL start)
{
    if (index < 0) return;
    EnsureItemData(index);
    m_itemData[size_t(index)]->groupStart = start;
}

DWORD_PTR CKTComboBox::GetItemDataValue(int index) const { return GetItemData(index); }

// ---------------------------------------------------------------- sizes

int CKTComboBox::Scaled(int value) const { return globalUtils.ScaleIntForWindow(value, GetSafeHwnd()); }

bool CKTComboBox::IsOnToolBar() const
{
    CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
    return parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CKTToolBar));
}

bool CKTComboBox::IsOwnerDrawn() const
{
    return GetSafeHwnd() != nullptr && (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

bool CKTComboBox::HasEditWindow() const { return m_wndEdit.GetSafeHwnd() != nullptr; }

// Takes no index and hides the base class's GetItemHeight, which is why RecreateWithStyle writes
// CComboBox::GetItemHeight for the real window's heights.
int CKTComboBox::GetItemHeight() const { return IsOnToolBar() ? m_nItemHeight - Scaled(1) : m_nItemHeight; }

CSize CKTComboBox::GetImageSize() const
{
    // Without any images the size is zero even if SetImageSize stored one, so neither height nor
    // width reserves room for a picture.
    if (m_hImageList == nullptr && m_itemImages.GetCount() == 0) return CSize(0, 0);
    return m_sizeImage;
}

// Only the handle is stored and the destructor does not destroy it, so the caller has to keep the
// image list alive while the combo uses it.
void CKTComboBox::SetImageList(HIMAGELIST images, int padding)
{
    m_hImageList = images;
    m_nImagePadding = padding;
    int cx = 0, cy = 0;
    if (images != nullptr) ImageList_GetIconSize(images, &cx, &cy);
    m_sizeImage = CSize(cx, cy);
    if (GetSafeHwnd() != nullptr) {
        // The height is worked out before it is applied, because ApplyItemHeight reads
        // m_nItemHeight. Without a window both are left until OnAttached.
        RecalcItemHeight();
        ApplyItemHeight();
    }
}

void CKTComboBox::SetImageSize(CSize size, int padding)
{
    m_sizeImage = size;
    m_nImagePadding = padding;
    if (GetSafeHwnd() != nullptr) {
        RecalcItemHeight();
        ApplyItemHeight();
    }
}

// Sets the text margin and the item height. It reads the font with WM_GETFONT, so it has to run
// after a new font has been stored.
void CKTComboBox::RecalcItemHeight()
{
    if (GetSafeHwnd() == nullptr) return;
    CKTWindowDpiState dpiScope(GetSafeHwnd());
    m_nTextMargin = Scaled(2);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HFONT regular = static_cast<HFONT>(globalUtils.GetRegularFont(GetSafeHwnd()).GetSafeHandle());
    // Only a font other than the toolkit's regular one is measured here. A text height of 16 with
    // Scaled(4) giving 4 makes an item of 20.
    if (font != nullptr && font != regular) {
        CKTClientDC dc(this);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), font);
        TEXTMETRIC metrics{};
        ::GetTextMetrics(dc.GetSafeHdc(), &metrics);
        ::SelectObject(dc.GetSafeHdc(), old);
        m_nItemHeight = metrics.tmHeight + Scaled(4);
    } else {
        m_nItemHeight = globalUtils.GetTextHeight(GetSafeHwnd(), TRUE);
    }
    const CSize image = GetImageSize();
    // An image 24 high with a padding of 3 needs 30 and so overrides a text height of 20.
    if (image.cy > 0) m_nItemHeight = std::max(m_nItemHeight, image.cy + 2 * m_nImagePadding);
}

// Passes the height on to the window, and only for combos drawn by their owner with fixed item
// heights.
void CKTComboBox::ApplyItemHeight()
{
    if (GetSafeHwnd() == nullptr || !(GetStyle() & CBS_OWNERDRAWFIXED)) return;
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_COMBOBOX;
    measure.CtlID = UINT(GetDlgCtrlID());
    measure.itemID = UINT(-1);
    // Asks for a height through the usual message. If nobody fills it in, itemHeight keeps its
    // initial zero and GetItemHeight decides.
    SendMessage(WM_MEASUREITEM, WPARAM(measure.CtlID), LPARAM(&measure));
    const int height = std::max(int(measure.itemHeight), GetItemHeight());
    // In a list with fixed heights index 0 sets the height of all items.
    if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.SendMessage(LB_SETITEMHEIGHT, 0, MAKELPARAM(height, 0));
    // Index -1 addresses the selection field. On a toolbar its height is left as it is.
    if (!IsOnToolBar()) SendMessage(CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(height));
}

// The caller has to select the combo's font into dc first, because both the text and the average
// character width are measured with it. An index out of range is measured as empty text.
CSize CKTComboBox::MeasureItemSize(CDC* dc, int index)
{
    CString text;
    if (index >= 0 && index < GetCount()) GetLBText(index, text);
    const CSize extent = dc->GetTextExtent(text);
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const CSize image = GetImageSize();
    const int indent = std::max(GetItemIndent(index), 0);
    // Text 60 wide, indent 10, margins of 2 and an average character of 7 give 81. An image 16
    // wide with a gap of 2 makes it 99.
    int width = extent.cx + indent + 2 * m_nTextMargin + metrics.tmAveCharWidth;
    if (image.cx > 0) width += image.cx + Scaled(2);
    return CSize(width, std::max(int(extent.cy), int(image.cy)));
}

int CKTComboBox::SelectItemByPrefix(const CString& text, CString& outText)
{
    // Searches from the first item and ignores case. With no match the selection stays and outText
    // is emptied, so the caller cannot take old text for a hit.
    const int found = FindString(-1, text);
    if (found < 0) {
        outText.Empty();
        return found;
    }
    SetCurSel(found);
    GetLBText(found, outText);
    return found;
}

BOOL CKTComboBox::WantsThemedListScrollBars() const
{
    // Both the global mask and this combo's own style have to agree. WrapList leaves the list
    // alone otherwise.
    return (globalData.nThemedScrollBarMask & 0x80) != 0 && m_bVisualManagerStyle;
}

// ---------------------------------------------------------------- prompt

void CKTComboBox::SetPromptText(const CString& text, COLORREF color, BOOL redraw)
{
    // Compared before the members are overwritten, since the redraw at the end depends on a real
    // change.
    const bool textChanged = m_strPrompt != text;
    const bool colorChanged = m_clrPrompt != color;
    m_strPrompt = text;
    m_clrPrompt = color;
    // Has to follow the assignment: for a plain combo WrapEdit returns at once while the prompt is
    // empty, so the first prompt is what gets the edit wrapped.
    WrapEdit();
    if (HasEditWindow()) m_wndEdit.SetPromptText(text, color, FALSE);
    if (redraw && GetSafeHwnd() != nullptr && (colorChanged || textChanged)) RedrawWindow(nullptr, nullptr, kRedrawWhole);
}

LRESULT CKTComboBox::OnSetCueBanner(LPARAM lParam)
{
    SetPromptText(CKTEdit::CueBannerText(lParam), COLORREF(-1), TRUE);
    // CB_SETCUEBANNER reports success with 1.
    return 1;
}

LRESULT CKTComboBox::OnGetCueBanner(WPARAM wParam, LPARAM lParam)
{
    return CKTEdit::CopyCueBanner(m_strPrompt, wParam, lParam);
}

// ---------------------------------------------------------------- wrapping

void CKTComboBox::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    OnAttached();
}

// Runs when a window is subclassed and again on WM_CREATE. Repeating it does no harm, because
// WrapEdit and WrapList check whether their window is already wrapped.
void CKTComboBox::OnAttached()
{
    WrapEdit();
    // A prompt set before there was a window is only stored, and it reaches the edit here.
    if (!m_strPrompt.IsEmpty() && HasEditWindow()) m_wndEdit.SetPromptText(m_strPrompt, m_clrPrompt, FALSE);
    WrapList();
    // Posted and not sent, so the repaint happens after the attaching or creation has finished.
    if (GetExStyle() & (WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR)) PostMessage(kRepaintMessage, 1, 0);
}

// Takes over the combo's own edit child, so that it can show the prompt and follow the style. Does
// nothing as long as neither style, glass nor prompt calls for it.
void CKTComboBox::WrapEdit()
{
    if (GetSafeHwnd() == nullptr) return;
    if (!m_bVisualManagerStyle && !m_bOnGlass && m_strPrompt.IsEmpty()) return;
    const DWORD type = ComboType(GetStyle());
    // A drop-down list has no edit child, so there is nothing to wrap.
    if (type != CBS_SIMPLE && type != CBS_DROPDOWN) return;
    if (!HasEditWindow()) {
        HWND found = nullptr;
        for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            // A window can belong to only one permanent CWnd, so a child that already has one is
            // passed over.
            if (CWnd::FromHandlePermanent(child) != nullptr) continue;
            char name[256] = {};
            ::GetClassNameA(child, name, 255);
            // A simple combo also has its list as a child, so the class name decides.
            if (::lstrcmpiA(name, "Edit") == 0) {
                found = child;
                break;
            }
        }
        if (found == nullptr || !m_wndEdit.SubclassWindow(found)) return;
    }
    // Copied also when the edit was wrapped earlier, as the flags may have changed since.
    m_wndEdit.m_bOnGlass = m_bOnGlass;
    m_wndEdit.m_bVisualManagerStyle = m_bVisualManagerStyle;
    m_wndEdit.SetVerticalAlignment(CKTEdit::kAlignCentre);
    m_wndEdit.SetInlineCompleter(this);
}

void CKTComboBox::WrapList()
{
    // Comes before the early return, because the item height is needed even where the list is not
    // wrapped.
    RecalcItemHeight();
    if (GetSafeHwnd() == nullptr || !WantsThemedListScrollBars() || m_wndList.GetSafeHwnd() != nullptr) return;
    // The list of a drop-down combo is not its child window, so it cannot be found like the edit
    // and has to be asked for.
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (!globalData.GetComboBoxInfo(GetSafeHwnd(), &info) || info.hwndList == nullptr) return;
    if (CWnd::FromHandlePermanent(info.hwndList) != nullptr) return;
    // Set before SubclassWindow, so the list already knows its combo when the first messages reach
    // it.
    m_wndList.m_pOwnerCombo = this;
    if (!m_wndList.SubclassWindow(info.hwndList)) return;
    // Any earlier call had no wrapped list to send the height to.
    ApplyItemHeight();
    if (ComboType(GetStyle()) == CBS_SIMPLE) PostMessage(kRepaintMessage, 0, 0);
    else m_wndList.VertBar().m_bNonClientLeaveTracking = 0;
}

// ---------------------------------------------------------------- drawing helpers

void CKTComboBox::RedrawAll(UINT extra) { RedrawWindow(nullptr, nullptr, kRedrawWhole | extra); }

// Ends the hover state of the drop button. The system capture is released only if this window
// still holds it, so a capture taken by another window is not disturbed.
void CKTComboBox::ReleaseButtonCapture()
{
    if (!m_bMouseCaptured) return;
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    m_bMouseCaptured = FALSE;
    m_bDropButtonHot = FALSE;
    RedrawAll();
}

// Works out which item's image belongs beside the edit text and returns TRUE only when that
// changed, so callers can save a redraw.
BOOL CKTComboBox::UpdateEditImageIndex()
{
    if (!HasEditWindow() || m_wndEdit.GetLeftImageWidth() <= 0) {
        if (m_nEditImageIndex < 0) return FALSE;
        m_nEditImageIndex = -1;
        return TRUE;
    }
    // With no selection, typed text that equals a whole item still brings up that item's image.
    // Empty text gives -1.
    int index = GetCurSel();
    if (index < 0) {
        CString text;
        m_wndEdit.GetWindowText(text);
        index = text.IsEmpty() ? -1 : FindStringExact(-1, text);
    }
    if (index == m_nEditImageIndex) return FALSE;
    m_nEditImageIndex = index;
    return TRUE;
}

// ---------------------------------------------------------------- messages

BOOL CKTComboBox::PreTranslateMessage(MSG* msg)
{
    // Swallows the context menu request while the list is open.
    if (m_bDroppedDown && msg != nullptr && msg->message == WM_CONTEXTMENU) return TRUE;
    return CComboBox::PreTranslateMessage(msg);
}

// Sees the combo's own notifications before the parent does. The base class result is returned, so
// the parent still gets its turn to handle them.
BOOL CKTComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        switch (HIWORD(wParam)) {
        case CBN_DROPDOWN:
            // The hover capture has to be gone before the list opens, because the open list needs
            // the mouse itself.
            if (m_bMouseCaptured && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
            m_bMouseCaptured = FALSE;
            m_bDroppedDown = TRUE;
            m_bDropButtonHot = FALSE;
            RedrawAll();
            break;
        case CBN_CLOSEUP:
            m_bDroppedDown = FALSE;
            m_bDropButtonHot = FALSE;
            RedrawAll();
            break;
        case CBN_SELCHANGE: {
            // A plain combo is redrawn only when the image beside the text changed.
            const BOOL changed = UpdateEditImageIndex();
            if (m_bVisualManagerStyle || changed) RedrawAll();
            break;
        }
        default: break;
        }
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, result);
}

// Tracks hovering over the drop button by holding the mouse capture while the pointer is on it.
// With the left button down or the list open, the hover state is left alone.
LRESULT CKTComboBox::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
    if (!(wParam & MK_LBUTTON) && !m_bDroppedDown) {
        // Under capture the pointer can lie outside the window, so the coordinates have to be read
        // as signed: 5 pixels to the left is -5, which LOWORD would turn into 65531.
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const BOOL hot = m_rectDropButton.PtInRect(point);
        if (hot != m_bDropButtonHot) {
            m_bDropButtonHot = hot;
            if (!hot && m_bMouseCaptured) {
                m_bMouseCaptured = FALSE;
                if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
            } else if (hot && !m_bMouseCaptured) {
                // Without capture the window would get no move message once the pointer has left
                // it, and the button would stay hot.
                SetCapture();
                m_bMouseCaptured = TRUE;
            }
            InvalidateRect(m_rectDropButton, FALSE);
            UpdateWindow();
        }
    }
    return CComboBox::WindowProc(WM_MOUSEMOVE, wParam, lParam);
}

// Handles CB_SETCURSEL itself and passes the rest on to HandleMessage.
LRESULT CKTComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CB_SETCURSEL) {
        // Choosing the item that is already selected changes nothing, so the redraw is saved. With
        // no selection and -1 asked for this returns -1, the same result the standard combo gives.
        if (m_bVisualManagerStyle && int(wParam) == GetCurSel()) return LRESULT(int(wParam));
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        // A selection made by message sends no CBN_SELCHANGE, so the image index has to be updated
        // here as well as in OnChildNotify.
        UpdateEditImageIndex();
        RedrawAll();
        return result;
    }
    return HandleMessage(message, wParam, lParam);
}

// A case that returns has finished the message; one that breaks goes on to the base class at the
// end. Calls go to CComboBox::WindowProc, since calling the combo's own would come back here.
LRESULT CKTComboBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        // A result of -1 means creation has failed and the window is about to go.
        if (result != -1) OnAttached();
        return result;
    }
    case WM_PAINT: return OnPaint();
    case WM_NCPAINT: return OnNcPaint();
    case WM_ERASEBKGND:
        // Reports the background as erased, which avoids a flash before the themed painting.
        if (m_bVisualManagerStyle) return 1;
        break;
    case WM_PRINTCLIENT: return OnPrintClient(wParam, lParam);
    case WM_SETTEXT: {
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        if (m_bVisualManagerStyle) RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
        return result;
    }
    case WM_SETFONT: {
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        // Must follow the base class call, which stores the font that RecalcItemHeight reads back.
        RecalcItemHeight();
        if (m_wndList.GetSafeHwnd() != nullptr) ApplyItemHeight();
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        // An empty combo with a prompt shows its button hot while it has the focus; WM_KILLFOCUS
        // takes that back.
        if (!m_strPrompt.IsEmpty() && GetWindowTextLength() == 0) m_bDropButtonHot = TRUE;
        RedrawAll();
        return result;
    }
    case WM_KILLFOCUS: {
        // Losing the focus notifies the parent, which may destroy this combo in response. After
        // the base call no member may be touched until self has been checked.
        const CWeakWnd self(this);
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        if (!self) return result;
        const bool prompt = !m_strPrompt.IsEmpty() && GetWindowTextLength() == 0;
        if (prompt) m_bDropButtonHot = FALSE;
        if (prompt || m_bVisualManagerStyle) RedrawAll();
        return result;
    }
    case WM_MOUSEMOVE: return OnMouseMove(wParam, lParam);
    case WM_LBUTTONDOWN:
        // Gives up the hover capture first, so the base class handles the click with the mouse
        // free.
        ReleaseButtonCapture();
        break;
    case WM_CANCELMODE: {
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        ReleaseButtonCapture();
        return result;
    }
    case CB_SETCUEBANNER: return OnSetCueBanner(lParam);
    case CB_GETCUEBANNER: return OnGetCueBanner(wParam, lParam);
    case CB_INSERTSTRING:
    case CB_ADDSTRING: {
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        // The records follow their items also where a sorted combo placed an added one.
        if (result >= 0 && result < LRESULT(m_itemData.size())) {
            // With records for items 0 to 2, an item added at 1 moves the last two to 2 and 3 and
            // leaves 1 with default values. Past the end of the records nothing is needed, as
            // missing entries already mean defaults.
            m_itemData.insert(m_itemData.begin() + result, nullptr);
        }
        return result;
    }
    case CB_DELETESTRING: {
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        // The message returns the number of items left, so 0 is a success too. An index beyond the
        // records has nothing to remove.
        if (result >= 0 && wParam < m_itemData.size()) {
            delete m_itemData[wParam];
            m_itemData.erase(m_itemData.begin() + LONG_PTR(wParam));
        }
        return result;
    }
    case CB_RESETCONTENT: {
        const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
        FreeItemData();
        return result;
    }
    case kRepaintMessage:
        // The message's wParam chooses the work: 2 turns the list's drawing back on, 0 repaints
        // the parent's area under the combo, and other values repaint the combo as well. A 2
        // without a wrapped list is handled like the last case.
        if (wParam == 2 && m_wndList.GetSafeHwnd() != nullptr) {
            m_wndList.SendMessage(WM_SETREDRAW, TRUE);
            m_wndList.SendMessage(WM_NCPAINT);
            return 0;
        }
        if (CWnd* parent = GetParent()) {
            CRect rect;
            GetWindowRect(rect);
            parent->ScreenToClient(rect);
            parent->RedrawWindow(rect, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        }
        if (wParam != 0) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        return 0;
    default:
        if (message == VIVI_ONSETCONTROLAERO) {
            m_bOnGlass = wParam != 0;
            // Set here as well, because WrapEdit returns early when nothing calls for wrapping and
            // would then leave an already wrapped edit with the old flag.
            m_wndEdit.m_bOnGlass = m_bOnGlass;
            WrapEdit();
            return 0;
        }
        if (message == VIVI_ONSETCONTROLVMMODE) {
            m_bVisualManagerStyle = wParam != 0;
            // Turning the style on can be the first reason to wrap the two windows, so both are
            // tried after the flag is set.
            WrapEdit();
            WrapList();
            return 0;
        }
        if (message == VIVI_CHANGEVISUALMANAGER) {
            if (HasEditWindow()) m_wndEdit.SendMessage(VIVI_CHANGEVISUALMANAGER);
            if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.SendMessage(VIVI_CHANGEVISUALMANAGER);
            return 0;
        }
        if (message == VIVI_ROUNDED_CORNERS_ALLOWED) return ComboType(GetStyle()) != CBS_SIMPLE;
        break;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- recreation

void CKTComboBox::CopyStateTo(CKTComboBox& target) const
{
    target.m_bVisualManagerStyle = m_bVisualManagerStyle;
    target.m_bOnGlass = m_bOnGlass;
}

// Styles such as the combo type cannot be changed on a living window, so a second window is made
// with the new style, filled from the old one and then taken over by this object. FALSE means that
// nothing had to change or that creation failed; in both cases the old window is still in place.
BOOL CKTComboBox::RecreateWithStyle(DWORD removeStyle, DWORD addStyle, UINT flags)
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    const DWORD oldStyle = GetStyle();
    if ((oldStyle & addStyle) == addStyle && (oldStyle & removeStyle) == 0) return FALSE;
    // Removal comes before addition, which is what makes a type change work: from 3, removing
    // CBS_DROPDOWNLIST and adding CBS_DROPDOWN gives 2.
    DWORD style = ((oldStyle & ~removeStyle) | addStyle) | WS_VSCROLL;
    // Keeps a simple combo at exactly the old size instead of shrinking it to whole items.
    if (ComboType(style) == CBS_SIMPLE) style |= CBS_NOINTEGRALHEIGHT;

    CWnd* parent = GetParent();
    const bool parentVisible = parent != nullptr && parent->IsWindowVisible();
    // Done only for a visible parent, because turning redraw on again would make a hidden window
    // visible.
    if (parentVisible) parent->SetRedraw(FALSE);
    CRect rect;
    GetWindowRect(rect);
    if (parent != nullptr) parent->ScreenToClient(rect);
    CString text;
    GetWindowText(text);
    CKTComboBox fresh;
    // The flags decide what gets wrapped while the window is being created, so they have to be
    // copied before CreateEx.
    CopyStateTo(fresh);
    fresh.m_strPrompt = m_strPrompt;
    fresh.m_clrPrompt = m_clrPrompt;
    if (!fresh.CreateEx(GetExStyle(), "COMBOBOX", text, style, rect, parent, UINT(GetDlgCtrlID()))) {
        if (parentVisible) parent->SetRedraw(TRUE);
        return FALSE;
    }
    // The records and settings stay with this object; only the window moves.
    if (fresh.HasEditWindow()) fresh.m_wndEdit.UnsubclassWindow();
    // The temporary object lets go of edit and list, so that this object's own wrappers can take
    // them over later.
    if (fresh.m_wndList.GetSafeHwnd() != nullptr) fresh.m_wndList.UnsubclassWindow();
    fresh.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    const int count = GetCount();
    if (flags & kRecreateItems) {
        for (int i = 0; i < count; ++i) {
            CString item;
            GetLBText(i, item);
            // A sorted combo may place the item elsewhere, so data and height go to the index that
            // AddString returned and not to i.
            const int added = fresh.AddString(item);
            if (added < 0) continue;
            if (flags & kRecreateItemData) fresh.SetItemData(added, GetItemDataValue(i));
            fresh.SetItemHeight(added, UINT(CComboBox::GetItemHeight(i)));
        }
        // Counts only together with kRecreateItems. Without a selected item the typed text is
        // carried over instead.
        if (flags & kRecreateSelection) {
            const int selection = GetCurSel();
            if (selection >= 0) fresh.SetCurSel(selection);
            else fresh.SetWindowText(text);
        }
    }
    fresh.SetLocale(GetLocale());
    fresh.SetTopIndex(GetTopIndex());
    fresh.SetHorizontalExtent(GetHorizontalExtent());
    fresh.SetDroppedWidth(UINT(GetDroppedWidth()));
    fresh.SetExtendedUI(GetExtendedUI());
    // Index -1 is the selection field.
    fresh.SetItemHeight(-1, UINT(CComboBox::GetItemHeight(-1)));

    // The place among the siblings also sets the tab order. It has to be read before the old
    // window is destroyed.
    const HWND before = ::GetWindow(GetSafeHwnd(), GW_HWNDPREV);
    // The focus is usually in the edit child and not in the combo itself, so both are checked.
    const bool hadFocus = ::GetFocus() == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), ::GetFocus());
    if (HasEditWindow()) m_wndEdit.UnsubclassWindow();
    if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.UnsubclassWindow();
    DestroyWindow();
    // The temporary object must give up the window here, since the CWnd destructor would otherwise
    // destroy it at the end of this method.
    const HWND moved = fresh.UnsubclassWindow();
    // Leads through PreSubclassWindow to OnAttached, which wraps the new edit and list.
    SubclassWindow(moved);
    ::SetWindowPos(moved, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (hadFocus && (flags & kRecreateFocus)) ::SetFocus(moved);
    // Called while the parent's redraw is still off, so changes made there show up together with
    // the new window.
    OnAfterRecreate();
    if (parentVisible) {
        parent->SetRedraw(TRUE);
        parent->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    }
    return TRUE;
}

// ---------------------------------------------------------------- dropped width

void CKTComboBox::AdjustDroppedWidth(CComboBox* combo)
{
    // Makes the open list as wide as its widest item, limited by the work area of the monitor the
    // combo is on.
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr) return;
    const HWND handle = combo->GetSafeHwnd();
    CRect work;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfo(::MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
    else ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Room for the vertical scroll bar and both edges. With 17 and 2 this is 21, so a work area of
    // 1920 leaves 1899 for the text.
    const int extra = globalUtils.GetSystemMetricsForWindow(handle, SM_CXVSCROLL) +
                      2 * globalUtils.GetSystemMetricsForWindow(handle, SM_CXEDGE);
    const int limit = work.Width() - extra;
    // A toolkit combo counts image, indent and margins as well; for a plain one the text alone is
    // measured.
    auto* themed = dynamic_cast<CKTComboBox*>(combo);
    CKTClientDC dc(combo);
    // Text has to be measured in the combo's own font, or the width would not fit what the list
    // shows.
    CFont* old = dc.SelectObject(combo->GetFont());
    int widest = 0;
    // Stops as soon as the limit is reached, because a wider item could not change the result.
    for (int i = 0; i < combo->GetCount() && widest < limit; ++i) {
        int width = 0;
        if (themed != nullptr) {
            width = themed->MeasureItemSize(&dc, i).cx;
        } else {
            CString text;
            combo->GetLBText(i, text);
            width = dc.GetTextExtent(text).cx;
        }
        widest = std::min(std::max(widest, width), limit);
    }
    dc.SelectObject(old);
    // A widest item of 120 gives 141. For an empty or narrow list Windows still opens it at least
    // as wide as the combo.
    combo->SetDroppedWidth(UINT(extra + widest));
}
