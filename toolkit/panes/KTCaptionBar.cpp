// The caption bar: creation, content, mouse, tooltips.
#include "toolkit/panes/KTCaptionBar.h"

#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBarClass.h"

// Setters store the content and, where the geometry may change, go through AdjustLayout, which
// lays out the parent frame, then the bar, and repaints. The resulting rectangles drive everything
// else: mouse moves turn them into highlight state, presses and releases act on that state, and
// the tooltip tools are given the same areas. Button commands and link clicks are sent to the
// owner, or to the parent when there is no owner. Text markers are split into typed parts once,
// when the text is set.
KTRegisteredMessage VIVI_ON_CLICK_CAPTIONBAR_HYPERLINK{"VIVI_ON_CLICK_CAPTIONBAR_HYPERLINK"};

namespace {

// The flag exists for its initialiser, which registers the message during static initialisation.
// It must stay below the message's definition, because objects in one source file are initialised
// in order.
[[maybe_unused]] const bool g_captionBarMessages = KTRegisteredMessage::RegisterAll({&VIVI_ON_CLICK_CAPTIONBAR_HYPERLINK});
constexpr int kCaptionBarMetric = 4;  // border, margin and spacing, scaled
constexpr int kMaxTipWidth = 640;
constexpr UINT kCloseStringId = 16032;

}  // namespace

IMPLEMENT_DYNCREATE(CKTCaptionBar, CKTControlBar)

BEGIN_MESSAGE_MAP(CKTCaptionBar, CKTControlBar)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_WM_DESTROY()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_REGISTERED_MESSAGE(VIVI_UPDATETOOLTIPS, OnUpdateToolTips)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnNeedText)
END_MESSAGE_MAP()

CKTCaptionBar::CKTCaptionBar() = default;

// Removes every marker character, paired or not, and keeps the text of the link and bold parts.
CString CKTCaptionBar::PlainText(const CString& text)
{
    CString plain = text;
    plain.Remove(kLinkMarker);
    plain.Remove(kBoldMarker);
    return plain;
}

CKTCaptionBar::~CKTCaptionBar()
{
    m_fontSet.Detach();  // the font is the sender's
}

int CKTCaptionBar::Scaled(int value) const
{
    return KTGetGlobalUtils().ScaleIntForWindow(value, GetSafeHwnd());
}

BOOL CKTCaptionBar::Create(DWORD style, CWnd* parent, UINT id, int height, BOOL messageBarStyle)
{
    // Both values are stored before CreateBar because window messages such as WM_CREATE and
    // WM_SIZE arrive during that call and can already lead to a layout.
    m_nDefaultHeight = height;
    m_bIsMessageBarMode = messageBarStyle;
    if (!CreateBar(nullptr, style | WS_CHILD, CRect(0, 0, 0, 0), parent, id, 0)) return FALSE;
    SetBarStyle(kBarAlignTop);
    return TRUE;
}

int CKTCaptionBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTControlBar::OnCreate(cs) == -1) return -1;
    // The scaling uses the window handle, so these defaults are set here and not in the
    // constructor. They overwrite whatever SetBorderSize or SetMargin stored before creation, so
    // call those afterwards.
    m_nBorderSize = m_nMargin = m_nHorzElementOffset = Scaled(kCaptionBarMetric);
    CreateTools();
    SetWindowText("Caption Bar");
    return 0;
}

void CKTCaptionBar::CreateTools()
{
    // Deleting the old tooltip first lets this run again whenever the tooltip settings change.
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
    if (!CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, kTooltipType) || m_pToolTip == nullptr) return;
    m_pToolTip->SetMaxTipWidth(Scaled(kMaxTipWidth));
    const CRect empty(0, 0, 0, 0);
    // The tools start with empty rectangles and so show nothing until UpdateToolRects places them.
    // Their text is a callback, fetched through OnNeedText each time. The loop relies on the four
    // tool ids being consecutive.
    for (UINT tool = kCloseTool; tool <= kButtonTool; ++tool) m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, empty, tool);
}

void CKTCaptionBar::OnDestroy()
{
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
    CKTControlBar::OnDestroy();
}

