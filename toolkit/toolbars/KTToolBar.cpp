/*
 * Creates toolbar windows, keeps the list of live toolbars and holds the sizes, image sets and
 * command tables that they share. CreateToolBar passes through CreateWithStyles to the window,
 * whose OnCreate enters the bar in the list; OnDestroy takes it out again, and the destructor
 * repeats this for a bar that missed it. Class-level operations such as SetLargeIcons,
 * FindButtonsByCommand and ReloadAllImages walk that list to reach the bars. Sizes start from the
 * defaults, are multiplied when large icons are on, and are scaled for DPI only when a bar asks
 * for its button size. A locked bar takes its sizes and images from its own members instead of the
 * shared ones. Incoming messages pass a chain of handlers in WindowProc before the base class sees
 * them.
 */
#include "toolkit/toolbars/KTToolBar.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/ToolbarMessages.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarDropTarget.h"
#include "toolkit/toolbars/KTToolBarMessages.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserImages.h"

IMPLEMENT_DYNCREATE(CKTBaseToolBar, CKTControlBar)
IMPLEMENT_SERIAL(CKTToolBar, CKTBaseToolBar, VERSIONABLE_SCHEMA | 1)

KTRegisteredMessage REVODUVEVE_RESETTOOLBAR{"REVODUVEVE_RESETTOOLBAR"};
KTRegisteredMessage REVODUVEVE_CREATE{"REVODUVEVE_CREATE"};
KTRegisteredMessage REVODUVEVE_CUSTOMIZE{"REVODUVEVE_CUSTOMIZE"};
KTRegisteredMessage REVODUVEVE_DELETE{"REVODUVEVE_DELETE"};
KTRegisteredMessage REVODUVEVE_CUSTOMIZEHELP{"REVODUVEVE_CUSTOMIZEHELP"};
KTRegisteredMessage REVODUVEVE_RESETCONTEXTMENU{"REVODUVEVE_RESETCONTEXTMENU"};
KTRegisteredMessage REVODUVEVE_RESETKEYBAORD{"REVODUVEVE_RESETKEYBAORD"};
KTRegisteredMessage REVODUVEVE_RESETMENU{"REVODUVEVE_RESETMENU"};
KTRegisteredMessage REVODUVEVE_RESETRPROMPT{"REVODUVEVE_RESETRPROMPT"};
KTRegisteredMessage REVODUVEVE_SHOWREGULARMENU{"REVODUVEVE_SHOWREGULARMENU"};

namespace {

constexpr DWORD kBarStyleMask = 0x40FFFF;
// This bit lies inside kBarStyleMask but outside kWindowStyleMask. As a window style the same
// value is WS_DLGFRAME, so letting it through to the window would give the bar a dialog border.
constexpr DWORD kGripperStyle = 0x400000;
constexpr DWORD kHideInPlace = 0x8;
constexpr DWORD kWindowStyleMask = 0xFFBF0000;
constexpr DWORD kAlwaysWindowStyle = 0x4C;

// The pointers are not owned. A bar is listed from OnCreate until OnDestroy or its destructor, so
// code that walks the list must not keep a pointer past that.
CObList& AllToolBars()
{
    static CObList bars;
    return bars;
}

// Adding 0.5 before the cut to int rounds positive sizes to the nearest pixel: 15 times 1.5 is
// 22.5, which becomes 23 and not 22.
CSize Times(CSize size, double factor)
{
    return CSize(int(size.cx * factor + 0.5), int(size.cy * factor + 0.5));
}

// Registered before main, so that message maps that read the ids meet them.
const bool g_toolbarMessagesRegistered = KTRegisteredMessage::RegisterAll(
    {&REVODUVEVE_RESETTOOLBAR, &REVODUVEVE_CREATE, &REVODUVEVE_CUSTOMIZE, &REVODUVEVE_DELETE,
     &REVODUVEVE_CUSTOMIZEHELP, &REVODUVEVE_RESETCONTEXTMENU, &REVODUVEVE_RESETKEYBAORD, &REVODUVEVE_RESETMENU,
     &REVODUVEVE_RESETRPROMPT, &REVODUVEVE_SHOWREGULARMENU});

}  // namespace

