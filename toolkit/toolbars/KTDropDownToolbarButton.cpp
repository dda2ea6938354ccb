/*
 * Runs a button that acts as its current command on a short click and opens a frame of related
 * commands when held. OnClick is called twice for a long press: first by the bar, which starts the
 * timer, then by OnDelayTimer, which opens or closes the frame. A release before that stops the
 * timer in OnClickUp and leaves the command to the bar. SetDefaultCommand ties the command to its
 * image and text, which CalcSize and Paint use. The waiting button and the list of all buttons are
 * shared state, so both must be cleared of a button before it dies.
 */
#include "toolkit/toolbars/KTDropDownToolbarButton.h"

#include <algorithm>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CMenu.h"
#include "platform/user/Menu.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTButtonMenuCommands.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTDropDownFrame.h"
#include "toolkit/toolbars/KTDropDownToolBar.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTUserImages.h"

IMPLEMENT_SERIAL(CKTDropDownToolbarButton, CKTToolbarButton, 1)

namespace {

// A timer callback receives only the window and the timer id, so this pointer is how it finds the
// button. All the buttons use the same timer id, which is why only one may wait at a time.
CKTDropDownToolbarButton* g_waiting = nullptr;  // the button whose delay runs

// Every drop-down button, so that a toolbar going away is forgotten by all.
std::vector<CKTDropDownToolbarButton*>& AllButtons()
{
    static std::vector<CKTDropDownToolbarButton*> buttons;
    return buttons;
}
constexpr UINT kNoHotFill = CKTToolbarButton::kChecked | CKTToolbarButton::kDisabled | CKTToolbarButton::kIndeterminate;
constexpr int kLabelPadding = 3;

// Gives 0 for a null toolbar or one that holds nothing but separators.
UINT FirstCommand(const CKTDropDownToolBar* toolbar)
{
    if (toolbar == nullptr) return 0;
    for (POSITION at = toolbar->Buttons().GetHeadPosition(); at != nullptr;) {
        const auto* button = static_cast<const CKTToolbarButton*>(toolbar->Buttons().GetNext(at));
        if (!button->IsSeparator()) return button->m_nID;
    }
    return 0;
}

bool IsValidCommand(UINT command)
{
    return command != 0 && command != CKTToolbarButton::kSubMenuCommand;
}

}  // namespace

// The list holds plain pointers, so each constructor adds the button and the destructor must take
// it out again.
CKTDropDownToolbarButton::CKTDropDownToolbarButton() : CKTToolbarButton(0, -1, nullptr, FALSE, TRUE)
{
    AllButtons().push_back(this);
}

CKTDropDownToolbarButton::CKTDropDownToolbarButton(LPCSTR name, CKTDropDownToolBar* toolbar)
    : CKTToolbarButton(0, -1, nullptr, FALSE, TRUE), m_pToolBar(toolbar), m_strName(name != nullptr ? name : "")
{
    AllButtons().push_back(this);
    SetDefaultCommand(FirstCommand(toolbar));
}

CKTDropDownToolbarButton::~CKTDropDownToolbarButton()
{
    auto& all = AllButtons();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // Stopping the timer also clears g_waiting, which would otherwise point to a deleted button
    // when the delay ran out.
    StopTimer();
    if (m_pFrame != nullptr) CKTDropDownFrame::CloseFramesOf(this);
}

CKTDropDownToolbarButton* CKTDropDownToolbarButton::WaitingButton()
{
    return g_waiting;
}

// Only the toolbar pointer is dropped; the current command, image index and text stay as they
// were. Without a toolbar the button opens no frame and CurrentImages gives null.
void CKTDropDownToolbarButton::ForgetToolBar(const CKTDropDownToolBar* toolbar)
{
    for (CKTDropDownToolbarButton* button : AllButtons())
        if (button->m_pToolBar == toolbar) button->m_pToolBar = nullptr;
}

