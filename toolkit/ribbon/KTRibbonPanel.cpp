/*
 * Holds the elements of one ribbon panel and works out where they stand at the widths the panel
 * can get. RecalcWidths runs trial layouts through Reposition and records their content widths as
 * size steps, widest first; a later Reposition places the elements for the real width, in columns,
 * in rows, or as a single collapsed button when they don't fit. Measuring and real layout share
 * the element rectangles, m_nContentWidth, m_nRowCount and m_bLaidOut, so a real layout has to
 * follow a measurement, and then OnAfterChangeRect to show what was placed. An empty rectangle
 * means that an element was not placed. The panel owns its elements and deletes them.
 */
#include "toolkit/ribbon/KTRibbonPanel.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

// CloneForCategory creates the copy through the runtime class, so dynamic creation and a
// constructor callable without arguments have to stay.
IMPLEMENT_DYNCREATE(CKTRibbonPanel, CKTBaseAccessibleObject)

namespace {

// EnsureMargins scales these for the host window; they serve both as the panel's margins and as
// the gaps between elements.
constexpr int kPanelSpacingX = 4, kPanelSpacingY = 2;  // at 96 DPI
// Default buttons are numbered downwards from here, which keeps their ids negative and apart from
// positive command ids.
constexpr int kFirstDefaultId = -10;
// Pixels by which the trial width changes between two measuring layouts. A smaller value can find
// more steps but costs more layouts.
constexpr int kTrialStep = 16;
// As the bottom of a given rectangle it means that the height is free; it is also the first trial
// width for columns, and the step recorded when no row layout fitted.
constexpr int kUnbounded = 32767;
// The layout row of the large elements placed before the rows.
constexpr int kLargeRow = 999;

// One counter for the panels of the whole program, so two panels get different ids until
// ResetDefaultButtonIds is called.
int g_nextDefaultId = kFirstDefaultId;

// Tells the display mode only, not whether there is a large image; LayoutRows therefore asks
// HasLargeImage as well.
bool IsLarge(const CKTBaseRibbonElement* element)
{
    return !element->IsCompactMode() && !element->IsIntermediateMode();
}

}  // namespace

// Returns the current number and moves the counter one down, leaving out -102 to -109: after -101
// the counter stands at -102, the call returns -110 and the next one -111.
int CKTRibbonPanel::NextDefaultButtonId()
{
    int id = g_nextDefaultId;
    if (id <= -102 && id >= -109) id = -110;
    g_nextDefaultId = id - 1;
    return id;
}

// Numbering starts again at -10, so panels created before and after this call can carry the same
// ids.
void CKTRibbonPanel::ResetDefaultButtonIds() { g_nextDefaultId = kFirstDefaultId; }

// Splits a name of the form "text\nkeys": "Font\nZF" gives the name "Font" and the key tip "ZF".
// Without a line feed the button's keys are left alone, and a null name counts as empty.
void CKTRibbonPanel::Init(LPCSTR name)
{
    m_strName = name != nullptr ? name : "";
    const int lineFeed = m_strName.Find('\n');
    if (lineFeed >= 0) {
        // The keys are taken before the name is cut, since the cut drops them from m_strName.
        m_btnDefault.SetKeys(m_strName.Mid(lineFeed + 1));
        m_strName = m_strName.Left(lineFeed);
    }
    m_btnDefault.m_pPanel = this;
    m_btnDefault.SetText(m_strName);
    // The negative number wraps when cast: -10 is stored as 0xFFFFFFF6. Comparisons have to use
    // the same cast.
    m_btnDefault.SetID(UINT(NextDefaultButtonId()));
}

namespace {

// The panels alive on the UI thread: an element that goes is forgotten by the one tracking it.
std::vector<CKTRibbonPanel*>& LivePanels()
{
    // Built at the first call, so a panel constructed during static initialisation already finds
    // the list usable.
    static std::vector<CKTRibbonPanel*> panels;
    return panels;
}

}  // namespace

// Compares addresses without dereferencing the argument, so a pointer kept from earlier can be
// tested. A new panel at the same address also answers TRUE.
BOOL CKTRibbonPanel::IsLive(const CKTRibbonPanel* panel)
{
    const auto& panels = LivePanels();
    return std::find(panels.begin(), panels.end(), panel) != panels.end();
}

// Asks the whole list instead of the element's parent panel, because the panel tracking an element
// need not be the one that holds it.
void CKTRibbonPanel::ForgetDestroyedElement(const CKTBaseRibbonElement* element)
{
    for (CKTRibbonPanel* panel : LivePanels()) panel->ForgetElement(element);
}

CKTRibbonPanel::CKTRibbonPanel(LPCSTR name, HICON icon, BOOL ownsIcon)
{
    LivePanels().push_back(this);
    Init(name);
    m_btnDefault.m_hSmallIcon = icon;
    // Ownership is taken only for a real icon, so a null handle is not marked as something to
    // destroy.
    m_btnDefault.m_bOwnsIcons = icon != nullptr && ownsIcon;
}

CKTRibbonPanel::CKTRibbonPanel(LPCSTR name, CKTToolBarImages* images, int imageIndex)
{
    LivePanels().push_back(this);
    Init(name);
    m_btnDefault.m_pImages = images;
    // Without an image list the index becomes -1, whatever the caller passed.
    m_btnDefault.m_nSmallImageIndex = images != nullptr ? imageIndex : -1;
}

CKTRibbonPanel::~CKTRibbonPanel()
{
    // The elements go while the panel is still in the live list, so ForgetDestroyedElement can
    // still reach it; the panel leaves the list last.
    RemoveAll();
    m_pTrackedElement = nullptr;
    auto& panels = LivePanels();
    panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
}

// ---- elements ---------------------------------------------------------------------------------------------------

int CKTRibbonPanel::CountColumnRefusals() const
{
    // One refusing element is tolerated; from two on, Insert, RemoveElement and
    // SetAlwaysAlignByColumn make the panel use rows.
    int refusals = 0;
    for (const CKTBaseRibbonElement* element : m_elements)
        if (!element->AllowsColumnAlignment()) ++refusals;
    return refusals;
}

BOOL CKTRibbonPanel::Insert(CKTBaseRibbonElement* element, int index)
{
    // On FALSE the element still belongs to the caller; after TRUE the panel owns it.
    if (element == nullptr) return FALSE;
    // An index of -1 appends, and an index equal to the count does the same. Other values outside
    // the range are refused before anything changes.
    if (index == -1) index = GetElementCount();
    if (index < 0 || index > GetElementCount()) return FALSE;
    element->SetParentCategory(m_pParentCategory);
    element->m_pParentPanel = this;
    // The new element is not in the list yet, so a count above 0 means it is at least the second
    // to refuse columns. A panel told to align by column regardless keeps its columns.
    if (!element->AllowsColumnAlignment() && m_bAlignByColumn && !m_bAlwaysAlignByColumn &&
        CountColumnRefusals() > 0)
        m_bAlignByColumn = FALSE;
    m_elements.insert(m_elements.begin() + index, element);
    element->SetSimplifiedMode(m_bSimplifiedMode);
    if (m_bIsCustom) element->MarkExcludedFromFind();
    // The order holds plain pointers sorted by position, both out of date after a change of the
    // list. Finish builds it again.
    m_navigationOrder.clear();
    return TRUE;
}

BOOL CKTRibbonPanel::InsertSeparator(int index, BOOL visible)
{
    // Unlike Insert, -1 is refused here; to append, pass the element count.
    if (index < 0 || index > GetElementCount()) return FALSE;
    auto* separator = new CKTRibbonSeparator(IsBackstageView(), visible);
    separator->m_pParentCategory = m_pParentCategory;
    separator->m_pParentPanel = this;
    separator->SetSimplifiedMode(m_bSimplifiedMode);
    m_elements.insert(m_elements.begin() + index, separator);
    m_navigationOrder.clear();
    return TRUE;
}