CSize CKTBaseToolBar::FixedSize(BOOL stretched, BOOL horizontal) const
{
    if (!stretched) return CSize(0, 0);
    return horizontal ? CSize(kStretchedLength, 0) : CSize(0, kStretchedLength);
}

CSize CKTToolBar::s_defaultButtonSize(23, 22);
CSize CKTToolBar::s_defaultImageSize(16, 15);
// The current sizes are derived: they equal the defaults, or the defaults times s_largeIconFactor
// while s_largeIcons is set. Whoever changes a default or the flag must set these too, as SetSizes
// and SetLargeIcons do.
CSize CKTToolBar::s_currentButtonSize(23, 22);
CSize CKTToolBar::s_currentImageSize(16, 15);
double CKTToolBar::s_largeIconFactor = 2.0;
BOOL CKTToolBar::s_largeIcons = FALSE;
// Maps a command to its image index in the shared normal set. The indexes mean nothing for a
// locked bar's own images.
std::map<UINT, int> CKTToolBar::s_defaultImages;
CSize CKTToolBar::s_menuButtonSize(-1, -1);
CSize CKTToolBar::s_menuImageSize(-1, -1);
COLORREF CKTToolBar::s_buttonTextColor = COLORREF(-1);

BEGIN_MESSAGE_MAP(CKTToolBar, CKTBaseToolBar)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SYSCOLORCHANGE()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedAfterParent)
ON_REGISTERED_MESSAGE(VIVI_POSTDPICHANGED, OnPostDpiChanged)
ON_REGISTERED_MESSAGE(VIVI_ONSETCONTROLAERO, OnSetButtonsAero)
END_MESSAGE_MAP()

CKTToolBar::CKTToolBar()
{
    // Only empty sets are switched to automatic scaling. The shared sets outlive single bars, so a
    // later bar must not change the setting of a set that already holds images.
    for (CKTToolBarImages& images : m_ownImages)
        if (images.GetCount() == 0) images.SetAutoScale(TRUE);
    for (int kind = 0; kind < kImageSetCount; ++kind)
        if (SharedImages(ImageSet(kind)).GetCount() == 0) SharedImages(ImageSet(kind)).SetAutoScale(TRUE);
}

CKTToolBar::~CKTToolBar()
{
    // A bar whose window went without its own destroy handler still owns the tooltip.
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
    // OnDestroy clears this pointer after deleting the target, so there is something left to free
    // here only when that handler did not run.
    delete m_pDropTarget;
    DeleteButtonList(m_originalButtons);
    DeleteButtonList(m_resetButtons);
    DeleteButtonList(m_buttons);
    // The chevron is one of the buttons in m_buttons and went with that list, so the pointer is
    // only cleared; deleting it as well would free it twice.
    m_pCustomizeButton = nullptr;
    if (POSITION at = AllToolBars().Find(this)) AllToolBars().RemoveAt(at);
}

UINT CKTToolBar::MessageResetToolbar() { return REVODUVEVE_RESETTOOLBAR; }
UINT CKTToolBar::MessageCreate() { return REVODUVEVE_CREATE; }
UINT CKTToolBar::MessageCustomize() { return REVODUVEVE_CUSTOMIZE; }
UINT CKTToolBar::MessageDelete() { return REVODUVEVE_DELETE; }
UINT CKTToolBar::MessagePopupMenu() { return REVODUVEVE_POPUPMENU; }

BOOL CKTToolBar::CreateToolBar(CWnd* parent, DWORD style, UINT id)
{
    return CreateWithStyles(parent, kFlatStyle, style, CRect(1, 1, 1, 1), id);
}