// Resets the image and text first, so a command that is not on the toolbar still becomes current,
// with image 0 and no text. Separators take no image place: with commands 101, separator, 102,
// 103, choosing 103 gives position 2. Buttons with user images do count as places, though their
// own image index is used when they are chosen.
void CKTDropDownToolbarButton::SetDefaultCommand(UINT command)
{
    m_nID = command;
    m_iCurrentImage = 0;
    m_strCurrentText.Empty();
    m_bCurrentUserImage = FALSE;
    if (m_pToolBar != nullptr) {
        int position = 0;
        for (POSITION at = m_pToolBar->Buttons().GetHeadPosition(); at != nullptr;) {
            const auto* button = static_cast<const CKTToolbarButton*>(m_pToolBar->Buttons().GetNext(at));
            if (button->IsSeparator()) continue;
            if (button->m_nID == command) {
                m_bCurrentUserImage = button->IsUserImage();
                m_iCurrentImage = m_bCurrentUserImage ? button->GetImage() : position;
                m_strCurrentText = button->m_strText;
                break;
            }
            ++position;
        }
    }
    // The base class's image fields are kept in step with the current command.
    SetUserImageFlag(m_bCurrentUserImage);
    SetImageIndex(m_iCurrentImage);
}

// ---- the press, the delay and the release ----

void CALLBACK CKTDropDownToolbarButton::OnDelayTimer(HWND window, UINT, UINT_PTR id, DWORD)
{
    CKTDropDownToolbarButton* button = g_waiting;
    // A tick that no longer belongs to the waiting button only removes its own timer.
    if (button == nullptr || button->m_hwndTimer != window) {
        ::KillTimer(window, id);
        return;
    }
    // The timer is still marked as running here, which sends OnClick down its second path. The
    // FALSE is not read there; the flag kept from the first call counts.
    button->OnClick(CWnd::FromHandle(window), FALSE);
}

void CKTDropDownToolbarButton::StopTimer()
{
    // With a window given, the timer is known by the id passed to SetTimer, so kTimerId is the one
    // to kill. The fields are cleared even when the window is gone.
    if (m_uiTimer != 0 && ::IsWindow(m_hwndTimer)) ::KillTimer(m_hwndTimer, kTimerId);
    m_uiTimer = 0;
    m_hwndTimer = nullptr;
    if (g_waiting == this) g_waiting = nullptr;
}

// The state of m_uiTimer decides which half runs: 0 means a new press, anything else means the
// delay is over. FALSE leaves the press with the bar, TRUE says the button has dealt with it.
BOOL CKTDropDownToolbarButton::OnClick(CWnd* window, BOOL delayed)
{
    // Without this reset, the next press would be taken for the end of a delay whose timer died
    // with its window.
    if (m_uiTimer != 0 && !::IsWindow(m_hwndTimer)) StopTimer();  // the bar went with its timer
    if (m_uiTimer == 0) {
        if (window == nullptr || window->GetSafeHwnd() == nullptr) return FALSE;
        // On the same bar the new timer would replace the other button's timer, leaving that
        // button waiting for a tick that never comes to it.
        if (g_waiting != nullptr && g_waiting != this) g_waiting->StopTimer();
        m_hwndTimer = window->GetSafeHwnd();
        m_uiTimer = ::SetTimer(m_hwndTimer, kTimerId, kDropDownDelay, &OnDelayTimer);
        // If no timer could be made, m_uiTimer stays 0 and the next press simply starts again.
        if (m_uiTimer != 0) g_waiting = this;
        m_bDelayedClick = delayed;
        return FALSE;  // the bar keeps tracking the press
    }
    // The delay ran out with the button still held.
    StopTimer();
    CWnd* parent = m_pWndParent;
    // Holding the button while its frame is open closes the frame. OnFrameClosing clears m_pFrame
    // during the destruction, so the code below sees null.
    if (m_pFrame != nullptr) {
        m_pFrame->DestroyWindow();
    } else {
        const BOOL fromPopup = DYNAMIC_DOWNCAST(CKTPopupMenuBar, parent) != nullptr;
        // On a popup menu bar, a press that came with the delay flag opens nothing, except in
        // customize mode.
        if (!(m_bDelayedClick && fromPopup && !KTToolBarClass::IsCustomizeMode())) OpenDropDown(window);
    }
    // A menu bar keeps this button as its hot one just as long as the frame is open; null is
    // passed when it was closed or never opened.
    if (auto* menuBar = DYNAMIC_DOWNCAST(CKTMenuBar, parent)) menuBar->SetHotButtonPtr(m_pFrame != nullptr ? this : nullptr);
    Redraw();
    return TRUE;
}

// TRUE keeps the current command from running. With the delay of 500 ms, a release after 200 ms
// finds the timer running, stops it and returns FALSE, so the command runs. A release after 600 ms
// that reaches the button with its frame open closes the frame and returns TRUE.
BOOL CKTDropDownToolbarButton::OnClickUp()
{
    if (m_bSwallowRelease) return TRUE;  // the closing frame's release runs nothing
    if (m_uiTimer != 0) {
        StopTimer();
        return FALSE;  // a short click: the bar runs the current command
    }
    if (m_pFrame != nullptr) {
        m_pFrame->DestroyWindow();
        return TRUE;
    }
    return FALSE;
}