// With null it covers what CollectAllElements gives, the panel's own buttons included; otherwise
// the one element and what its CollectAll adds. A panel without a category or a bar has no toolbar
// to clean up.
void CKTRibbonPanel::RemoveQATCopies(CKTBaseRibbonElement* element)
{
    CKTRibbonBar* bar = m_pParentCategory != nullptr ? m_pParentCategory->GetParentRibbonBar() : nullptr;
    if (bar == nullptr) return;
    CKTRibbonElementArray elements;
    if (element != nullptr)
        element->CollectAll(elements);
    else
        CollectAllElements(elements);
    bar->GetQuickAccessToolbar()->RemoveCopiesOf(elements);
}

BOOL CKTRibbonPanel::RemoveElement(int index, BOOL destroy)
{
    if (index < 0 || index >= GetElementCount()) return FALSE;
    CKTBaseRibbonElement* element = m_elements[size_t(index)];
    // Dropped before the element goes, or later mouse handling could follow a dangling pointer.
    if (m_pTrackedElement == element) m_pTrackedElement = nullptr;
    m_elements.erase(m_elements.begin() + index);
    if (destroy) {
        // The copies are looked up through the live element, so this has to come before the
        // delete.
        RemoveQATCopies(element);
        delete element;
    }
    else
        element->m_pParentPanel = nullptr;
    // The counterpart of the test in Insert: with fewer than two refusals left the panel goes back
    // to columns.
    if (!m_bAlignByColumn && (m_elements.empty() || CountColumnRefusals() < 2)) m_bAlignByColumn = TRUE;
    m_navigationOrder.clear();
    return TRUE;
}

namespace {

// "&Edit && run" -> "Edit & run".
CString ToolLabelWithoutMnemonics(const CString& label)
{
    CString text;
    for (int at = 0; at < label.GetLength(); ++at) {
        // The inner increment steps over the ampersand and the character after it is copied
        // whatever it is, so "&&" gives one ampersand. A lone ampersand at the end is dropped:
        // "Run&" becomes "Run".
        if (label[at] == '&' && ++at >= label.GetLength()) break;
        text += label[at];
    }
    return text;
}

}  // namespace

// Rebuilds the user tool buttons: the old ones are deleted and new ones, one for each tool, go
// right behind the element with the tools entry command. RecalcWidths calls it before measuring,
// so pointers to tool buttons don't survive a measurement.
void CKTRibbonPanel::InsertUserTools()
{
    const CKTUserToolsManager* tools = g_pUserToolsManager;
    if (tools == nullptr || m_elements.empty()) return;
    int insertAt = -1;
    for (size_t index = 0; index < m_elements.size();) {
        CKTBaseRibbonElement* element = m_elements[index];
        // The index stands still when a button is erased, so the position counts kept elements and
        // needs no correction for erased ones.
        if (element->GetID() == tools->GetToolsEntryCmd()) insertAt = int(index) + 1;
        if (!tools->IsToolCommand(element->GetID())) {
            ++index;
            continue;
        }
        if (m_pTrackedElement == element) m_pTrackedElement = nullptr;
        m_elements.erase(m_elements.begin() + std::ptrdiff_t(index));
        delete element;
    }
    // Without the entry element there is no place for the tools; the old buttons are gone by now,
    // and none are added.
    if (insertAt < 0) return;
    const CObList& list = tools->GetUserTools();
    for (POSITION at = list.GetHeadPosition(); at != nullptr;) {
        const auto* tool = static_cast<const CKTUserTool*>(list.GetNext(at));
        const CString label = ToolLabelWithoutMnemonics(tool->m_strLabel);
        auto* button = new CKTRibbonButton(tool->GetCommandId(), tool->SmallIcon(), label);
        button->SetParentCategory(m_pParentCategory);
        button->m_pParentPanel = this;
        button->LoadTextsFromResource();
        // Set after the resource texts, so that the tool's own label is the tooltip that remains.
        button->SetToolTipText(label);
        button->SetParentMenuBar(m_pPanelMenuBar);
        // Advancing the position keeps the order of the tools list: with the entry at index 2, the
        // first tool goes to 3 and the second to 4.
        m_elements.insert(m_elements.begin() + insertAt++, button);
    }
    m_navigationOrder.clear();
}

void CKTRibbonPanel::RemoveAll()
{
    for (CKTBaseRibbonElement* element : m_elements) delete element;
    m_elements.clear();
    m_navigationOrder.clear();
    // No elements means no refusals, so the panel is back at its default of columns.
    m_bAlignByColumn = TRUE;
    m_pTrackedElement = nullptr;
}

BOOL CKTRibbonPanel::NotifyControlCommand(BOOL accelerator, int notifyCode, WPARAM wParam, LPARAM lParam)
{
    // The first element that takes the command ends the search, so the order of the elements
    // decides between two that would.
    for (CKTBaseRibbonElement* element : m_elements)
        if (element->NotifyControlCommand(accelerator, notifyCode, wParam, lParam)) return TRUE;
    return FALSE;
}

CKTBaseRibbonElement* CKTRibbonPanel::GetElement(int index) const
{
    return index >= 0 && index < GetElementCount() ? m_elements[size_t(index)] : nullptr;
}

int CKTRibbonPanel::IndexOf(const CKTBaseRibbonElement* element) const
{
    // Compares the panel's direct elements only; HasElement asks each of them through
    // FindByPointer instead.
    const auto found = std::find(m_elements.begin(), m_elements.end(), element);
    return found == m_elements.end() ? -1 : int(found - m_elements.begin());
}

BOOL CKTRibbonPanel::HasElement(const CKTBaseRibbonElement* element) const
{
    for (CKTBaseRibbonElement* own : m_elements)
        if (own->FindByPointer(element) != nullptr) return TRUE;
    return FALSE;
}

void CKTRibbonPanel::NotifyVisualManagerChanged()
{
    for (CKTBaseRibbonElement* element : m_elements) element->NotifyVisualManagerChanged();
    m_btnDefault.NotifyVisualManagerChanged();
    m_btnLaunch.NotifyVisualManagerChanged();
}

// The panel's elements come first, then the launch button, then the default button. Neither filter
// applies to those two buttons.
CKTBaseRibbonElement* CKTRibbonPanel::FindElementByID(UINT id, BOOL notExcluded, BOOL skipAbsent)
{
    for (CKTBaseRibbonElement* element : m_elements) {
        CKTBaseRibbonElement* found = notExcluded ? element->FindByIDNotExcluded(id) : element->FindByID(id);
        if (found == nullptr) continue;
        if (skipAbsent) {
            // Which test applies depends on the panel's mode: style 3 counts as absent in
            // simplified mode, the hidden flag in normal mode. An absent match does not end the
            // search, as a later element may carry the same id.
            const BOOL absent = m_bSimplifiedMode ? found->m_nSimplifiedStyle == 3 : found->m_bHiddenInNormalMode;
            if (absent) continue;
        }
        return found;
    }
    if (CKTBaseRibbonElement* found = m_btnLaunch.FindByID(id)) return found;
    return m_btnDefault.GetID() == id ? &m_btnDefault : nullptr;
}

void CKTRibbonPanel::CollectAllElements(CKTRibbonElementArray& out)
{
    for (CKTBaseRibbonElement* element : m_elements) element->CollectAll(out);
    // A launch button with id 0 has no command and is left out; a main panel leaves out its
    // default button.
    if (m_btnLaunch.GetID() != 0) out.push_back(&m_btnLaunch);
    if (!IsMainPanel()) out.push_back(&m_btnDefault);
}

void CKTRibbonPanel::CollectByID(UINT id, CKTRibbonElementArray& out)
{
    for (CKTBaseRibbonElement* element : m_elements) element->CollectByID(id, out);
    m_btnDefault.CollectByID(id, out);
    m_btnLaunch.CollectByID(id, out);
}