// Splits one style word into bar style and window style, and raises the left and top margins to at
// least 1 while right and bottom stay as given. For example, style 0x50002000 with control style
// 0x800 and an id other than kStandardToolBarId gives bar style 0x402000 and window style
// 0x5000084C.
BOOL CKTToolBar::CreateWithStyles(CWnd* parent, DWORD controlStyle, DWORD style, CRect borders, UINT id)
{
    SetMargins(std::max<int>(1, borders.left), std::max<int>(1, borders.top), borders.right, borders.bottom, FALSE);
    DWORD barStyle = (style & kBarStyleMask) | kGripperStyle;
    if (id == kStandardToolBarId) barStyle |= kHideInPlace;
    // Stored before CreateBar, so the bar style is already in place for code that runs while the
    // window is being created.
    m_dwStyle = barStyle;
    const DWORD windowStyle = (style & kWindowStyleMask) | (controlStyle & ~DWORD(2)) | kAlwaysWindowStyle;
    return CreateBar(KTDocking::WindowClass("DAVIToolBar"), windowStyle, CRect(0, 0, 0, 0), parent, id, 0);
}

void CKTToolBar::EnableDocking(DWORD alignment)
{
    SetControlBarStyle(kBarCanFloat);
    CKTBaseToolBar::EnableDocking(alignment);
}

void CKTToolBar::OnAfterChangeParent(CWnd* oldParent)
{
    CKTBaseToolBar::OnAfterChangeParent(oldParent);
    m_bFloating = dynamic_cast<CKTMiniFrameWnd*>(GetParent()) != nullptr;
}

void CKTToolBar::OnAfterFloat()
{
    CKTBaseToolBar::OnAfterFloat();
    CalcSizeForLength(m_nMRUWidth, FALSE);
    // Comes after the buttons were wrapped for the last floating length, so the mini frame lays
    // itself out around the new size.
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame()) frame->OnBarRecalcLayout();
    m_bFloating = TRUE;
}