void CKTDropDownToolbarButton::OnCancelMode()
{
    StopTimer();  // a press that ended elsewhere opens nothing later
    Redraw();
}

// Clearing the pointer here keeps later calls from using a frame that is about to delete itself.
// The pressed style goes too, as the release may have gone to the frame and not to this button.
void CKTDropDownToolbarButton::OnFrameClosing()
{
    m_pFrame = nullptr;
    SetStyle(GetStyle() & ~kPressed);
}

BOOL CKTDropDownToolbarButton::OpenDropDown(CWnd* window)
{
    // The toolbar needs a window of its own, and a second frame is refused while one is open.
    if (m_pToolBar == nullptr || m_pToolBar->GetSafeHwnd() == nullptr || m_pFrame != nullptr) return FALSE;
    const CPoint anchor = DropDownAnchor();
    auto* frame = new CKTDropDownFrame;
    // The parent is set before Create so that the frame knows its button while it is being built.
    // m_pFrame is set only on success, and a failed frame must not be deleted here because it has
    // already deleted itself.
    frame->m_pParentButton = this;
    if (!frame->Create(window, anchor.x, anchor.y, m_pToolBar)) return FALSE;  // the frame is gone
    m_pFrame = frame;
    return TRUE;
}

CPoint CKTDropDownToolbarButton::DropDownAnchor() const
{
    const CRect rect = Rect();
    CWnd* parent = m_pWndParent;
    const bool rightToLeft = parent != nullptr && parent->GetSafeHwnd() != nullptr &&
                             (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    const auto* bar = DYNAMIC_DOWNCAST(CKTBaseControlBar, parent);
    // One pixel beside the button's edge along the bar: below a horizontal
    // bar's button, beside a vertical bar's.
    CPoint anchor;
    // For a button at (100, 0) to (123, 22), a horizontal bar gives (99, 22) and a vertical one
    // (124, 0), before conversion to screen coordinates. In a right-to-left window x grows
    // leftwards, so the left and right edges swap roles. A parent that is no control bar counts as
    // horizontal.
    if (bar == nullptr || bar->IsHorizontal())
        anchor = rightToLeft ? CPoint(rect.right + 1, rect.bottom) : CPoint(rect.left - 1, rect.bottom);
    else
        anchor = rightToLeft ? CPoint(rect.left - 1, rect.top) : CPoint(rect.right + 1, rect.top);
    if (parent != nullptr && parent->GetSafeHwnd() != nullptr) parent->ClientToScreen(&anchor);
    return anchor;
}

void CKTDropDownToolbarButton::Redraw()
{
    auto* bar = DYNAMIC_DOWNCAST(CKTToolBar, m_pWndParent);
    // A button whose parent is not a toolbar with a window is left alone.
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    bar->InvalidateButton(bar->ButtonToIndex(this));
    bar->UpdateWindow();
}

// ---- the button's data ----

void CKTDropDownToolbarButton::OnAttachToParent(CWnd* parent)
{
    // The base class goes first, so that the values set below are the ones that last.
    CKTToolbarButton::OnAttachToParent(parent);
    m_bText = FALSE;
    m_strText.Empty();
    m_bUserButton = FALSE;
}

// The open frame and the running timer stay with the other button. Copying from a plain button
// leaves this button's toolbar and name as they are.
void CKTDropDownToolbarButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarButton::CopyFrom(other);
    if (const auto* dropDown = dynamic_cast<const CKTDropDownToolbarButton*>(&other)) {
        m_pToolBar = dropDown->m_pToolBar;
        m_strName = dropDown->m_strName;
        m_iCurrentImage = dropDown->m_iCurrentImage;
    }
}