void CKTRibbonPanel::CollectCommandIDs(std::vector<UINT>& out) const
{
    for (const CKTBaseRibbonElement* element : m_elements) element->CollectCommandIDs(out);
    m_btnDefault.CollectCommandIDs(out);
    m_btnLaunch.CollectCommandIDs(out);
}

void CKTRibbonPanel::CollectByText(const CString& text, CKTRibbonElementArray& out)
{
    for (CKTBaseRibbonElement* element : m_elements) element->CollectByText(text, out);
}

BOOL CKTRibbonPanel::CollectByKeywords(const std::vector<CString>& keywords, CKTRibbonElementArray& out, int max,
                                       BOOL inDescription, BOOL matchAll)
{
    // An element answering TRUE ends the search at once, and the caller gets that TRUE to stop as
    // well.
    for (CKTBaseRibbonElement* element : m_elements)
        if (element->CollectByKeywords(keywords, out, max, inDescription, matchAll)) return TRUE;
    return FALSE;
}

CKTBaseRibbonElement* CKTRibbonPanel::GetFocusedElement() const
{
    // A collapsed panel is its button to the keyboard; else its elements and the launch button.
    if (IsCollapsed()) return m_btnDefault.IsFocused() ? const_cast<CKTRibbonDefaultPanelButton*>(&m_btnDefault) : nullptr;
    for (CKTBaseRibbonElement* element : m_elements)
        if (CKTBaseRibbonElement* focused = element->GetFocusedElement()) return focused;
    return m_btnLaunch.IsFocused() ? const_cast<CKTRibbonLaunchButton*>(&m_btnLaunch) : nullptr;
}

void CKTRibbonPanel::CollectVisible(CKTRibbonElementArray& out)
{
    // While collapsed, the elements have no rectangles and the default button stands for the
    // panel, so it alone is reported.
    if (IsCollapsed()) {
        out.push_back(&m_btnDefault);
        return;
    }
    for (CKTBaseRibbonElement* element : m_elements) element->CollectVisible(out);
    m_btnLaunch.CollectVisible(out);
}

// ---- settings ---------------------------------------------------------------------------------------------------

void CKTRibbonPanel::EnableCollapseMode1(BOOL on)
{
    m_bCollapseMode1 = on;
    // The two collapse modes exclude each other; switching one on switches the other off.
    if (on) m_bAlwaysCollapsed = FALSE;
    // Takes the mode back at once if an element can't be shown partially, so the call may leave it
    // off.
    CheckCollapseMode1();
}

void CKTRibbonPanel::EnableCollapseMode2(BOOL on)
{
    m_bAlwaysCollapsed = on;
    if (on) m_bCollapseMode1 = FALSE;
    CheckCollapseMode1();
}

void CKTRibbonPanel::SetAlwaysAlignByColumn(BOOL on)
{
    m_bAlwaysAlignByColumn = on;
    if (on)
        m_bAlignByColumn = TRUE;
    else if (CountColumnRefusals() >= 2)
        m_bAlignByColumn = FALSE;
}

void CKTRibbonPanel::SetSimplifiedMode(BOOL on)
{
    m_bSimplifiedMode = on;
    for (CKTBaseRibbonElement* element : m_elements) element->SetSimplifiedMode(on);
    m_btnLaunch.SetSimplifiedMode(on);
    m_btnDefault.SetSimplifiedMode(on);
}

void CKTRibbonPanel::SetElementsPadding(CSize padding)
{
    for (CKTBaseRibbonElement* element : m_elements) element->SetPadding(padding);
    m_btnLaunch.SetPadding(padding);
    m_btnDefault.SetPadding(padding);
    // Kept by the panel too, because GetHeight adds it to the height of a row.
    m_szElementsPadding = padding;
}

void CKTRibbonPanel::SetParentMenuBar(CKTRibbonPanelMenuBar* bar)
{
    m_pPanelMenuBar = bar;
    m_btnLaunch.SetParentMenuBar(bar);
    m_btnDefault.SetParentMenuBar(bar);
    for (CKTBaseRibbonElement* element : m_elements) element->SetParentMenuBar(bar);
}

void CKTRibbonPanel::SetParentCategory(CKTRibbonCategory* category)
{
    m_pParentCategory = category;
    m_btnDefault.SetParentCategory(category);
    m_btnLaunch.SetParentCategory(category);
    for (CKTBaseRibbonElement* element : m_elements) element->SetParentCategory(category);
}

void CKTRibbonPanel::ResetElementSizes()
{
    // The steps were measured with the old sizes. Until RecalcWidths fills them again, GetMinWidth
    // falls back on the default button.
    m_stepWidths.clear();
    for (CKTBaseRibbonElement* element : m_elements) element->InvalidateSize();
    m_btnDefault.InvalidateSize();
}

void CKTRibbonPanel::HideControlsInRect(const CRect& rect)
{
    for (CKTBaseRibbonElement* element : m_elements) {
        CWnd* control = element->GetChildControl();
        if (control == nullptr || control->GetSafeHwnd() == nullptr) continue;
        CRect placed;
        control->GetWindowRect(placed);
        // GetWindowRect gives screen coordinates, so the position is converted to the parent's
        // client area; the given rectangle has to be in those coordinates too.
        if (CWnd* parent = control->GetParent()) parent->ScreenToClient(&placed);
        CRect common;
        // A control that only partly overlaps is hidden as well. Nothing is shown again here;
        // OnAfterChangeRect and ShowElements do that.
        if (common.IntersectRect(placed, rect)) control->ShowWindow(SW_HIDE);
    }
}

CWnd* CKTRibbonPanel::GetParentMenuBar() const { return m_pPanelMenuBar; }

CWnd* CKTRibbonPanel::GetHostWindow() const
{
    // A panel opened in a popup belongs to that popup; otherwise the ribbon bar is the host. The
    // result is null while there is neither, which callers have to expect.
    if (m_pPanelMenuBar != nullptr) return m_pPanelMenuBar;
    return m_pParentCategory != nullptr ? m_pParentCategory->GetParentRibbonBar() : nullptr;
}

BOOL CKTRibbonPanel::IsScenicLook() const
{
    return m_pParentCategory != nullptr && m_pParentCategory->IsScenicLook();
}

int CKTRibbonPanel::ScaleForHost(int value) const
{
    CWnd* host = GetHostWindow();
    return globalUtils.ScaleIntForWindow(value, host != nullptr ? host->GetSafeHwnd() : nullptr);
}

void CKTRibbonPanel::EnsureMargins()
{
    // A negative margin means not worked out yet, so the scaling is done once and kept until
    // OnDPIChanged sets it back to -1.
    if (m_nMarginX < 0) m_nMarginX = ScaleForHost(kPanelSpacingX);
    if (m_nMarginY < 0) m_nMarginY = ScaleForHost(kPanelSpacingY);
}

BOOL CKTRibbonPanel::IsHiddenByMask() const
{
    if (m_pParentCategory == nullptr) return FALSE;
    // A hidden category hides its panels, whatever their own masks say.
    if (m_pParentCategory->IsHiddenByMask()) return TRUE;
    const CKTRibbonBar* bar = m_pParentCategory->GetParentRibbonBar();
    // One common bit is enough to be visible: a panel mask of 3 shows under a bar mask of 1, a
    // panel mask of 2 does not.
    return bar != nullptr && (m_nVisibilityMask & UINT(bar->GetVisibilityMask())) == 0;
}