void CKTToolBar::OnDockedToBar(CKTBaseControlBar* dockBar, LPCRECT rect, int method)
{
    CKTBaseToolBar::OnDockedToBar(dockBar, rect, method);
    m_bFloating = FALSE;
    if (CWnd* parent = GetParent()) {
        CRect area;
        GetWindowRect(area);
        // GetWindowRect gives screen coordinates, while RedrawWindow on the parent expects the
        // parent's client coordinates.
        parent->ScreenToClient(area);
        parent->RedrawWindow(area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

// A failure of the base class returns before the bar is listed or registered, so nothing has to be
// undone. The drop target is made only here, so SetNoDropTarget has an effect only when called
// before the window is created.
int CKTToolBar::OnCreate(LPCREATESTRUCT create)
{
    if (CKTBaseToolBar::OnCreate(create) == -1) return -1;
    CreateToolTip();
    // Must be set before UpdateWindowRegion, which shapes the window by the look's answer.
    m_bRoundedRegion = CKTVisualManager::Current()->IsToolbarRounded(this);
    UpdateWindowRegion();
    AllToolBars().AddTail(this);
    if (!m_bNoDropTarget) {
        m_pDropTarget = new CKTToolbarDropTarget;
        m_pDropTarget->Register(this);
    }
    return 0;
}

// Lets go of everything that refers to this bar from outside while the window still exists, and
// calls the base class last. The bar object may live on after this, so its pointers are cleared
// and its button lists are kept.
void CKTToolBar::OnDestroy()
{
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
    m_nTooltipsCount = 0;
    if (POSITION at = AllToolBars().Find(this)) AllToolBars().RemoveAt(at);
    if (KTToolBarClass::GetCustomizeSelection() == this) KTToolBarClass::SetCustomizeSelection(nullptr);
    if (m_pDropTarget != nullptr) {
        // The target is revoked before it is deleted; otherwise the system would still hold a
        // registration for a freed object.
        m_pDropTarget->Revoke();
        delete m_pDropTarget;
        m_pDropTarget = nullptr;
    }
    m_pDragButton = nullptr;
    CKTBaseToolBar::OnDestroy();
}

const CObList& CKTToolBar::GetAllToolBars()
{
    return AllToolBars();
}

void CKTToolBar::RemoveDeadToolBars()
{
    CObList& bars = AllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;) {
        // GetNext moves the position on before the entry may be removed, so RemoveAt never
        // invalidates the position the loop continues from.
        const POSITION current = at;
        auto* bar = static_cast<CKTToolBar*>(bars.GetNext(at));
        const HWND window = bar->GetSafeHwnd();
        // A window handle can be reused after its window is gone, so a valid handle is not enough:
        // it must still map to this very object. FromHandlePermanent looks that up without making
        // a temporary wrapper.
        if (window == nullptr || !::IsWindow(window) || CWnd::FromHandlePermanent(window) != bar) bars.RemoveAt(current);
    }
}

// Collects matches across the listed bars, so a command shown on two bars gives two entries. The
// list is emptied first, even for command 0, which separators use and which therefore finds
// nothing. The buttons still belong to their bars, so the caller must not delete them.
int CKTToolBar::FindButtonsByCommand(UINT command, CObList& found)
{
    found.RemoveAll();
    if (command == 0) return 0;
    for (POSITION at = AllToolBars().GetHeadPosition(); at != nullptr;) {
        const auto* bar = static_cast<const CKTToolBar*>(AllToolBars().GetNext(at));
        for (POSITION item = bar->m_buttons.GetHeadPosition(); item != nullptr;) {
            CObject* button = bar->m_buttons.GetNext(item);
            if (static_cast<CKTToolbarButton*>(button)->m_nID == command) found.AddTail(button);
        }
    }
    return int(found.GetCount());
}

void CKTToolBar::ResetAllImages()
{
    // Default image indexes refer to the shared normal set, while a locked bar draws from its own
    // sets, so its buttons keep their images.
    if (m_bLocked) return;
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;) {
        auto* button = static_cast<CKTToolbarButton*>(m_buttons.GetNext(at));
        if (!button->IsSeparator()) button->ResetImageToDefault();
    }
    if (m_bFloating) LayoutButtons();
}

void CKTToolBar::AddToCommandSet(UINT command)
{
    if (!KTToolBarClass::IsBasicCommand(command)) KTToolBarClass::BasicCommands().AddTail(command);
}

CCmdUsageCount& CKTToolBar::UsageCounter()
{
    static CCmdUsageCount counter;
    return counter;
}

void CKTToolBar::RecordCommandUse(UINT command)
{
    UsageCounter().AddCommand(command);
}

// A command counts as rare only if it is neither a basic command nor frequently used. While no
// basic commands are registered nothing is rare, so menus hide nothing until AddToCommandSet has
// been called. Customise mode also turns hiding off, which keeps all commands within reach.
BOOL CKTToolBar::IsCommandRarelyUsed(UINT command)
{
    // The toolkit's own commands that menus always show.
    constexpr UINT kAlwaysShown[] = {17020, 17021, 17024};
    if (KTToolBarClass::IsCustomizeMode() || command == 0 || command == UINT(-1)) return FALSE;
    if (IsStandardFrameCommand(command) || KTToolBarClass::BasicCommands().IsEmpty()) return FALSE;
    if (std::find(std::begin(kAlwaysShown), std::end(kAlwaysShown), command) != std::end(kAlwaysShown)) return FALSE;
    return !KTToolBarClass::IsBasicCommand(command) && !UsageCounter().IsFrequentlyUsed(command);
}

// ---- sizes ----

CKTToolBarImages& CKTToolBar::SharedImages(ImageSet kind)
{
    // A local static is built on first use, so a toolbar constructed during static initialisation
    // already finds the sets ready.
    static CKTToolBarImages sets[kImageSetCount];
    return sets[kind];
}

CKTToolBarImages& CKTToolBar::ImagesOf(ImageSet kind)
{
    return m_bLocked ? m_ownImages[kind] : SharedImages(kind);
}

// Replaces the defaults, works out the current sizes and resizes the shared normal and large sets,
// but not the menu sets. With 23 by 22 buttons, 16 by 15 images and a factor of 2.0, large icons
// give 46 by 44 and 32 by 30. No bar is laid out here, and locked bars keep their own sizes.
void CKTToolBar::SetSizes(CSize buttonSize, CSize imageSize)
{
    s_defaultButtonSize = s_currentButtonSize = buttonSize;
    s_defaultImageSize = s_currentImageSize = imageSize;
    for (ImageSet kind : {kNormal, kCold, kDisabled}) SharedImages(kind).SetImageSize(imageSize);
    for (ImageSet kind : {kLargeNormal, kLargeCold, kLargeDisabled})
        SharedImages(kind).SetImageSize(Times(imageSize, s_largeIconFactor));
    if (s_largeIcons) {
        s_currentButtonSize = Times(buttonSize, s_largeIconFactor);
        s_currentImageSize = Times(imageSize, s_largeIconFactor);
    }
    KTScaleUserImages(imageSize);
}

CSize CKTToolBar::GetDefaultButtonSize() { return s_defaultButtonSize; }
CSize CKTToolBar::GetDefaultImageSize() { return s_defaultImageSize; }
CSize CKTToolBar::GetCurrentButtonSize() { return s_currentButtonSize; }
CSize CKTToolBar::GetCurrentImageSize() { return s_currentImageSize; }
BOOL CKTToolBar::IsLargeIcons() { return s_largeIcons; }

// Only stores sizes; it neither locks the bar nor lays it out. The large sizes equal the plain
// ones while large icons are off, and SetLargeIcons works them out again for locked bars when the
// option changes.
void CKTToolBar::SetLockedSizes(CSize buttonSize, CSize imageSize, BOOL noDpiScaling)
{
    m_bLockedNoDpiScaling = noDpiScaling;
    m_lockedButtonSize = buttonSize;
    m_lockedImageSize = imageSize;
    const BOOL large = s_largeIcons;
    m_lockedLargeButtonSize = large ? Times(buttonSize, s_largeIconFactor) : buttonSize;
    m_lockedLargeImageSize = large ? Times(imageSize, s_largeIconFactor) : imageSize;
    for (int kind = kNormal; kind < kImageSetCount; ++kind) {
        // The large image sets get the multiplied size whether or not large icons are on, because
        // the option decides which set is drawn and not how big its images are.
        const bool largeSet = kind == kLargeNormal || kind == kLargeCold || kind == kLargeDisabled;
        m_ownImages[kind].SetImageSize(largeSet ? Times(imageSize, s_largeIconFactor) : imageSize);
    }
}

void CKTToolBar::SetLargeIcons(BOOL on)
{
    s_largeIcons = on;
    KTToolBarClass::SetLargeIcons(on);
    // Always computed from the defaults and never from the current sizes, so switching the option
    // on twice does not enlarge twice.
    s_currentButtonSize = on ? Times(s_defaultButtonSize, s_largeIconFactor) : s_defaultButtonSize;
    s_currentImageSize = on ? Times(s_defaultImageSize, s_largeIconFactor) : s_defaultImageSize;
    for (POSITION at = AllToolBars().GetHeadPosition(); at != nullptr;) {
        auto* bar = static_cast<CKTToolBar*>(AllToolBars().GetNext(at));
        // Locked bars keep large sizes of their own. This pass finishes for the whole list before
        // the first bar is laid out below.
        if (bar->m_bLocked) {
            bar->m_lockedLargeButtonSize = on ? Times(bar->m_lockedButtonSize, s_largeIconFactor) : bar->m_lockedButtonSize;
            bar->m_lockedLargeImageSize = on ? Times(bar->m_lockedImageSize, s_largeIconFactor) : bar->m_lockedImageSize;
        }
    }
    // Every bar takes the new sizes at once.
    for (POSITION at = AllToolBars().GetHeadPosition(); at != nullptr;) {
        auto* bar = static_cast<CKTToolBar*>(AllToolBars().GetNext(at));
        if (bar != nullptr && ::IsWindow(bar->GetSafeHwnd())) bar->RecalcLayout();
    }
}

// The size comes back unchanged when the process is not per-monitor DPI aware, or when a locked
// bar's sizes were set as already scaled.
CSize CKTToolBar::ScaleSizeForDpi(CSize size) const
{
    if (!KTGetGlobalData().IsPerMonitorDpiAware() || (m_bLocked && m_bLockedNoDpiScaling)) return size;
    return KTGetGlobalUtils().ScaleSizeForWindow(size, GetSafeHwnd());
}

int CKTToolBar::ScaleIntForDpi(int value) const
{
    return ScaleSizeForDpi(CSize(value, value)).cx;
}

void CKTToolBar::SetMenuSizes(CSize buttonSize, CSize imageSize)
{
    s_menuButtonSize = buttonSize;
    s_menuImageSize = imageSize;
}

// Only the width is tested for -1, so a width of -1 selects the complete default size whatever the
// height is.
CSize CKTToolBar::MenuButtonSize() { return s_menuButtonSize.cx == -1 ? s_defaultButtonSize : s_menuButtonSize; }

CSize CKTToolBar::MenuImageSize() { return s_menuImageSize.cx == -1 ? s_defaultImageSize : s_menuImageSize; }

CSize CKTToolBar::ScaledMenuImageSize() const
{
    return KTGetGlobalUtils().ScaleSizeForWindow(MenuImageSize(), GetSafeHwnd());
}

COLORREF CKTToolBar::GetButtonTextColor()
{
    return s_buttonTextColor == COLORREF(-1) ? KTGetGlobalData().clrBtnText : s_buttonTextColor;
}

void CKTToolBar::ClearLockedImages()
{
    if (!m_bLocked) return;
    for (CKTToolBarImages& images : m_ownImages) images.Clear();
}

// With m_bRouteToFrame set, an owner or parent that is not a frame is passed over in favour of the
// nearest parent frame. A target without a window is passed over too. The result can be null when
// there is no parent frame.
CWnd* CKTToolBar::GetCommandTarget() const
{
    CWnd* target = GetOwner();
    if (target == nullptr) target = GetParent();
    if (target != nullptr && target->GetSafeHwnd() != nullptr && (!m_bRouteToFrame || target->IsFrameWnd()))
        return target;
    return GetParentFrame();
}

// The order matters: the large or plain size is chosen, then scaled for DPI, and the look's
// padding is added last and so stays unscaled. For example, 23 by 22 becomes 46 by 44 with large
// icons at factor 2.0, and a padding of 4 by 4 makes it 50 by 48 where DPI changes nothing.
CSize CKTToolBar::CurrentButtonSize(BOOL large) const
{
    CSize size;
    if (m_bLocked)
        size = m_bFollowsLargeIcons && large && s_largeIcons ? m_lockedLargeButtonSize : m_lockedButtonSize;
    else
        size = m_bFollowsLargeIcons && large ? s_currentButtonSize : s_defaultButtonSize;
    size = ScaleSizeForDpi(size);
    if (AddsThemePadding()) {
        const CSize padding = CKTVisualManager::Current()->GetButtonExtraSize();
        size.cx += padding.cx;
        size.cy += padding.cy;
    }
    return size;
}

// The result is not scaled for DPI, unlike that of CurrentButtonSize; DrawImageSize is the scaled
// one. A menu-mode bar that uses toolbar sizes takes the plain size even while large icons are on.
CSize CKTToolBar::CurrentImageSize() const
{
    if (m_bMenuMode && m_bMenuUsesToolbarSizes) return m_bLocked ? m_lockedImageSize : s_defaultImageSize;
    if (m_bLocked) return m_bFollowsLargeIcons && s_largeIcons ? m_lockedLargeImageSize : m_lockedImageSize;
    return m_bFollowsLargeIcons ? s_currentImageSize : s_defaultImageSize;
}

CKTToolBarImages* CKTToolBar::ChooseImageStore()
{
    CKTToolBarImages& large = ImagesOf(kLargeNormal);
    // An empty large set falls back to the normal one, so a bar without large images still has
    // something to draw.
    if (!m_bMenuMode && s_largeIcons && large.GetCount() > 0) return &large;
    return &ImagesOf(kNormal);
}

int CKTToolBar::GetDefaultImage(UINT command)
{
    // Uses find because the index operator would add an entry with image 0 for each unknown
    // command, and later lookups would then take it for a real image.
    const auto found = s_defaultImages.find(command);
    return found != s_defaultImages.end() ? found->second : -1;
}

void CKTToolBar::SetDefaultImage(UINT command, int image)
{
    s_defaultImages[command] = image;
}

CList<UINT, UINT>& CKTToolBar::UnpermittedCommands()
{
    static CList<UINT, UINT> commands;
    return commands;
}

BOOL CKTToolBar::IsCommandPermitted(UINT command)
{
    return UnpermittedCommands().Find(command) == nullptr;
}

// Empties the shared sets before the static data of the image class goes. The bar list and the
// bars' own images are left alone.
void CKTToolBar::CleanUpGlobals()
{
    for (int kind = 0; kind < kImageSetCount; ++kind) SharedImages(ImageSet(kind)).Clear();
    s_defaultImages.clear();
    UsageCounter().Reset();
    ReleaseDropSource();
    CKTToolBarImages::CleanUpStatics();
}

void CKTToolBar::ReloadAllImages()
{
    for (int kind = 0; kind < kImageSetCount; ++kind) SharedImages(ImageSet(kind)).ReloadFromSource();
    for (POSITION at = AllToolBars().GetHeadPosition(); at != nullptr;) {
        auto* bar = static_cast<CKTToolBar*>(AllToolBars().GetNext(at));
        for (CKTToolBarImages& images : bar->m_ownImages) images.ReloadFromSource();
    }
}

LRESULT CKTToolBar::OnSetButtonsAero(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = OnSetControlAero(wParam, lParam);
    // The base handler has run by now, so IsOnGlass gives the buttons the bar's new state and not
    // the previous one.
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;)
        static_cast<CKTToolbarButton*>(m_buttons.GetNext(at))->SetControlAero(IsOnGlass());
    return result;
}