// The toolbar is stored as its control id, with 0 for none, and looked up again on loading. The
// drop-down toolbars must therefore exist with their windows before the buttons are loaded, or the
// button ends up without one. The read order must match the write order.
void CKTDropDownToolbarButton::SerializeButton(CArchive& archive)
{
    CKTToolbarButton::SerializeButton(archive);
    if (archive.IsStoring()) {
        archive << int(m_pToolBar != nullptr ? m_pToolBar->GetDlgCtrlID() : 0);
        archive << m_strName;
        archive << m_iCurrentImage;
        return;
    }
    int barId = 0;
    archive >> barId;
    archive >> m_strName;
    archive >> m_iCurrentImage;
    m_pToolBar = nullptr;
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr && barId != 0;) {
        auto* bar = DYNAMIC_DOWNCAST(CKTDropDownToolBar, bars.GetNext(at));
        // Copies shown in open frames are passed over, so the button ties itself to a source
        // toolbar.
        if (bar != nullptr && bar->Source() == nullptr && bar->GetSafeHwnd() != nullptr && bar->GetDlgCtrlID() == barId) {
            m_pToolBar = bar;
            break;
        }
    }
    // Works out image and text afresh from the toolbar found, replacing the image index just read
    // from the archive.
    SetDefaultCommand(m_nID);
}

// The caller gets the menu handle and has to destroy it; null means no toolbar or a failed
// creation.
HMENU CKTDropDownToolbarButton::CreateMenu() const
{
    if (m_pToolBar == nullptr) return nullptr;
    HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) return nullptr;
    for (POSITION at = m_pToolBar->Buttons().GetHeadPosition(); at != nullptr;) {
        const auto* button = static_cast<const CKTToolbarButton*>(m_pToolBar->Buttons().GetNext(at));
        if (button->IsSeparator()) {
            ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const CString text = !button->m_strText.IsEmpty() ? button->m_strText : CommandTip(button->m_nID);
        ::AppendMenuA(menu, MF_STRING, button->m_nID, text);
    }
    return menu;
}

CString CKTDropDownToolbarButton::GetDisplayText() const
{
    // The current command's text serves only as a label below the image on a horizontal bar.
    // Elsewhere the button's own text is given, which OnAttachToParent empties.
    if (!m_bTextBelow || !m_bHorz) return m_strText;
    return !m_strCurrentText.IsEmpty() ? m_strCurrentText : CommandTip(m_nID);
}

// ---- measuring and painting ----

int CKTDropDownToolbarButton::TriangleUnit() const
{
    return KTGetGlobalUtils().ScaleIntForWindow(kTriangleSize,
                                                m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr);
}

SIZE CKTDropDownToolbarButton::CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    // The toolbar may have been filled after this button was made, so a button still without a
    // command looks for the first one each time it is measured.
    if (m_nID == 0 && m_pToolBar != nullptr) SetDefaultCommand(FirstCommand(m_pToolBar));
    m_bImage = TRUE;
    m_bHorz = horizontal;
    CSize size = CKTToolbarButton::CalcSize(dc, defaultSize, horizontal);
    if (!m_bVisible) return size;
    const int unit = TriangleUnit();
    // Room for the triangle: with a unit of 7, large icons add 9 pixels and small ones 7 / 2 + 1 =
    // 4.
    size.cx += KTToolBarClass::IsLargeIcons() ? unit + 2 : unit / 2 + 1;
    return size;
}

// The images come from the drop-down toolbar, not from the bar that holds the button. Large images
// are used only when large icons are on and the toolbar has some; otherwise the normal set is
// tried. On null, Paint leaves out image and label but still draws the triangle.
CKTToolBarImages* CKTDropDownToolbarButton::CurrentImages() const
{
    if (m_pToolBar == nullptr) return nullptr;
    if (m_bCurrentUserImage) {
        CKTToolBarImages* user = KTGetUserImages();
        return user != nullptr && user->GetCount() > 0 ? user : nullptr;
    }
    CKTToolBarImages& large = m_pToolBar->OwnImages(CKTToolBar::kLargeNormal);
    if (KTToolBarClass::IsLargeIcons() && large.GetCount() > 0) return &large;
    CKTToolBarImages& normal = m_pToolBar->OwnImages(CKTToolBar::kNormal);
    return normal.GetCount() > 0 ? &normal : nullptr;
}

void CKTDropDownToolbarButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* /*images*/, BOOL horizontal,
                                     BOOL customizing, BOOL highlighted, BOOL drawBorder, BOOL /*grayDisabledButtons*/)
{
    if (dc == nullptr) return;
    m_bHorz = horizontal;
    PaintThemeState(dc, rect, highlighted);
    const int unit = TriangleUnit();
    const bool large = KTToolBarClass::IsLargeIcons() != FALSE;
    const int width = large ? 2 * unit : unit, height = large ? unit : unit / 2 + 1;
    CRect area = rect;
    // Keeps the image, label and border clear of the triangle's strip: 4 pixels for small icons
    // with a unit of 7, 8 for large ones.
    area.right -= width / 2 + 1;
    KTGLOBAL_DATA& data = KTGetGlobalData();
    const bool disabled = (m_nStyle & kDisabled) != 0, pressed = (m_nStyle & kPressed) != 0;
    if (CKTToolBarImages* images = CurrentImages()) {
        const CString label = GetDisplayText();
        const bool labelBelow = m_bTextBelow && horizontal && !label.IsEmpty();
        CRect imageArea = area;
        // The image gets a strip at the top with padding above and below, 16 + 2 * 3 = 22 pixels
        // for an image 16 high, and the label takes the rest.
        if (labelBelow) imageArea.bottom = imageArea.top + images->GetImageSize().cy + 2 * kLabelPadding;
        images->DrawInRect(dc->GetSafeHdc(), imageArea, m_iCurrentImage, CKTToolBarImages::kCentre,
                           CKTToolBarImages::kCentre);
        if (labelBelow) {
            CRect labelRect(area.left, imageArea.bottom, area.right, area.bottom);
            const COLORREF previousColor = dc->SetTextColor(disabled ? data.clrGrayText : CKTToolBar::GetButtonTextColor());
            const int previousMode = dc->SetBkMode(TRANSPARENT);
            dc->DrawText(label, &labelRect, DT_CENTER | DT_SINGLELINE);
            dc->SetBkMode(previousMode);
            dc->SetTextColor(previousColor);
        }
    }
    // The triangle in the bottom-right corner, filled without an outline.
    const int shift = pressed ? 1 : 0;
    // For small icons with a unit of 7, width is 7 and height 4, so the corners lie at (right - 8,
    // bottom - 3), (right - 3, bottom - 3) and (right - 3, bottom - 8). The right angle points to
    // the button's corner, and a pressed button moves all three by one pixel.
    const POINT corners[3] = {{rect.right - width - 1 + shift, rect.bottom - height + 1 + shift},
                              {rect.right - height + 1 + shift, rect.bottom - height + 1 + shift},
                              {rect.right - height + 1 + shift, rect.bottom - width - 1 + shift}};
    CBrush brush(disabled ? data.clrBarShadow : CKTToolBar::GetButtonTextColor());
    CBrush* previousBrush = dc->SelectObject(&brush);
    CGdiObject* previousPen = dc->SelectStockObject(NULL_PEN);
    dc->Polygon(corners, 3);
    if (previousPen != nullptr) dc->SelectObject(previousPen->GetSafeHandle());
    // The old brush must be back in place before the local brush is destroyed, since GDI objects
    // should not be deleted while selected.
    dc->SelectObject(previousBrush);

    const CKTLookButtonState look = LookState(customizing);
    if (!customizing && drawBorder && !m_bDisableFill) {
        CRect fill = rect;
        // An open frame counts as a press, so the button keeps that look while the drop-down
        // shows. The hover look is left out for checked, disabled and indeterminate buttons.
        if (m_pFrame != nullptr || (m_nStyle & (kPressed | kChecked)) != 0)
            CKTVisualManager::Current()->FillButtonInterior(dc, look, fill, IsValidCommand(m_nID) ? 1 : 2);
        else if (highlighted && (m_nStyle & kNoHotFill) == 0)
            CKTVisualManager::Current()->FillButtonInterior(dc, look, fill, pressed ? 1 : 2);
    }
    if (!customizing && drawBorder && HasBorder()) {
        // The border goes around the narrowed area, leaving the triangle outside it.
        CRect border = area;
        if ((m_nStyle & (kPressed | kChecked)) != 0 || m_pFrame != nullptr)
            CKTVisualManager::Current()->DrawButtonBorder(dc, look, border, 1);
        else if (highlighted && (m_nStyle & kNoHotFill) == 0)
            CKTVisualManager::Current()->DrawButtonBorder(dc, look, border, 2);
    }
}

int CKTDropDownToolbarButton::PaintInList(CDC* dc, const CRect& rect, BOOL selected)
{
    // The base class paints the button's text, so the name stands in for it during the call and
    // the real text is put back afterwards.
    const CString text = m_strText;
    m_strText = m_strName;
    const int width = CKTToolbarButton::PaintInList(dc, rect, selected);
    m_strText = text;
    return width;
}

BOOL CKTDropDownToolbarButton::OnCustomizeMenu(CMenu* menu)
{
    using namespace KTButtonMenu;
    for (UINT item : {kImage, kText, kImageAndText, kButtonAppearance, kCopyButtonImage})
        menu->EnableMenuItem(item, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}