// More than a query: one element that can't show partially switches the mode off, and it stays off
// until EnableCollapseMode1 is called again. Measuring calls this to catch elements added since.
BOOL CKTRibbonPanel::CheckCollapseMode1()
{
    if (!m_bCollapseMode1) return FALSE;
    for (const CKTBaseRibbonElement* element : m_elements) {
        if (!element->CanShowPartially()) {
            m_bCollapseMode1 = FALSE;
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CKTRibbonPanel::HasLaunchButton() const
{
    if (m_bSimplifiedMode && m_btnLaunch.GetOwnerWindow() != nullptr) return FALSE;
    return m_btnLaunch.GetID() != 0 && CKTToolBar::IsCommandPermitted(m_btnLaunch.GetID()) && !m_btnLaunch.IsHidden();
}

// ---- measuring --------------------------------------------------------------------------------------------------

CSize CKTRibbonPanel::GetCaptionSize(CDC* dc)
{
    // These cases have no caption, and the zero height gives its space to the elements.
    if (m_nMenuMode != 0 || m_bSimplifiedMode || dc == nullptr) return CSize(0, 0);
    EnsureMargins();
    // A blank stands in for an empty name, so that an unnamed panel gets a caption as tall as its
    // neighbours'.
    const CString name = GetDisplayName().IsEmpty() ? CString(" ") : GetDisplayName();
    const CSize text = dc->GetTextExtent(name);
    const int height = m_nMarginY + text.cy + 1;
    int width = text.cx;
    // Leaves a square of the caption's height for the launch button. With a margin of 2 and text
    // of 60 by 15, the height is 18 and the width 60 + 19 = 79.
    if (m_btnLaunch.GetID() != 0) width += height + 1;
    return CSize(width, height);
}

int CKTRibbonPanel::GetHeight(CDC* dc)
{
    const int a = m_bSimplifiedMode ? 1 : ScaleForHost(3);
    m_btnDefault.OnCalcTextSize(dc);
    int h = 0;
    if (m_pParentCategory != nullptr) {
        // Zeroed so that without a device context the small image height alone decides.
        TEXTMETRIC metrics{};
        if (dc != nullptr) dc->GetTextMetrics(&metrics);
        // One row is the taller of text and small image, plus padding and the spacing above and
        // below: 16 + 0 + 2 * 3 = 22.
        h = std::max(int(metrics.tmHeight),
                     int(m_pParentCategory->GetImageSize(CKTRibbonCategory::kSmallImages).cy)) +
            m_szElementsPadding.cy + 2 * a;
    }
    // Simplified mode has a single row, without caption or panel margins.
    if (m_bSimplifiedMode) return h;
    // A row holds small elements: one taller than the text row (a look's
    // check box with its margins) makes every row of its column that tall,
    // or the column would not fit the height it was measured in.
    if (m_pParentCategory != nullptr && m_nMenuMode == 0) {
        for (CKTBaseRibbonElement* element : m_elements) {
            if (element->HasLargeImage() || element->IsSeparator()) continue;
            element->OnCalcTextSize(dc);
            h = std::max(h, int(element->GetRegularSize(dc).cy));
        }
    }
    // Three rows of 22 give 66. The default button and the elements' regular sizes can raise that,
    // and margins of 2 with a spacing of 3 then make 66 + 4 + 3 = 73.
    h *= m_nRowsPerColumn;
    h = std::max(h, int(m_btnDefault.GetRegularSize(dc).cy));
    for (CKTBaseRibbonElement* element : m_elements) {
        element->OnCalcTextSize(dc);
        h = std::max(h, int(element->GetRegularSize(dc).cy));
    }
    EnsureMargins();
    return h + 2 * m_nMarginY + a;
}

int CKTRibbonPanel::GetMinWidth(CDC* dc)
{
    CheckCollapseMode1();
    // Steps run from wide to narrow, so the last is the narrowest. Here the collapsed width is not
    // among them, which is why the default button doesn't count.
    if ((m_bCollapseMode1 || m_bSimplifiedMode) && !m_stepWidths.empty()) return m_stepWidths.back();
    m_btnDefault.OnCalcTextSize(dc);
    return m_btnDefault.GetRegularSize(dc).cx;
}

void CKTRibbonPanel::PrepareLayoutFlags()
{
    CheckCollapseMode1();
    // Makes the next Reposition collapse the panel; Collapse clears the request, so it holds for
    // one layout.
    if (!m_bCollapseMode1 && !m_bSimplifiedMode) m_bCollapseRequested = TRUE;
    // Points at the narrowest step; the lower bound keeps the index at 0 when nothing has been
    // measured.
    m_nCurrentStep = std::max(0, int(m_stepWidths.size()) - 1);
}

// ---- layout -----------------------------------------------------------------------------------------------------

void CKTRibbonPanel::Collapse(CDC* dc)
{
    const int width = m_btnDefault.GetRegularSize(dc).cx;
    // Empty rectangles make OnAfterChangeRect hide the elements and their controls.
    for (CKTBaseRibbonElement* element : m_elements) element->m_rect.SetRectEmpty();
    m_nRowCount = 0;
    m_rect.right = m_rect.left + width;
    // This flag is how Reposition and the measuring loops learn that the elements did not fit.
    m_bLaidOut = FALSE;
    m_bCollapseRequested = FALSE;
    m_btnDefault.m_rect = m_rect;
}

// Collapses and returns FALSE, so that LayoutColumns can give up in a single return statement.
BOOL CKTRibbonPanel::Collapses(CDC* dc)
{
    Collapse(dc);
    return FALSE;
}

void CKTRibbonPanel::Reposition(CDC* dc, const CRect& given)
{
    // The branches below all build on the margins, so they have to be known first.
    EnsureMargins();
    m_rectCaption.SetRectEmpty();
    m_navigationOrder.clear();
    if (m_pOwnerElement != nullptr) {
        RepositionGallery(dc, given);
        return;
    }
    if (m_bMenuLook) {
        RepositionMenu(dc, given);
        return;
    }
    m_btnDefault.SetParentCategory(m_pParentCategory);
    m_btnLaunch.SetParentCategory(m_pParentCategory);
    m_btnLaunch.m_pPanel = this;
    if (m_bSimplifiedMode) {
        RepositionSimplified(dc, given);
        return;
    }
    m_btnDefault.OnCalcTextSize(dc);
    // Measured before the collapse request is looked at, because Finish uses it as the panel's
    // least width.
    m_nCollapsedWidth = m_btnDefault.GetRegularSize(dc).cx;
    m_rect = given;
    // A collapsed panel shows no launch button; Finish gives it a rectangle again after a full
    // layout.
    m_btnLaunch.m_rect.SetRectEmpty();
    if (m_bCollapseRequested) {
        Collapse(dc);
        return;
    }
    m_btnDefault.m_rect.SetRectEmpty();
    m_nContentWidth = 0;
    m_nRowCount = 0;
    m_bLaidOut = TRUE;
    const CSize caption = GetCaptionSize(dc);
    m_nCaptionWidth = caption.cx;
    // The panel may grow to fit its caption, but the space for the elements below still comes from
    // the given width.
    if (!m_bNoCaptionStretch) m_rect.right = m_rect.left + std::max(int(caption.cx), given.Width());
    int availW = given.Width() - m_nMarginX;
    // A given height of 90 with a margin of 2 and a caption of 18 leaves 70 for the elements.
    int availH = given.Height() - m_nMarginY - caption.cy;
    for (CKTBaseRibbonElement* element : m_elements) {
        element->OnCalcTextSize(dc);
        // Display modes stay in the elements from one layout to the next, so they are set anew
        // here. Otherwise elements reduced for a narrow panel would stay small in a wide one.
        if (m_nMenuMode == 1)
            element->SetCompactMode(TRUE);
        else
            element->ResetDisplayMode(FALSE);
        element->m_nPanelLayoutKind = m_nMenuMode;
        element->m_nLayoutRow = -1;
        element->m_bLayoutFlag = FALSE;
    }
    // In menu mode the panel is laid out in rows even when column alignment is on.
    if (m_bAlignByColumn && m_nMenuMode == 0) {
        if (!LayoutColumns(dc, availW, availH)) return;
    } else {
        LayoutRows(dc, given, availW, availH, caption.cy);
        if (!m_bLaidOut) return;
    }
    Finish(availW, caption.cy);
}

// Stacks the elements top to bottom in columns, then compares the total width with the space. If
// it is too wide, one reduction is made and the placement starts over, because a changed size can
// move what follows. The loop ends by fitting or when nothing can be reduced, so an element must
// at some point answer FALSE to CanReduceSize.
BOOL CKTRibbonPanel::LayoutColumns(CDC* dc, int availW, int availH)
{
    const CPoint origin(m_rect.left + m_nMarginX, m_rect.top + m_nMarginY);
    for (;;) {
        int x = 0, y = 0, columnWidth = 0;
        for (CKTBaseRibbonElement* element : m_elements) {
            CSize size = element->GetSize(dc);
            // An element without a size takes no place; its empty rectangle also keeps it out of
            // the reduction steps.
            if (size.cx == 0 && size.cy == 0) {
                element->m_rect.SetRectEmpty();
                continue;
            }
            if (!element->IsSeparator() && element->IsFullHeight()) size.cy = availH;
            if (element->IsSeparator()) {
                // A separator ends the column and spans the full height beside it. After a column
                // of 50, a separator of 2 covers 50 to 52 and the next column starts at 56 with a
                // margin of 4.
                element->m_rect = CRect(origin.x + x + columnWidth, origin.y, origin.x + x + columnWidth + size.cx,
                                        origin.y + availH);
                x += columnWidth + m_nMarginX + size.cx;
                y = 0;
                columnWidth = 0;
                continue;
            }
            if (y + size.cy > availH) {
                // Too tall even for an empty column: another column would not help, so the panel
                // collapses.
                if (y == 0) return Collapses(dc);
                x += columnWidth;
                y = 0;
                columnWidth = 0;
            }
            element->m_rect = CRect(origin.x + x, origin.y + y, origin.x + x + size.cx, origin.y + y + size.cy);
            columnWidth = std::max(columnWidth, int(size.cx));
            y += size.cy;
        }
        if (x + columnWidth <= availW) {
            m_nContentWidth = x + columnWidth;
            return TRUE;
        }
        // Elements reduce themselves first; changing their display mode comes second, when none of
        // them can reduce further.
        if (columnWidth == 0 || (!ReduceStep() && !ShrinkStep())) return Collapses(dc);
    }
}

BOOL CKTRibbonPanel::ReduceStep()
{
    for (CKTBaseRibbonElement* element : m_elements) {
        // The first element able to reduce is taken on each call, so one element is used up before
        // the next is touched.
        if (element->m_rect.IsRectEmpty() || !element->CanReduceSize()) continue;
        element->ReduceSize();
        return TRUE;
    }
    return FALSE;
}

BOOL CKTRibbonPanel::ShrinkStep()
{
    if (!m_bShrinkElements) return FALSE;
    const int count = GetElementCount();
    // A panel with fewer elements than rows needs just those: two elements and three rows give a
    // run of 2.
    const int run = std::min(m_nRowsPerColumn, count);
    // B: the last run of shrinkable large elements becomes intermediate; elements
    // with empty rectangles are passed over and not counted.
    std::vector<CKTBaseRibbonElement*> counted;
    for (int i = count - 1; i >= 0 && run > 0; --i) {
        CKTBaseRibbonElement* element = m_elements[size_t(i)];
        if (element->m_rect.IsRectEmpty()) continue;
        if (IsLarge(element) && element->CanShrink()) {
            counted.push_back(element);
            // A full run is changed together, so that the elements can stack in one column instead
            // of standing side by side. Scanning from the end keeps the first elements large
            // longest.
            if (int(counted.size()) == run) {
                for (CKTBaseRibbonElement* shrunk : counted) shrunk->SetCompactMode(TRUE);
                return TRUE;
            }
        } else {
            // The run has to be unbroken; an element that can't shrink starts the count again.
            counted.clear();
        }
    }
    // C: a full column of intermediate elements with small images becomes compact.
    counted.clear();
    int column = 0;
    for (int i = count - 1; i >= 0; --i) {
        CKTBaseRibbonElement* element = m_elements[size_t(i)];
        if (element->m_rect.IsRectEmpty()) continue;
        if (element->IsIntermediateMode() && element->HasSmallImage() &&
            (counted.empty() || element->m_rect.left == column)) {
            counted.push_back(element);
            // The left edge identifies the column, as the elements of one column were given the
            // same one by LayoutColumns.
            column = element->m_rect.left;
            if (int(counted.size()) == m_nRowsPerColumn) {
                for (CKTBaseRibbonElement* shrunk : counted) shrunk->SetCompactMode(TRUE);
                return TRUE;
            }
        } else if (element->IsIntermediateMode() && element->HasSmallImage()) {
            // This element belongs to another column, so it begins a new count as its first
            // member.
            counted.assign(1, element);
            column = element->m_rect.left;
        } else {
            counted.clear();
        }
    }
    // D: a large element followed by an intermediate one joins that column when it has room.
    for (int i = 0; i + 1 < count; ++i) {
        CKTBaseRibbonElement* element = m_elements[size_t(i)];
        CKTBaseRibbonElement* next = m_elements[size_t(i + 1)];
        if (element->m_rect.IsRectEmpty() || !IsLarge(element) || !element->CanShrink() ||
            !next->IsIntermediateMode())
            continue;
        int inColumn = 0;
        for (const CKTBaseRibbonElement* other : m_elements)
            if (!other->m_rect.IsRectEmpty() && other->m_rect.left == next->m_rect.left) ++inColumn;
        // A full column to the right ends this search altogether, without trying later pairs, and
        // leaves the work to the last step.
        if (inColumn >= m_nRowsPerColumn) break;
        element->SetCompactMode(TRUE);
        return TRUE;
    }
    // E: every intermediate element with a small image becomes compact.
    BOOL changed = FALSE;
    for (CKTBaseRibbonElement* element : m_elements) {
        if (!element->m_rect.IsRectEmpty() && element->IsIntermediateMode() && element->HasSmallImage()) {
            element->SetCompactMode(TRUE);
            changed = TRUE;
        }
    }
    // FALSE means that nothing was left to change, and LayoutColumns then collapses the panel.
    return changed;
}

void CKTRibbonPanel::LayoutRows(CDC* dc, CRect given, int availW, int& availH, int captionHeight)
{
    const CPoint origin(m_rect.left + m_nMarginX, m_rect.top + m_nMarginY);
    const bool bounded = given.bottom != kUnbounded;
    // Outside measuring, a known step wraps at its trial width instead of its content width. With
    // a margin of 4, content of 100 measured at 120 is stored under 104; a panel of 108 has 104
    // available and wraps at 120, which repeats the measured rows.
    int wrap = availW;
    if (!m_bMeasuring) {
        const auto entry = m_stepWrapWidths.find(availW);
        if (entry != m_stepWrapWidths.end()) wrap = entry->second;
    }
    std::vector<int> rowWidths;
    int x = 0;
    int largeHeight = 0;
    if (m_nMenuMode == 0) {
        bool afterLarge = false;
        for (CKTBaseRibbonElement* element : m_elements) {
            // Large elements with a large image come first, side by side, and a separator directly
            // behind one stays with it.
            const bool large = element->HasLargeImage() && IsLarge(element) && !element->IsSeparator();
            const bool joins = element->IsSeparator() && afterLarge;
            if (!large && !joins) {
                afterLarge = false;
                continue;
            }
            const CSize size = element->GetSize(dc);
            int height = bounded ? availH : int(size.cy);
            // With a free height the separator has no height to fill, so it takes that of the
            // large element before it.
            if (joins && !bounded) height = largeHeight;
            element->m_rect = CRect(origin.x + x, origin.y, origin.x + x + size.cx, origin.y + height);
            element->m_nLayoutRow = kLargeRow;
            largeHeight = height;
            x += m_nMarginX + size.cx;
            afterLarge = large;
        }
    }
    // The rows begin to the right of the large elements, and each new row returns to this edge.
    const int x0 = x;
    int cur = x0, rowTop = 0, rowHeight = 0;
    std::vector<CKTBaseRibbonElement*> row;
    auto closeRow = [&]() {
        rowTop += rowHeight + (m_nMenuMode != 0 ? m_nMarginY : 0);
        rowWidths.push_back(cur);
        ++m_nRowCount;
        cur = x0;
        rowHeight = 0;
        row.clear();
    };
    for (CKTBaseRibbonElement* element : m_elements) {
        if (element->m_nLayoutRow == kLargeRow) continue;
        const CSize size = element->GetSize(dc);
        if (element->IsSeparator() || (size.cx == 0 && size.cy == 0)) {
            // Separators among the small elements are not shown in rows.
            element->m_rect.SetRectEmpty();
            continue;
        }
        // With a limit of 100, a position of 60 and a margin of 4, an element 40 wide needs 60 + 3
        // + 40 = 103 and opens a new row.
        if (wrap < cur + m_nMarginX - 1 + size.cx && !row.empty()) closeRow();
        // Tested again after the wrap: too wide for an empty row, or below the available height,
        // and the panel collapses.
        if ((wrap < cur + m_nMarginX - 1 + size.cx && row.empty()) || (bounded && rowTop + size.cy > availH)) {
            Collapse(dc);
            return;
        }
        element->m_rect = CRect(origin.x + cur, origin.y + rowTop, origin.x + cur + size.cx, origin.y + rowTop + size.cy);
        element->m_nLayoutRow = m_nRowCount;
        rowHeight = std::max(rowHeight, int(size.cy));
        cur += m_nMarginX - 1 + size.cx;
        m_nContentWidth = std::max(m_nContentWidth, cur - 1);
        row.push_back(element);
    }
    // Saved first, because closing the row resets its height to 0.
    int lastRowHeight = rowHeight;
    if (!row.empty()) closeRow();
    if (!bounded) {
        int lowest = m_rect.top;
        for (const CKTBaseRibbonElement* element : m_elements)
            if (!element->m_rect.IsRectEmpty()) lowest = std::max(lowest, int(element->m_rect.bottom));
        // With a free height the panel ends below its lowest element, with room for margin and
        // caption.
        m_rect.bottom = lowest + m_nMarginY + captionHeight;
        availH = m_rect.Height() - m_nMarginY - captionHeight;
    }
    // Balancing moves elements to other rows and so changes their order, which the last two
    // layouts named here must not have happen.
    if (!m_bQuickAccessPopup && m_nRowCount > 1 && !m_bPreserveElementOrder && m_nMenuMode == 0)
        BalanceRows(rowWidths);
    if (bounded && m_nMenuMode == 0 && m_nRowCount >= 2) {
        // Spreads the spare height above, between and below the rows. With 66 available, two rows
        // of 22 give a gap of 22 / 3 = 7; the first row moves down 7 and the second 2 * 7 - 1 =
        // 13. The last row's height stands for each row.
        const int gap = (availH - m_nRowCount * lastRowHeight) / (m_nRowCount + 1);
        if (gap > 0) {
            for (CKTBaseRibbonElement* element : m_elements) {
                const int rowIndex = element->m_nLayoutRow;
                if (rowIndex < 0 || rowIndex == kLargeRow || element->m_rect.IsRectEmpty()) continue;
                element->m_rect.OffsetRect(0, (rowIndex + 1) * gap - rowIndex);
            }
        }
    }
    if (m_bQuickAccessPopup && lastRowHeight > 0 && !m_elements.empty())
        m_elements.back()->m_rect.bottom = m_elements.back()->m_rect.top + lastRowHeight;
}

// Evens out the rows to make the panel narrower: the narrowest element of the widest row goes to
// the end of the first lower row where the result stays below that width. The caller's row widths
// are updated along the way.
void CKTRibbonPanel::BalanceRows(std::vector<int>& rowWidths)
{
    auto inRow = [this](int rowIndex) {
        std::vector<CKTBaseRibbonElement*> members;
        for (CKTBaseRibbonElement* element : m_elements)
            if (element->m_nLayoutRow == rowIndex && !element->m_rect.IsRectEmpty()) members.push_back(element);
        return members;
    };
    BOOL moved = FALSE;
    // Each move takes width from the widest row; a bound keeps a tie from swinging back and forth.
    const size_t maxMoves = m_elements.size() * m_elements.size() + 1;
    for (size_t round = 0; round < maxMoves; ++round) {
        int widest = -1;
        for (size_t r = 0; r < rowWidths.size(); ++r)
            if (rowWidths[r] > 0 && (widest < 0 || rowWidths[r] > rowWidths[size_t(widest)])) widest = int(r);
        if (widest < 0) break;
        CKTBaseRibbonElement* narrowest = nullptr;
        for (CKTBaseRibbonElement* element : inRow(widest))
            if (narrowest == nullptr || element->m_rect.Width() < narrowest->m_rect.Width()) narrowest = element;
        if (narrowest == nullptr) break;
        const int width = narrowest->m_rect.Width();
        int target = -1;
        for (size_t r = size_t(widest) + 1; r < rowWidths.size(); ++r) {
            // With rows of 120 and 60 and an element of 30, 90 is below 120, so it moves; with a
            // margin of 4 the rows become 86 and 94. The second is now the widest and has no row
            // below, which ends the loop.
            if (rowWidths[r] + width < rowWidths[size_t(widest)]) {
                target = int(r);
                break;
            }
        }
        if (target < 0) break;
        const std::vector<CKTBaseRibbonElement*> targetRow = inRow(target);
        int left = m_rect.left + m_nMarginX;
        int top = narrowest->m_rect.top;
        for (const CKTBaseRibbonElement* element : targetRow) {
            // Finds the right end of the target row, and the element is placed one margin behind
            // it.
            left = std::max(left, int(element->m_rect.right) + m_nMarginX);
            top = element->m_rect.top;
        }
        const int oldLeft = narrowest->m_rect.left;
        // Closes the hole the element leaves by pulling those to its right back by its width and a
        // margin.
        for (CKTBaseRibbonElement* element : inRow(widest))
            if (element != narrowest && element->m_rect.left > oldLeft) element->m_rect.OffsetRect(-(m_nMarginX + width), 0);
        narrowest->m_rect.OffsetRect(left - narrowest->m_rect.left, top - narrowest->m_rect.top);
        narrowest->m_nLayoutRow = target;
        rowWidths[size_t(widest)] -= m_nMarginX + width;
        rowWidths[size_t(target)] += m_nMarginX + width;
        moved = TRUE;
    }
    if (!moved) return;
    int right = m_rect.left;
    for (const CKTBaseRibbonElement* element : m_elements)
        if (!element->m_rect.IsRectEmpty()) right = std::max(right, int(element->m_rect.right));
    const int content = right - m_rect.left - m_nMarginX;
    // A difference of less than 33 pixels keeps the content width found before balancing.
    if (std::abs(content - m_nContentWidth) >= 33) m_nContentWidth = content;
}

int CKTRibbonPanel::GetContentRight() const
{
    int right = -1;
    for (const CKTBaseRibbonElement* element : m_elements)
        if (!element->m_rect.IsRectEmpty()) right = std::max(right, int(element->m_rect.right));
    // Nothing was placed, so there is no content; Finish then falls back on the caption and the
    // collapsed width.
    if (right < 0) return 0;
    // Relative to the panel's left edge, less half a margin and a pixel: a right edge of 104 in a
    // panel at 0 with a margin of 4 gives 101.
    return std::max(0, right - m_nMarginX / 2 - m_rect.left - 1);
}

void CKTRibbonPanel::CenterColumnVertically(int first, int last, int bottomReserve)
{
    if (last < first || first < 0 || last < 0) return;
    const int free = m_rect.bottom - m_elements[size_t(last)]->m_rect.bottom - m_nMarginY - bottomReserve;
    const int count = last - first + 1;
    // Two elements get equal gaps: with 30 free, the first moves down 10 and the second 20,
    // leaving 10 below. Other counts move as a block by half, here 15. A negative remainder moves
    // nothing.
    const int step = std::max(0, count == 2 ? free / 3 : free / 2);
    for (int i = first; i <= last; ++i) m_elements[size_t(i)]->m_rect.OffsetRect(0, step);
    if (count == 2) m_elements[size_t(last)]->m_rect.OffsetRect(0, step);
}

void CKTRibbonPanel::JustifyColumn(int first, int last)
{
    int widest = 0;
    for (int i = first; i <= last; ++i) widest = std::max(widest, m_elements[size_t(i)]->m_rect.Width());
    for (int i = first; i <= last; ++i) {
        CKTBaseRibbonElement* element = m_elements[size_t(i)];
        element->m_rect.right = element->m_rect.left + widest;
        // Marks the element as widened; Reposition clears the mark before the next layout.
        element->m_bLayoutFlag = TRUE;
    }
}

void CKTRibbonPanel::Finish(int availW, int captionHeight)
{
    if (m_nMenuMode != 0) return;
    if (m_bStretchSingle && m_elements.size() == 1 && m_elements[0]->GetExtraValue() != 0 &&
        !m_elements[0]->m_rect.IsRectEmpty())
        m_elements[0]->m_rect.right = m_elements[0]->m_rect.left + availW;
    int right = 0;
    if (!m_bAlignByColumn) {
        // In rows the content width was already gathered during placement; in columns the
        // rectangles are asked.
        right = m_nContentWidth - 1;
    } else {
        if (m_bCenterColumnVert || m_bJustifyColumns) {
            int first = -1;
            // Runs one past the end, so that the last column is also closed and adjusted. A column
            // is a run of placed neighbours with the same left edge.
            for (int i = 0; i <= GetElementCount(); ++i) {
                const CKTBaseRibbonElement* element = i < GetElementCount() ? m_elements[size_t(i)] : nullptr;
                const bool continues = element != nullptr && !element->m_rect.IsRectEmpty() && first >= 0 &&
                                       element->m_rect.left == m_elements[size_t(first)]->m_rect.left;
                if (continues) continue;
                if (first >= 0) {
                    // Centring changes heights only and justifying changes widths only, so one
                    // does not upset the other.
                    if (m_bCenterColumnVert) CenterColumnVertically(first, i - 1, captionHeight);
                    if (m_bJustifyColumns) JustifyColumn(first, i - 1);
                }
                first = element != nullptr && !element->m_rect.IsRectEmpty() ? i : -1;
            }
        }
        right = GetContentRight();
    }
    const int caption = m_nCaptionWidth;
    if (right < caption && !m_bNoCaptionStretch) {
        // Content narrower than the caption is centred over it: a caption of 80 and content of 50
        // shift the elements by 15.
        const int shift = (caption - right) / 2;
        for (CKTBaseRibbonElement* element : m_elements)
            if (!element->m_rect.IsRectEmpty()) element->m_rect.OffsetRect(shift, 0);
        m_nContentWidth = std::max(m_nContentWidth, caption);
        right = caption;
    }
    // An empty panel still gets a width of its own, so that measuring has something to record.
    if (m_elements.empty()) m_nContentWidth = std::max(m_nCollapsedWidth, caption) + m_nMarginX;
    // An open panel is not made narrower than its collapsed button, or collapsing would gain no
    // space.
    if (right < m_nCollapsedWidth)
        m_rect.right = m_rect.left + m_nMarginX + m_nCollapsedWidth;
    else
        m_rect.right = m_rect.left + right + 2 * m_nMarginX;
    const UINT launch = m_btnLaunch.GetID();
    if (launch != 0 && CKTToolBar::IsCommandPermitted(launch)) {
        if (m_btnLaunch.IsHidden())
            m_btnLaunch.m_rect = CRect(m_rect.right, m_rect.top, m_rect.right, m_rect.top);
        else
            m_btnLaunch.m_rect = CRect(m_rect.right - 1 - captionHeight, m_rect.bottom - captionHeight,
                                       m_rect.right - 2, m_rect.bottom - 2);
    }
    if (m_bLaidOut) m_rectCaption = CRect(m_rect.left, m_rect.bottom - captionHeight - 1, m_rect.right, m_rect.bottom);
    RebuildNavigationOrder();
}

// Sorts the placed elements by left edge. The comparison is strict, so elements of one column keep
// their list order, and the order runs down a column before going to the next.
void CKTRibbonPanel::RebuildNavigationOrder()
{
    m_navigationOrder.clear();
    for (CKTBaseRibbonElement* element : m_elements) {
        if (element->m_rect.IsRectEmpty()) continue;
        auto at = std::find_if(m_navigationOrder.begin(), m_navigationOrder.end(),
                               [&](const CKTBaseRibbonElement* listed) {
                                   return listed->m_rect.left > element->m_rect.left;
                               });
        m_navigationOrder.insert(at, element);
    }
}

void CKTRibbonPanel::OnAfterChangeRect(CDC* dc)
{
    for (CKTBaseRibbonElement* element : m_elements) {
        // The rectangle decides visibility, so this has to run after each layout that is meant to
        // be seen.
        element->OnShow(!element->m_rect.IsRectEmpty());
        element->UpdateAfterLayout(dc);
    }
    for (CKTBaseRibbonElement* button : {static_cast<CKTBaseRibbonElement*>(&m_btnDefault),
                                         static_cast<CKTBaseRibbonElement*>(&m_btnLaunch)}) {
        button->OnShow(!button->m_rect.IsRectEmpty());
        button->UpdateAfterLayout(dc);
    }
}

void CKTRibbonPanel::ShowElements(BOOL show)
{
    // Showing the panel does not bring back elements that the layout left out.
    for (CKTBaseRibbonElement* element : m_elements) element->OnShow(show && !element->m_rect.IsRectEmpty());
}

void CKTRibbonPanel::OnFontChanged()
{
    for (CKTBaseRibbonElement* element : m_elements) element->OnFontChanged();
    m_btnDefault.OnFontChanged();
    // The size steps were measured with the old font and look: a check box one
    // pixel wider in the new look would no longer fit its old step, and the
    // panel would collapse with room to spare.
    ResetElementSizes();
}

void CKTRibbonPanel::OnRTLChanged(BOOL isRTL)
{
    for (CKTBaseRibbonElement* element : m_elements) element->OnRTLChanged(isRTL);
    m_btnDefault.OnRTLChanged(isRTL);
    m_btnLaunch.OnRTLChanged(isRTL);
}

void CKTRibbonPanel::UpdateTooltips()
{
    for (CKTBaseRibbonElement* element : m_elements) element->UpdateTooltips();
}

void CKTRibbonPanel::OnDPIChanged(int oldDpi, int newDpi)
{
    // The margins are set back first, as EnsureMargins leaves values already worked out alone.
    m_nMarginX = m_nMarginY = -1;
    EnsureMargins();
    for (CKTBaseRibbonElement* element : m_elements) element->OnDPIChanged(oldDpi, newDpi);
    m_btnDefault.OnDPIChanged(oldDpi, newDpi);
    // Labels measured with the old DPI's font would keep their old widths.
    ResetElementSizes();
}

// ---- size steps -------------------------------------------------------------------------------------------------

void CKTRibbonPanel::RecalcWidths(CDC* dc, int height)
{
    // Fills the list of widths from wide to narrow. The trials leave their rectangles in the
    // elements, at positions counted from 0, so the panel has to be laid out again afterwards.
    EnsureMargins();
    m_navigationOrder.clear();
    CRect work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    m_btnDefault.OnCalcTextSize(dc);
    m_nCollapsedWidth = m_btnDefault.GetRegularSize(dc).cx;
    m_stepWidths.clear();
    m_stepWrapWidths.clear();
    m_nCurrentStep = 0;
    // Keeps LayoutRows from using stored wrap widths while they are being collected.
    m_bMeasuring = TRUE;
    // The tools may have changed, and their buttons have to be in place for the widths to include
    // them.
    InsertUserTools();
    if (m_bAlignByColumn && m_nMenuMode == 0 && !m_bSimplifiedMode) {
        RecalcColumnSteps(dc, height);
        // The column steps ended the measuring themselves: the one recorded step is already about
        // as narrow as the button, and a collapsed step is left out.
        if (!m_bMeasuring) return;
    } else if (m_bQuickAccessPopup || m_bSimplifiedMode) {
        Reposition(dc, CRect(0, 0, work.Width() - 10, height));
        RecordStep(m_nContentWidth);
    } else {
        RecalcRowSteps(dc, height, work.Width());
    }
    CheckCollapseMode1();
    // The collapsed button comes last, as the narrowest step. Panels that show partially or are
    // simplified don't collapse into it.
    if (!m_bCollapseMode1 && !m_bSimplifiedMode) RecordStep(m_nCollapsedWidth);
    m_bMeasuring = FALSE;
}

void CKTRibbonPanel::RecalcColumnSteps(CDC* dc, int height)
{
    int previous = -1;
    CRect trial(0, 0, kUnbounded, height);
    while (trial.Width() > 2 * m_nMarginX) {
        m_bCollapseRequested = FALSE;
        Reposition(dc, trial);
        // The panel collapsed in the trial, so narrower ones are pointless and the steps found so
        // far stand.
        if (!m_bLaidOut) return;
        if (previous == -1 || m_nContentWidth < previous) {
            previous = m_nContentWidth;
            // Content no wider than the collapsed button gains nothing over collapsing. A single
            // element is given half as much again: with a button of 60, it counts as narrow enough
            // up to 90.
            const bool narrowEnough = previous <= m_nCollapsedWidth ||
                                      (previous <= m_nCollapsedWidth * 3 / 2 && m_elements.size() == 1);
            if (narrowEnough) {
                if (m_stepWidths.empty()) {
                    RecordStep(previous);
                    // Tells RecalcWidths that this single step is the whole list.
                    m_bMeasuring = FALSE;
                }
                return;
            }
            RecordStep(previous);
            // The next trial starts below the content just found: content of 200 is followed by a
            // trial at 184. A trial that brings no smaller content goes down another 16 from its
            // own width.
            trial.right = previous - kTrialStep;
        } else {
            trial.right -= kTrialStep;
        }
    }
}

void CKTRibbonPanel::RecalcRowSteps(CDC* dc, int height, int workWidth)
{
    if (m_nRowsPerColumn < 1) return;
    int previous = -1;
    for (int rows = 1; rows <= m_nRowsPerColumn; ++rows) {
        // Widths grow from just above the collapsed button, so the first one giving the wanted
        // number of rows is close to the narrowest for it.
        for (int width = m_nCollapsedWidth + 1; width < workWidth; width += kTrialStep) {
            m_bCollapseRequested = FALSE;
            Reposition(dc, CRect(0, 0, width, height));
            // More rows are worth a step only if they make the content narrower than the previous
            // step.
            if (previous != -1 && m_nContentWidth > previous) break;
            if (m_nRowCount == rows && m_nContentWidth > 0) {
                // Drops the steps with fewer rows once the count is one below the maximum: with
                // three rows, the one-row width goes and those for two and three rows stay.
                if (rows == m_nRowsPerColumn - 1 && m_nMenuMode == 0) m_stepWidths.clear();
                RecordStep(m_nContentWidth);
                // The key is the available width a panel has when it is given this content plus
                // two margins, which is how LayoutRows finds the entry again.
                m_stepWrapWidths[m_nMarginX + m_nContentWidth] = width;
                previous = m_nContentWidth;
                break;
            }
        }
    }
    // No trial fitted, so a width that no screen offers stands for the open layout, and the
    // collapsed step is what can be reached.
    if (m_stepWidths.empty()) RecordStep(kUnbounded);
}

// ---- copies -----------------------------------------------------------------------------------------------------

void CKTRibbonPanel::CopyFrom(const CKTRibbonPanel& other)
{
    m_strName = other.m_strName;
    m_szElementsPadding = other.m_szElementsPadding;
    m_nVisibilityMask = other.m_nVisibilityMask;
    m_nKey = other.m_nKey;
    m_bIsCustom = other.m_bIsCustom;
    m_bCustomised = other.m_bCustomised;
    m_pParentCategory = other.m_pParentCategory;
    m_nMarginX = other.m_nMarginX;
    m_nMarginY = other.m_nMarginY;
    m_bLaidOut = other.m_bLaidOut;
    m_bAlignByColumn = other.m_bAlignByColumn;
    m_bAlwaysAlignByColumn = other.m_bAlwaysAlignByColumn;
    m_bCenterColumnVert = other.m_bCenterColumnVert;
    m_bJustifyColumns = other.m_bJustifyColumns;
    m_nRowsPerColumn = other.m_nRowsPerColumn;
    m_bStretchSingle = other.m_bStretchSingle;
    m_bPreserveElementOrder = other.m_bPreserveElementOrder;
    m_bCollapseMode1 = other.m_bCollapseMode1;
    m_bShrinkElements = other.m_bShrinkElements;
    m_bAlwaysCollapsed = other.m_bAlwaysCollapsed;
    m_bSimplifiedMode = other.m_bSimplifiedMode;
    // Steps and elements are appended to what is there, so the target has to be a newly created
    // panel.
    m_stepWidths.insert(m_stepWidths.end(), other.m_stepWidths.begin(), other.m_stepWidths.end());
    for (CKTBaseRibbonElement* element : other.m_elements) {
        // The copy gets the element's own class through its runtime class; an element that can't
        // be created this way is left out, and indexes may then differ from the source.
        auto* copy = dynamic_cast<CKTBaseRibbonElement*>(element->GetRuntimeClass()->CreateObject());
        if (copy == nullptr) continue;
        copy->CopyFrom(*element);
        // Links the copy to its source, which therefore must not be deleted while the copy still
        // uses the link.
        copy->SetOriginal(element);
        copy->m_pParentPanel = this;
        m_elements.push_back(copy);
    }
    m_btnLaunch.CopyFrom(other.m_btnLaunch);
    m_btnLaunch.SetOriginal(const_cast<CKTRibbonLaunchButton*>(&other.m_btnLaunch));
    m_navigationOrder.clear();
}

// The caller owns the returned panel; null means that the class could not be created.
CKTRibbonPanel* CKTRibbonPanel::CloneForCategory(CKTRibbonCategory* category) const
{
    auto* clone = dynamic_cast<CKTRibbonPanel*>(GetRuntimeClass()->CreateObject());
    if (clone == nullptr) return nullptr;
    clone->CopyFrom(*this);
    clone->m_pCopiedFrom = const_cast<CKTRibbonPanel*>(this);
    // Cleared after CopyFrom, which has just taken both flags over from the source.
    clone->m_bCustomised = FALSE;
    clone->m_bIsCustom = FALSE;
    // CopyFrom sets the mode on the panel alone; this passes it to the copied elements and the two
    // buttons.
    clone->SetSimplifiedMode(m_bSimplifiedMode);
    // A user tool's command belongs to the tools list, not to a copied panel.
    auto& elements = clone->m_elements;
    elements.erase(std::remove_if(elements.begin(), elements.end(),
                                  [](CKTBaseRibbonElement* element) {
                                      if (!IsUserToolCommand(element->GetID())) return false;
                                      // Deleting inside the test works because remove_if asks once
                                      // for each element, and the places left over at the end are
                                      // erased without being followed.
                                      delete element;
                                      return true;
                                  }),
                   elements.end());
    // Comes last, because CopyFrom left the clone pointing at the source's category; the elements
    // and buttons are switched along with it.
    clone->SetParentCategory(category);
    return clone;
}