// ---- the common-control queries ----

LRESULT CKTToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (AnswerToolbarQuery(message, wParam, lParam, result)) return result;
    if (HandleCustomizeMessage(message, wParam, lParam, result)) return result;
    if (HandleInputMessage(message, wParam, lParam, result)) return result;
    if (HandleTooltipMessage(message, wParam, lParam, result)) return result;
    if (HandleNonClientMessage(message, wParam, lParam, result)) return result;
    return CKTBaseToolBar::WindowProc(message, wParam, lParam);
}

BOOL CKTToolBar::AnswerToolbarQuery(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const
{
    switch (message) {
    case TB_BUTTONCOUNT:
        result = GetCount();
        return TRUE;
    case TB_GETITEMRECT:
        if (lParam != 0) GetItemRect(int(wParam), reinterpret_cast<LPRECT>(lParam));
        result = 1;
        return TRUE;
    case TB_GETBUTTON: {
        auto* record = reinterpret_cast<TBBUTTON*>(lParam);
        if (record != nullptr) {
            // Fields that are not filled below, such as the image index and the item data, read as
            // zero.
            std::memset(record, 0, sizeof *record);
            const UINT style = GetButtonStyle(int(wParam));
            record->idCommand = int(GetItemID(int(wParam)));
            // GetButtonStyle packs the state into bits 16 to 23 and the style into the low byte,
            // so 0x00040001 splits into state 0x04 and style 0x01.
            record->fsState = BYTE(style >> 16);
            record->fsStyle = BYTE(style);
        }
        result = 1;
        return TRUE;
    }
    case TB_GETBUTTONTEXTA: {
        const int index = CommandToIndex(UINT(wParam));
        const CString text = GetButtonText(index);
        if (lParam != 0) std::memcpy(reinterpret_cast<char*>(lParam), text.GetString(), size_t(text.GetLength()) + 1);
        result = text.GetLength();
        return TRUE;
    }
    default:
        return FALSE;
    }
}