LRESULT CKTCaptionBar::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    // wParam is a mask of tooltip types, so the bar rebuilds only when its own bit is set. The new
    // tools are empty and need their rectangles again at once.
    if ((wParam & kTooltipType) != 0) {
        CreateTools();
        UpdateToolRects();
    }
    return 0;
}

// ---- content ----

void CKTCaptionBar::SplitText()
{
    // With link markers around "help", the text "Get help now" becomes "Get ", "help", " now" with
    // types 0, 1, 0. The two arrays always grow together, so one index serves both.
    m_arTextParts.RemoveAll();
    m_arTextPartTypes.RemoveAll();
    int type = PART_PLAIN;
    CString part;
    const auto flush = [&]() {
        // Empty runs add no part, so a marker at the very start or two markers in a row leave no
        // blank entry.
        if (part.IsEmpty()) return;
        m_arTextParts.Add(part);
        m_arTextPartTypes.Add(type);
        part.Empty();
    };
    for (int i = 0; i < m_strText.GetLength(); ++i) {
        const char c = m_strText[i];
        if (c == kLinkMarker || c == kBoldMarker) {
            flush();
            const int marked = c == kLinkMarker ? PART_LINK : PART_BOLD;
            // Markers toggle and do not nest. A bold marker inside a link ends the link and starts
            // bold, and the next bold marker returns to plain, not to the link. An unclosed marker
            // lasts to the end of the text.
            type = type == marked ? PART_PLAIN : marked;
            continue;
        }
        part += c;
    }
    flush();
}

void CKTCaptionBar::SetText(const CString& text, Align align)
{
    m_strText = text;
    m_nTextAlignStyle = align;
    // The split comes before AdjustLayout so that layout and repaint find the new parts.
    SplitText();
    AdjustLayout();
}

void CKTCaptionBar::SetIcon(HICON icon, Align align)
{
    // The bar shows either an icon or a bitmap, so setting one drops the other. A replaced icon
    // handle is forgotten here, not destroyed; freeing it is left to the caller.
    m_Bitmap.Clear();
    m_hIcon = icon;
    m_nBmpAlignStyle = align;
    AdjustLayout();
}

void CKTCaptionBar::SetBitmap(HBITMAP bitmap, COLORREF transparent, BOOL stretch, Align align)
{
    m_hIcon = nullptr;
    m_Bitmap.Clear();
    // A null bitmap leaves the bar with no image. Otherwise the image size is the bitmap's own,
    // set together with the transparent colour before the bitmap is added.
    if (bitmap != nullptr) {
        BITMAP info{};
        ::GetObject(bitmap, sizeof info, &info);
        m_Bitmap.SetImageSize(CSize(info.bmWidth, info.bmHeight));
        m_Bitmap.SetTransparentColor(transparent);
        m_Bitmap.AddImage(bitmap);
    }
    m_bStretchImage = stretch;
    m_nBmpAlignStyle = align;
    AdjustLayout();
}

void CKTCaptionBar::RemoveImage()
{
    m_hIcon = nullptr;
    m_Bitmap.Clear();
    AdjustLayout();
}

void CKTCaptionBar::SetButton(LPCSTR label, UINT command, Align align, BOOL menuButton)
{
    m_strBtnText = label != nullptr ? label : "";
    m_uiBtnID = command;
    m_nBtnAlignStyle = align;
    m_bBtnHasDropDownArrow = menuButton;
    AdjustLayout();
}

// Command 0 stands for no button: the mouse handlers send nothing for it.
void CKTCaptionBar::RemoveButton() { SetButton("", 0, ALIGN_LEFT, TRUE); }

void CKTCaptionBar::EnableButton(BOOL enable)
{
    m_bBtnEnabled = enable;
    AdjustLayout();
}

void CKTCaptionBar::SetButtonPressed(BOOL pressed)
{
    m_bIsBtnForcePressed = pressed;
    // The pressed look does not change any sizes, so a repaint is enough and no layout is run.
    if (GetSafeHwnd() != nullptr) RedrawWindow();
}

void CKTCaptionBar::SetImageToolTip(LPCSTR tooltip, LPCSTR description)
{
    m_strImageToolTip = tooltip != nullptr ? tooltip : "";
    m_strImageDescription = description != nullptr ? description : "";
    // The rectangles must be refreshed because a tool with no tip text is given an empty one.
    UpdateToolRects();
}

