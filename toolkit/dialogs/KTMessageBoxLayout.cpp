// The message box's layout: every position and the window's size, from the
// fonts' dialog units, the texts' extents and the DPI.
#include <algorithm>
#include <vector>

#include "platform/afxwin/CEdit.h"
#include "platform/user/ControlStyles.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButtonMB.h"
#include "toolkit/dialogs/KTMessageBoxImpl.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Smaller steps would fit the text more closely but cost more DrawText measurements for each box.
constexpr int kHeaderStep = 10;        // the header and message widen by this much per try
constexpr int kHeaderAspect = 5;       // a header stops widening at five times its height
constexpr int kMaxAspectRatio = 20;
constexpr int kMaxCaptionPercent = 99;
constexpr int kMessageExtraWidth = 2;  // scaled pixels right of the message

// The average character size of a font: the mean width of the 52 letters,
// rounded up, and the font's height.
CSize AverageCharSize(CDC& dc, CFont& font)
{
    // The font is selected only for measuring; the previous one goes back before the caller uses
    // the device context again.
    CFont* previous = dc.SelectObject(&font);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const CSize letters = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    dc.SelectObject(previous);
    // Dividing by 26 and then halving with one added rounds to the nearest pixel: a width of 338
    // gives 13, then 7, where the exact mean is 6.5.
    return CSize((letters.cx / 26 + 1) / 2, metrics.tmHeight);
}

// Four horizontal dialog units make one average character width: 50 units at a width of 6 are 75
// pixels. A font that could not be measured leaves the value as it is.
int Horizontal(int value, CSize base)
{
    return base.cx > 0 ? value * base.cx / 4 : value;
}

// Eight vertical dialog units make one font height: 14 units at a height of 13 are 22 pixels,
// rounded down.
int Vertical(int value, CSize base)
{
    return base.cy > 0 ? value * base.cy / 8 : value;
}

// DT_CALCRECT draws nothing. With word breaking the text is fitted to the width and the height
// grows; without it the rectangle takes the width of the longest line, which can exceed the width
// asked for.
CRect Calculated(CDC& dc, const CString& text, int width, UINT format)
{
    CRect rect(0, 0, width, 0);
    dc.DrawText(text, rect, format | DT_CALCRECT);
    return rect;
}

}  // namespace

int CKTMessageBoxImpl::GetMaxTextWidth(CRect& work)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A box partly or wholly off screen still gets the nearest monitor. The fallback below is the
    // primary monitor's work area.
    HMONITOR monitor = ::MonitorFromWindow(m_pDialog->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST);
    if (monitor != nullptr && ::GetMonitorInfoA(monitor, &info))
        work = info.rcWork;
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const bool aspect = s_nTextAspectRatio > 0 && s_nTextAspectRatio <= kMaxAspectRatio;
    return aspect ? work.Width() : work.Width() / 3;
}

// Measured in whichever font the device context holds, so the caller has to select one first:
// Layout asks with the header font for the header and with the message font for the message. A
// percentage outside 1 to 99 sets no limit.
int CKTMessageBoxImpl::GetCaptionWidth(CDC* dc) const
{
    int width = dc->GetTextExtent(m_strCaption).cx;
    if (s_nCaptionWidthPercent > 0 && s_nCaptionWidthPercent <= kMaxCaptionPercent) {
        CRect work;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        width = std::min(width, work.Width() * s_nCaptionWidthPercent / 100);
    }
    return width;
}

// Finds the message's size by laying it out at growing widths. The caller must have selected the
// message font, and lineHeight is set on each path because Layout spaces the box by it.
CSize CKTMessageBoxImpl::MeasureMessageText(CDC* dc, int headerWidth, int available, int& lineHeight)
{
    const CSize line = dc->GetTextExtent(m_strMessage);
    lineHeight = line.cy;
    // A message without line breaks that is no wider than the header stays on one line and needs
    // no search.
    if (line.cx <= headerWidth && m_strMessage.Find('\n') < 0) return line;
    int width = std::min(GetCaptionWidth(dc), available);
    // A word longer than the width breaks inside: the box never widens past its limit for one.
    const UINT format = DT_NOPREFIX | DT_EXPANDTABS | (m_params.bWrapMessage ? DT_WORDBREAK | DT_EDITCONTROL : 0);
    const bool aspect = s_nTextAspectRatio > 0 && s_nTextAspectRatio <= kMaxAspectRatio;
    // A check box raises the ratio by one, so the text may grow a little wider before the search
    // stops.
    const int ratio = aspect ? s_nTextAspectRatio + (m_params.bHasCheckBox ? 1 : 0) : 0;
    CRect laid;
    for (;;) {
        laid = Calculated(*dc, m_strMessage, width, format);
        if (ratio > 0 && laid.Width() > ratio * laid.Height()) break;
        // Without a ratio the width grows until another step would pass the limit: from 105 with
        // 300 available, the last try is 295. With a ratio of 4, the search also stops once text
        // 48 high is wider than 192.
        if (laid.Width() >= available || width + kHeaderStep > available) break;
        width += kHeaderStep;
    }
    return laid.Size();
}

bool CKTMessageBoxImpl::IsButtonAreaShown() const
{
    // The plain look always has a button area. A themed one has it only if the parameters ask for
    // it, no high-contrast scheme is on and the current theme provides one.
    const bool themed = m_pDialog->IsThemedLook() != FALSE;
    const bool highContrast = globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
    return (m_params.bShowButtonArea && themed && !highContrast &&
            CKTVisualManager::Current()->HasMessageBoxButtonArea()) ||
           !themed;
}

void CKTMessageBoxImpl::ApplyStyleBits()
{
    // Layout calls this before it creates any control, so right-to-left mirroring is already in
    // place when the children are made and positioned.
    CKTDialog& dialog = *m_pDialog;
    const DWORD style = m_params.dwStyle;
    DWORD add = 0;
    if (style & MB_SYSTEMMODAL) add |= DS_SYSMODAL;
    if (style & MB_SETFOREGROUND) add |= DS_SETFOREGROUND;
    if (add != 0) dialog.ModifyStyle(0, add);
    DWORD addEx = 0;
    if (style & MB_RTLREADING) addEx |= WS_EX_LAYOUTRTL;
    if (style & MB_TOPMOST) addEx |= WS_EX_TOPMOST;
    if (addEx != 0) dialog.ModifyStyleEx(0, addEx);
    constexpr UINT kOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    // Windows changes a window's topmost state through SetWindowPos, not through the style bit
    // alone. A box that only asks for the foreground is made topmost for a moment and then put
    // back, which leaves it above the ordinary windows without staying there.
    if (style & (MB_TOPMOST | MB_SETFOREGROUND)) dialog.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, kOrderOnly);
    if ((style & MB_SETFOREGROUND) && !(style & MB_TOPMOST)) {
        dialog.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, kOrderOnly);
        dialog.SetForegroundWindow();
    }
}