void CKTCaptionBar::SetButtonToolTip(LPCSTR tooltip, LPCSTR description)
{
    m_strButtonToolTip = tooltip != nullptr ? tooltip : "";
    m_strButtonDescription = description != nullptr ? description : "";
    UpdateToolRects();
}

void CKTCaptionBar::SetFlatBorder(BOOL flat)
{
    m_bFlatBorder = flat;
    AdjustLayout();
}

void CKTCaptionBar::SetBorderSize(int size)
{
    m_nBorderSize = size;
    AdjustLayout();
}

void CKTCaptionBar::SetMargin(int margin)
{
    m_nMargin = margin;
    AdjustLayout();
}

void CKTCaptionBar::SetLargeFont(BOOL large)
{
    m_bIsLargeFont = large;
    AdjustLayout();
}

CFont* CKTCaptionBar::GetFont() const
{
    HFONT font = m_hFont;
    // The handle belongs to whoever sent WM_SETFONT and may have been deleted since, so it is
    // checked at each use, with the toolkit's fonts as fallback. The wrapper is detached before
    // attaching again, so it never deletes the sender's font. The returned pointer is to a member
    // that the next call rewraps.
    if (font != nullptr && CKTGlobalUtils::ValidateFontHandle(font)) {
        m_fontSet.Detach();
        m_fontSet.Attach(font);
        return &m_fontSet;
    }
    return m_bIsLargeFont ? &KTGetGlobalUtils().GetLargeFont(GetSafeHwnd())
                          : &KTGetGlobalUtils().GetRegularFont(GetSafeHwnd());
}

LRESULT CKTCaptionBar::OnSetFont(WPARAM wParam, LPARAM)
{
    m_hFont = reinterpret_cast<HFONT>(wParam);
    RecalcLayout();
    return 0;
}

LRESULT CKTCaptionBar::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hFont); }

void CKTCaptionBar::AdjustLayout()
{
    // Before the window exists the setters only store their values.
    if (GetSafeHwnd() == nullptr) return;
    // The frame goes first because a changed bar height moves its other parts and may resize this
    // bar; the bar then places its elements in the final area.
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
}

void CKTCaptionBar::OnSize(UINT type, int cx, int cy)
{
    CKTControlBar::OnSize(type, cx, cy);
    RecalcLayout();
    Invalidate();
}

CSize CKTCaptionBar::CalcFixedLayout(BOOL, BOOL)
{
    RecalcLayout();
    // The height is read after the layout has run. The huge width asks the frame for all the room
    // it has along the row.
    return CSize(32767, m_nCurrentHeight);
}

// ---- the owner ----

void CKTCaptionBar::SendToOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (owner != nullptr) owner->SendMessage(message, wParam, lParam);
}

void CKTCaptionBar::CloseBar()
{
    // ShowBar is reached only if the bar's style permits closing, so a click on the close box is
    // otherwise ignored.
    if (CanBeClosed()) ShowBar(FALSE, FALSE, FALSE);
}

// ---- mouse ----

void CKTCaptionBar::OnLButtonDown(UINT flags, CPoint point)
{
    CKTControlBar::OnLButtonDown(flags, point);
    // The press trusts the highlight flag kept by OnMouseMove and does not test the point again.
    if (m_uiBtnID != 0 && m_bBtnEnabled && m_bIsBtnHighlighted) {
        m_bIsBtnPressed = TRUE;
        InvalidateRect(m_rectButton);
        UpdateWindow();
        // A button with a drop-down arrow sends its command on the press, so that a menu can open
        // at once; a plain button waits for the release.
        if (m_bBtnHasDropDownArrow) SendToOwner(WM_COMMAND, m_uiBtnID, 0);
    }
    if (m_bIsCloseBtnHighlighted) {
        m_bIsCloseBtnPressed = TRUE;
        InvalidateRect(m_rectClose);
        UpdateWindow();
    }
    m_nPressedLink = HyperlinkAt(point);
}

void CKTCaptionBar::OnLButtonUp(UINT flags, CPoint point)
{
    CKTControlBar::OnLButtonUp(flags, point);
    // The pressed link is copied and cleared first, so no way out of this method leaves an old one
    // behind.
    const int pressedLink = m_nPressedLink;
    m_nPressedLink = -1;
    if (m_bIsBtnPressed) {
        // The button is released and repainted before the command goes out. SendMessage returns
        // only after the owner's handler is done, and a dialog opened there would otherwise leave
        // the button looking pressed.
        m_bIsBtnPressed = FALSE;
        InvalidateRect(m_rectButton);
        UpdateWindow();
        if (!m_bBtnHasDropDownArrow && m_uiBtnID != 0) SendToOwner(WM_COMMAND, m_uiBtnID, 0);
        return;
    }
    if (m_bIsCloseBtnPressed) {
        m_bIsCloseBtnPressed = FALSE;
        InvalidateRect(m_rectClose);
        UpdateWindow();
        CloseBar();
        return;
    }
    // A link click counts only when press and release fall on the same link, so dragging off it
    // cancels.
    if (pressedLink >= 0 && pressedLink == HyperlinkAt(point))
        SendToOwner(VIVI_ON_CLICK_CAPTIONBAR_HYPERLINK, WPARAM(pressedLink), reinterpret_cast<LPARAM>(this));
}

void CKTCaptionBar::OnMouseMove(UINT flags, CPoint point)
{
    CKTControlBar::OnMouseMove(flags, point);
    const BOOL held = (flags & MK_LBUTTON) != 0;
    BOOL changed = FALSE;
    const BOOL buttonHot = m_rectButton.PtInRect(point);
    if (buttonHot != m_bIsBtnHighlighted) {
        m_bIsBtnHighlighted = buttonHot;
        // Leaving the button while holding it clears the press. Coming back cannot restore it,
        // since the old value, now FALSE, is part of the condition; releasing then sends no
        // command.
        m_bIsBtnPressed = buttonHot && held && m_bIsBtnPressed;
        InvalidateRect(m_rectButton);
        changed = TRUE;
    }
    const BOOL closeHot = m_rectClose.PtInRect(point);
    if (closeHot != m_bIsCloseBtnHighlighted) {
        m_bIsCloseBtnHighlighted = closeHot;
        m_bIsCloseBtnPressed = closeHot && held && m_bIsCloseBtnPressed;
        InvalidateRect(m_rectClose);
        changed = TRUE;
    }
    const int link = HyperlinkAt(point);
    if (link != m_nHoverLink) {
        // The remembered index may come from before a new layout with fewer links, so it is
        // checked against the current array. The new index was just found there and needs no
        // check.
        if (m_nHoverLink >= 0 && m_nHoverLink < m_arLinkRects.GetSize()) InvalidateRect(m_arLinkRects[m_nHoverLink]);
        if (link >= 0) InvalidateRect(m_arLinkRects[link]);
        m_nHoverLink = link;
        changed = TRUE;
    }
    if (changed) {
        UpdateWindow();
        // Leave tracking ends after one WM_MOUSELEAVE, so the flag avoids repeated requests and
        // OnMouseLeave clears it for the next entry.
        if (!m_bTracked) m_bTracked = CKTGlobalUtils::TrackMouseEventForWindow(GetSafeHwnd(), TME_LEAVE, 0, FALSE);
    }
}

LRESULT CKTCaptionBar::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTracked = FALSE;
    m_bIsBtnPressed = m_bIsBtnHighlighted = FALSE;
    m_bIsCloseBtnPressed = m_bIsCloseBtnHighlighted = FALSE;
    if (m_nHoverLink >= 0 && m_nHoverLink < m_arLinkRects.GetSize()) InvalidateRect(m_arLinkRects[m_nHoverLink]);
    m_nHoverLink = -1;
    RedrawWindow();
    return 0;
}

BOOL CKTCaptionBar::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    // WM_SETCURSOR carries no position, so the pointer is asked for and converted to client
    // coordinates.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (HyperlinkAt(point) >= 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CKTControlBar::OnSetCursor(window, hitTest, message);
}