// A look that paints the whole frame keeps borders and a caption of its own
// sizes, and takes the system's frame off only once the dialog starts: the
// window grows or shrinks by what the client area lacks or has too much, or
// the button row would be cut off at the bottom.
void CKTMessageBoxImpl::FitWindowToClient()
{
    CKTDialog& dialog = *m_pDialog;
    CRect client;
    dialog.GetClientRect(client);
    // A width of zero means Layout has not yet said what it needs.
    if (client.Size() == m_sizeClient || m_sizeClient.cx <= 0) return;
    CRect window;
    dialog.GetWindowRect(window);
    // The window changes by exactly the difference in the client area: if 150 rows were wanted and
    // 142 are there, the window grows by 8.
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + m_sizeClient.cx - client.Width(),
                        window.Height() + m_sizeClient.cy - client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTMessageBoxImpl::PlaceButtons(int top, int right)
{
    // Needs the buttons in one row that starts at 0, as CreateButtons and FitButtonRow leave them.
    // The row moves so that its far end meets `right`; sizes do not change.
    if (m_buttons.GetSize() == 0) return;
    CRect last;
    m_buttons[m_buttons.GetSize() - 1]->GetWindowRect(last);
    m_pDialog->ScreenToClient(last);
    // With right = 400 and buttons at 0-75 and 81-156, the span is 156 and they move to 244 and
    // 325. Mirrored, the same two go to 325 and 244.
    const int span = last.right;  // the row was laid out from 0
    const bool mirrored = (m_pDialog->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
        CRect rect;
        m_buttons[i]->GetWindowRect(rect);
        m_pDialog->ScreenToClient(rect);
        // Right to left, the row's ends change places.
        const int left = mirrored ? right - rect.right : right - span + rect.left;
        m_buttons[i]->SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CKTMessageBoxImpl::CreateHeaderControl(const CRect& rect)
{
    m_pHeader = new CKTStatic;
    const DWORD style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX | (m_bRightAligned ? SS_RIGHT : 0) |
                        (m_params.bWrapHeader ? SS_EDITCONTROL : SS_ENDELLIPSIS);
    // If creation fails the object stays without a window; the destructor and ApplyFonts both
    // check for that.
    if (!m_pHeader->Create(m_strHeader, style, rect, m_pDialog, kOwnControlId)) return;
    m_pHeader->SetFont(&m_fntHeader);
    m_pHeader->m_bVisualManagerStyle = m_pDialog->IsThemedLook();
    m_pHeader->m_clrText = CKTVisualManager::Current()->GetMessageBoxBackgroundColor();
}

void CKTMessageBoxImpl::CreateMessageControl(const CRect& rect)
{
    // The flag is set by Layout once the text's height is known, so exactly one of the two kinds
    // of message control is made.
    if (m_bMessageScrolls) {
        CreateMessageScroller(rect);
        return;
    }
    m_pMessage = new CKTStatic;
    const DWORD style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX | (m_bRightAligned ? SS_RIGHT : 0) |
                        (m_params.bWrapMessage ? SS_EDITCONTROL : SS_ENDELLIPSIS);
    if (!m_pMessage->Create(m_strMessage, style, rect, m_pDialog, kOwnControlId)) return;
    m_pMessage->SetFont(&m_fntMessage);
    const BOOL themed = m_pDialog->IsThemedLook();
    m_pMessage->m_bVisualManagerStyle = themed;
    m_pMessage->m_clrText =
        themed ? CKTVisualManager::Current()->GetDialogTextColor(m_pDialog) : ::GetSysColor(COLOR_WINDOWTEXT);
}

// A message taller than the screen allows: a read-only text that scrolls
// by its bar, the wheel and the keys, every line of it reachable.
void CKTMessageBoxImpl::CreateMessageScroller(const CRect& rect)
{
    m_pMessageScroller = new CEdit;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                        (m_bRightAligned ? ES_RIGHT : 0) | (m_params.bWrapMessage ? 0 : WS_HSCROLL | ES_AUTOHSCROLL);
    if (!m_pMessageScroller->Create(style, rect, m_pDialog, kOwnControlId)) return;
    m_pMessageScroller->SetFont(&m_fntMessage);
    CString text;
    // A multiline edit control breaks lines only at "\r\n", so a lone line feed gets a carriage
    // return before it: "a\nb" becomes "a\r\nb", while an existing pair is left as it is.
    for (int i = 0; i < m_strMessage.GetLength(); ++i) {
        if (m_strMessage[i] == '\n' && (i == 0 || m_strMessage[i - 1] != '\r')) text += '\r';
        text += m_strMessage[i];
    }
    m_pMessageScroller->SetWindowText(text);
}

// The room the work area leaves the client area: the frame's own borders
// and caption come off.
CSize CKTMessageBoxImpl::ClientRoom(const CRect& work) const
{
    CKTDialog& dialog = *m_pDialog;
    // Adjusting an empty rectangle leaves just the frame: a result of (-8, -31, 8, 8) takes 16
    // from the width and 39 from the height. WS_CAPTION is added so that a caption is always
    // counted.
    CRect frame(0, 0, 0, 0);
    globalData.AdjustWindowRectExForDpi(&frame, dialog.GetStyle() | WS_CAPTION, FALSE, dialog.GetExStyle(),
                                        globalData.GetWindowDpi(dialog.GetSafeHwnd()));
    return CSize(std::max(work.Width() - frame.Width(), 0), std::max(work.Height() - frame.Height(), 0));
}

// A button row wider than the room: the widest buttons narrow first, to an
// equal width that lets the row fit; a narrowed label becomes its tooltip.
void CKTMessageBoxImpl::FitButtonRow(int room)
{
    const INT_PTR count = m_buttons.GetSize();
    // m_nButtonX runs one gap past the last button, so that gap is taken off before comparing.
    if (count == 0 || m_nButtonX - m_nButtonGap <= room) return;
    std::vector<int> widths;
    for (INT_PTR i = 0; i < count; ++i) {
        CRect rect;
        m_buttons[i]->GetWindowRect(rect);
        widths.push_back(rect.Width());
    }
    const int gaps = int(count - 1) * m_nButtonGap;
    // The row's width when no button may be wider than `cap`; narrower buttons keep their own
    // width.
    const auto span = [&](int cap) {
        int total = gaps;
        for (int width : widths) total += std::min(width, cap);
        return total;
    };
    // A binary search on the cap. Widths 100, 60 and 60 with gaps of 10 and a room of 200 give 60:
    // 20 + 180 fits exactly, while 61 would need 201. The search starts at 1, so no button gets a
    // width of zero even if the row still does not fit.
    int low = 1, high = *std::max_element(widths.begin(), widths.end());
    while (low < high) {  // the widest cap that fits
        // Rounded up, because low = middle would otherwise stand still once the two bounds are one
        // apart.
        const int middle = (low + high + 1) / 2;
        if (span(middle) <= room) low = middle;
        else high = middle - 1;
    }
    // Counted again from 0, so the new total still ends one gap past the last button, which
    // Layout's minimum width relies on.
    m_nButtonX = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        const int width = std::min(widths[size_t(i)], low);
        if (width < widths[size_t(i)]) {
            CString label;
            m_buttons[i]->GetWindowText(label);
            m_buttons[i]->SetTooltipText(WithoutMnemonics(label));
        }
        m_buttons[i]->SetWindowPos(nullptr, m_nButtonX, 0, width, m_nButtonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        m_nButtonX += width + m_nButtonGap;
    }
}

// Works from the inside out: fonts, pixel metrics and buttons first, then the text's width and
// height, then the rectangles, the window and finally the text controls. Each stage uses sizes
// fixed by the one before, so moving a step usually means it reads unset or unscaled values.
void CKTMessageBoxImpl::Layout()
{
    CKTDialog& dialog = *m_pDialog;
    if (!IsLightBox()) ApplyStyleBits();
    dialog.SetWindowText(m_strCaption);
    LOGFONT systemLog{};
    // The fonts have to exist here, as each metric below is scaled by one of them.
    CreateFonts(0, &systemLog);
    CFont systemFont;
    systemFont.CreateFontIndirect(&systemLog);
    CClientDC dc(&dialog);
    const CSize system = AverageCharSize(dc, systemFont);
    const CSize message = AverageCharSize(dc, m_fntMessage);
    const CSize buttons = AverageCharSize(dc, m_fntButton);
    // The members are overwritten with their pixel values, so running the conversion again on the
    // same values would scale them twice.
    CRect& m = m_rectMargins;
    CRect& bm = m_rectButtonMargins;
    m.left = Horizontal(m.left, system);
    m.right = Horizontal(m.right, system);
    // Divided by 4 instead of 8, so the top and bottom margins are twice their dialog units: 7 at
    // a font height of 13 gives 22, not 11.
    m.top = system.cy > 0 ? m.top * system.cy / 4 : m.top;
    m.bottom = system.cy > 0 ? m.bottom * system.cy / 4 : m.bottom;
    bm = CRect(Horizontal(bm.left, system), Vertical(bm.top, system), Horizontal(bm.right, system),
               Vertical(bm.bottom, system));
    m_nIconGap = Horizontal(m_nIconGap, message);
    m_nCheckBoxHeight = Vertical(m_nCheckBoxHeight, message);
    m_nCheckBoxGap = Vertical(m_nCheckBoxGap, system);
    m_nButtonGap = Horizontal(m_nButtonGap, buttons);
    m_nButtonWidth = Horizontal(m_nButtonWidth, buttons);
    m_nButtonHeight = Vertical(m_nButtonHeight, buttons);

    m_nButtonX = 0;
    // Comes after the conversion, because the buttons are sized from the pixel metrics.
    CreateButtons();

    CRect work;
    const int maxWidth = GetMaxTextWidth(work);
    const bool icon = !m_rectIcon.IsRectEmpty();
    const CSize iconSize = m_rectIcon.Size();
    // The whole box stays on its monitor's work area: its content is never
    // wider than the room, nor its text taller.
    const CSize room = ClientRoom(work);
    const int widest = std::max(room.cx - m.left - m.right, 1);
    FitButtonRow(widest - bm.right);
    // With a limit of 640, margins of 10 and a 32-pixel icon with a gap of 10, the text gets 640 -
    // 20 - 42 = 578. The next line keeps at least 1, so the measuring never starts from a negative
    // width.
    int available = std::min(maxWidth - m.left - m.right, widest) - (icon ? iconSize.cx + m_nIconGap : 0);
    available = std::max(available, 1);
    // The content is at least as wide as the button row, and the box at least about a tenth of the
    // work area.
    int minWidth = std::max(m_nButtonX, work.Width() / 10 - m.left - m.right);

    // The header.
    CRect header(0, 0, 0, 0);
    int headerBlock = 0;
    if (!m_strHeader.IsEmpty()) {
        CFont* previous = dc.SelectObject(&m_fntHeader);
        const CSize line = dc.GetTextExtent(m_strHeader);
        int width = std::min(GetCaptionWidth(&dc), available);
        if (line.cx <= width) {
            header = CRect(CPoint(0, 0), line);
        } else {
            const UINT format = DT_NOPREFIX | (m_params.bWrapHeader ? DT_WORDBREAK | DT_EDITCONTROL : 0);
            if (width >= available) {
                header = Calculated(dc, m_strHeader, available, format);
            } else {
                header = Calculated(dc, m_strHeader, width, format);
                // The header widens until it is more than five times as wide as it is high, or
                // until the limit: at a height of 32 it stops at the first width above 160.
                while (header.Width() <= kHeaderAspect * header.Height() && header.Width() < available &&
                       width < available) {
                    width = std::min(width + kHeaderStep, available);
                    header = Calculated(dc, m_strHeader, width, format);
                }
            }
        }
        // A long word, or a header that does not wrap, can measure wider than the limit.
        if (header.Width() > available) header.right = header.left + available;
        // Half a header line separates the header from what follows; without a header the block
        // stays 0 and everything moves up.
        headerBlock = header.Height() + line.cy / 2;
        dc.SelectObject(previous);
    }

    // The message, the check box's and the caption's widths.
    CFont* previous = dc.SelectObject(&m_fntMessage);
    int lineHeight = 0;
    CSize text = MeasureMessageText(&dc, header.Width(), available, lineHeight);
    // Lines that do not wrap end in an ellipsis at the available width.
    text.cx = std::min(int(text.cx), available);
    if (m_params.bHasCheckBox) {
        // The label is measured without its mnemonic ampersands, which take no room on screen. A
        // label of 150 with a check box height of 16 asks for 198, plus the icon's width if there
        // is one.
        const int label = dc.GetTextExtent(WithoutMnemonics(m_strCheckBox)).cx;
        minWidth = std::max(minWidth, label + 3 * m_nCheckBoxHeight + (icon ? iconSize.cx : 0));
    }
    if (!m_strCaption.IsEmpty()) {
        const CSize caption = dc.GetTextExtent(m_strCaption);
        minWidth = std::max(minWidth, caption.cx + 2 * caption.cy);
    }
    dc.SelectObject(previous);
    // The limit comes last, so the work area wins over a long caption, label or button row.
    minWidth = std::min(minWidth, widest);

    // The text's height: what the rest of the box leaves of the room. A
    // header takes at most half of it; a message beyond the rest scrolls.
    const bool area = IsButtonAreaShown();
    int checkPart = 0;
    if (m_params.bHasCheckBox)
        checkPart = m_params.bSeparatorAboveCheckBox ? m_nCheckBoxHeight + 2 * m_nCheckBoxGap + (area ? 0 : bm.top)
                                                     : m_nCheckBoxGap + m_nCheckBoxHeight;
    // The height of everything but the text. These parts must match what is added to `y` and
    // `height` further down, or the box would outgrow the room or scroll too early.
    const int fixed = m.top + checkPart + m.bottom + (area ? bm.top : 0) + m_nButtonHeight + bm.bottom;
    // At least two lines are kept for the text, even when the room is smaller than the fixed
    // parts.
    const int textRoom = std::max(room.cy - fixed, 2 * lineHeight);
    if (headerBlock > textRoom / 2) {
        headerBlock = textRoom / 2;
        header.bottom = header.top + std::max(headerBlock - lineHeight / 2, 0);
    }
    m_bMessageScrolls = headerBlock + text.cy > textRoom;
    if (m_bMessageScrolls) {
        // With a text room of 900, a header block of 30 and lines of 16, the scrolling text is 862
        // high. It never falls below one line.
        text.cy = std::max(textRoom - headerBlock - lineHeight / 2, lineHeight);
        // The scroll bar comes beside the lines, inside the width they had.
        text.cx = std::max(int(text.cx), std::min(available, int(text.cx) + ::GetSystemMetrics(SM_CXVSCROLL)));
    }
    CRect messageRect(CPoint(0, headerBlock), text);

    // Content size.
    int width = std::max(messageRect.Width(), header.Width());
    int height = headerBlock + messageRect.Height();
    if (icon) {
        m_rectIcon = CRect(CPoint(0, headerBlock), iconSize);
        messageRect.OffsetRect(iconSize.cx + m_nIconGap, 0);
        // A text lower than the icon is centred beside it: 16 against 32 moves it down by 8.
        if (iconSize.cy > messageRect.Height()) messageRect.OffsetRect(0, (iconSize.cy - messageRect.Height()) / 2);
        // A header at least as wide as the icon, gap and text together already makes the content
        // wide enough.
        if (header.Width() < iconSize.cx + m_nIconGap + text.cx) width += iconSize.cx + m_nIconGap;
        height = std::max(height, headerBlock + iconSize.cy);
    }
    width = std::min(std::max(width, minWidth), widest);
    // Only the message and header move to the right edge; the icon keeps its place on the left.
    if (m_bRightAligned) {
        messageRect.OffsetRect(width - messageRect.right, 0);
        header.OffsetRect(width - header.right, 0);
    }

    // The check box.
    int y = m.top + height;
    if (m_params.bHasCheckBox) {
        const int gap = m_params.bSeparatorAboveCheckBox ? m.bottom : m_nCheckBoxGap;
        CRect check(m.left + (icon ? iconSize.cx + m_nIconGap : 0), y + gap, m.left + width,
                    y + gap + m_nCheckBoxHeight);
        const int before = y;
        if (m_params.bSeparatorAboveCheckBox) {
            // Taken before the check box moves down by its gap, so the line is drawn above the
            // check box with that gap between them.
            m_nCheckSeparatorY = check.top;
            // m.bottom cancels out against the gap used above, so `y` grows by the same amount as
            // checkPart: a height of 16 with gaps of 15 adds 46, plus bm.top when there is no
            // button area.
            y = check.bottom + 2 * m_nCheckBoxGap - m.bottom + (area ? 0 : bm.top);
            check.OffsetRect(0, m_nCheckBoxGap);
        } else {
            y = check.bottom;
        }
        m_wndCheckBox.Create(m_strCheckBox, BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE | WS_TABSTOP, check, &dialog,
                             kOwnControlId);
        m_wndCheckBox.SetFont(&m_fntMessage);
        if (m_params.bCheckBoxChecked) m_wndCheckBox.SetCheck(BST_CHECKED);
        height += y - before;
    }
    y += m.bottom;
    height += m.bottom;
    if (area) {
        y += bm.top;
        height += bm.top;
    }
    if (icon) m_rectIcon.OffsetRect(m.left, m.top);
    messageRect.OffsetRect(m.left, m.top);
    header.OffsetRect(m.left, m.top);

    // Buttons, window size, the Close item and the button area.
    PlaceButtons(y, m.left + width + m.right - bm.right);
    const CSize client(m.left + width + m.right, m.top + height + m_nButtonHeight + bm.bottom);
    CRect frame(CPoint(0, 0), client);
    globalData.AdjustWindowRectExForDpi(&frame, dialog.GetStyle() | WS_CAPTION, FALSE, dialog.GetExStyle(),
                                        globalData.GetWindowDpi(dialog.GetSafeHwnd()));
    dialog.SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Must be set before FitWindowToClient, which compares the real client area with it now and
    // again after the dialog has started.
    m_sizeClient = client;
    FitWindowToClient();
    // A box that cannot be cancelled shows its Close item greyed, in line with OnBoxCommand, which
    // ignores the cancel that Close would send.
    if (!m_bCanCancel) {
        if (CMenu* menu = dialog.GetSystemMenu(FALSE)) menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        dialog.Impl().UpdateCaptionButtons(TRUE, FALSE);
    }
    CRect clientRect;
    // Read back from the window, so the button area reaches the real edges even if the window was
    // given another size than asked for.
    dialog.GetClientRect(clientRect);
    // Begins bm.top above the buttons, the padding added to `y` when the area is shown. An empty
    // rectangle tells the painting code that there is none.
    m_rectButtonArea = area ? CRect(0, y - bm.top, clientRect.right, clientRect.bottom) : CRect(0, 0, 0, 0);

    // The header and the message controls.
    if (!header.IsRectEmpty()) {
        // The control fills the whole header block, spacing included, and reaches at least as far
        // right as the message.
        header.bottom = header.top + headerBlock;
        header.right = std::max(header.right, messageRect.right);
        CreateHeaderControl(header);
    }
    messageRect.right += KTGetGlobalUtils().ScaleIntForWindow(kMessageExtraWidth, dialog.GetSafeHwnd());
    // A plain message gets half a line of spare height; a scrolling one was already fitted to the
    // room and must not grow.
    if (!m_bMessageScrolls) messageRect.bottom += lineHeight / 2;
    m_ptIconAtCreation = m_rectIcon.TopLeft();
    // Kept unscaled so that OnBoxDpiChanged can work out each later height from it.
    m_nButtonAreaHeight = m_rectButtonArea.Height();
    CreateMessageControl(messageRect);
}