void CKTCaptionBar::OnRButtonUp(UINT, CPoint point)
{
    if (KTToolBarClass::IsCustomizeMode()) return;
    ClientToScreen(&point);
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    ShowBarsContextMenu(owner, point);
}

BOOL CKTCaptionBar::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // The tooltip sees mouse and key messages only if they are relayed to it before dispatch.
        // The message still goes on to the base class.
        if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->RelayEvent(msg);
        break;
    default:
        break;
    }
    return CKTControlBar::PreTranslateMessage(msg);
}

int CKTCaptionBar::HyperlinkAt(CPoint point) const
{
    // The position in this array is the link number that the owner receives in wParam.
    for (int link = 0; link < m_arLinkRects.GetSize(); ++link)
        if (m_arLinkRects[link].PtInRect(point)) return link;
    return -1;
}

int CKTCaptionBar::HyperlinkCount() const
{
    int count = 0;
    for (int part = 0; part < m_arTextPartTypes.GetSize(); ++part) count += m_arTextPartTypes[part] == PART_LINK;
    return count;
}

CString CKTCaptionBar::HyperlinkText(int index) const
{
    for (int part = 0; part < m_arTextPartTypes.GetSize(); ++part) {
        if (m_arTextPartTypes[part] != PART_LINK) continue;
        // The index counts down over link parts only. For plain, link, plain, link and index 1,
        // the first link lowers it to 0 and the second matches, giving part 3. A negative or too
        // large index yields an empty string.
        if (index-- == 0) return m_arTextParts[part];
    }
    return CString();
}

// ---- tooltips ----

CString CKTCaptionBar::GetToolText(UINT tool, CString* description) const
{
    CString text, note;
    switch (tool) {
    case kCloseTool:
        text = KTLoadToolkitString(kCloseStringId);
        break;
    case kTextTool:
        // The tip gives the whole message, because this tool has an area only while the drawn text
        // is cut short.
        text = PlainText(m_strText);
        break;
    case kImageTool:
        text = m_strImageToolTip;
        note = m_strImageDescription;
        break;
    case kButtonTool:
        text = m_strButtonToolTip;
        note = m_strButtonDescription;
        break;
    default:
        break;
    }
    if (description != nullptr) *description = note;
    return text;
}

BOOL CKTCaptionBar::OnNeedText(UINT, NMHDR* header, LRESULT* result)
{
    // The map entry covers a wide id range, so requests from other tooltips are turned away here;
    // FALSE lets them be handled elsewhere. No tip is supplied while a popup menu is open either.
    if (m_pToolTip == nullptr || header->hwndFrom != m_pToolTip->GetSafeHwnd()) return FALSE;
    if (CKTPopupMenu::GetActiveMenu() != nullptr) return FALSE;
    // The tooltip reads the text after this handler returns, so the buffer must outlive the call.
    // All caption bars share it, and each request overwrites the last, which relies on the single
    // user-interface thread.
    static CString buffer;
    CString description;
    buffer = GetToolText(UINT(header->idFrom), &description);
    // Only the toolkit's own tooltip class can show a description; a plain one gets just the text.
    if (auto* toolkitTip = dynamic_cast<CKTToolTipCtrl*>(m_pToolTip); toolkitTip != nullptr && !description.IsEmpty())
        toolkitTip->SetDescription(description);
    auto* info = reinterpret_cast<TOOLTIPTEXTA*>(header);
    info->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(buffer));
    if (result != nullptr) *result = 0;
    return TRUE;
}

void CKTCaptionBar::UpdateToolRects()
{
    // The setters can call this before the window, and with it the tooltip, exists.
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) return;
    const CRect empty(0, 0, 0, 0);
    m_pToolTip->SetToolRect(this, kCloseTool, m_rectClose);
    // An empty rectangle contains no point, which switches a tool off: the text when it fits, the
    // image and button when they have no tip text.
    m_pToolTip->SetToolRect(this, kTextTool, m_bTextIsTruncated ? m_rectDrawText : empty);
    m_pToolTip->SetToolRect(this, kImageTool, m_strImageToolTip.IsEmpty() ? empty : m_rectImage);
    m_pToolTip->SetToolRect(this, kButtonTool, m_strButtonToolTip.IsEmpty() ? empty : m_rectButton);
}
