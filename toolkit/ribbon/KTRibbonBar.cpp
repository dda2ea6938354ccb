/*
 * Keeps the ribbon's categories, caption elements, tab row and quick access toolbar, with at most
 * one active category, and carries commands, state updates and lookups between them and the
 * surrounding window. Adding, hiding or removing a category changes the list, repairs the active
 * category and rebuilds the tabs, while the layout is often only marked as due through the recalc
 * flags. Several members point into elements they do not own, so these pointers are cleared before
 * an element is deleted. Print preview hides the shown categories for a time and brings them back
 * by index.
 */
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/user/Menu.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/ribbon/KTRibbonBackstageCloseButton.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCmdUI.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonKeyTip.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonMinimizeButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/KTRibbonStrings.h"
#include "toolkit/ribbon/elements/KTRibbonCommandsComboBox.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

IMPLEMENT_DYNAMIC(CKTRibbonBar, CKTControlBar)

namespace {

// The edit menu's own item ids and the edit commands whose images they show.
struct EditMenuImage {
    UINT item;
    UINT command;
};
constexpr EditMenuImage kEditMenuImages[] = {
    {static_cast<UINT>(-10002), 57635}, {static_cast<UINT>(-10003), 57634},
    {static_cast<UINT>(-10004), 57637}, {static_cast<UINT>(-10005), 57642}};

constexpr UINT kPrintPreviewLargeImages = 17089, kPrintPreviewSmallImages = 17090;
constexpr UINT kPreviewClose = 0xE300, kPreviewPages = 0xE301, kPreviewNext = 0xE302, kPreviewPrevious = 0xE303,
               kPreviewPrint = 0xE304, kPreviewZoomIn = 0xE305, kPreviewZoomOut = 0xE306;

// The label of a print-preview button: the string's second part without its ampersands.
CString PreviewLabel(UINT id)
{
    CString text = KTLoadToolkitString(id);
    // A string such as "Hint\n&Next" becomes "Next"; without a line feed the whole string is used.
    const int lineFeed = text.Find('\n');
    if (lineFeed >= 0) text = text.Mid(lineFeed + 1);
    text.Remove('&');
    return text;
}

// The one-or-two-pages button shows the longer of the framework's two labels.
CString PagesLabel()
{
    const CString onePage = "One Page", twoPages = "Two Pages";
    // "Two Pages" with 9 characters wins over "One Page" with 8.
    return twoPages.GetLength() > onePage.GetLength() ? twoPages : onePage;
}

// The bars alive on the UI thread, told when any element is destroyed.
std::vector<CKTRibbonBar*>& LiveBars()
{
    // Created on first use, so the list exists before the first bar adds itself, even a bar built
    // during program start.
    static std::vector<CKTRibbonBar*> bars;
    return bars;
}

}  // namespace

// The element is not asked which bar it belongs to: each live bar is told and can drop the
// pointers it holds.
void CKTRibbonBar::ForgetDestroyedElement(CKTBaseRibbonElement* element)
{
    for (CKTRibbonBar* bar : LiveBars()) bar->NoteElementDestroyed(element);
}

CKTRibbonBar::CKTRibbonBar(BOOL replaceFrameCaption) : m_bReplaceFrameCaption(replaceFrameCaption)
{
    LiveBars().push_back(this);
    EnableActiveAccessibility();
    m_TabElements.SetParentWnd(this);
    m_Tabs.SetParentWnd(this);
    m_QAToolbar.SetOwnerBar(this);
    m_pBackstageCloseButton = std::make_unique<CKTRibbonBackstageCloseButton>();
    m_pBackstageCloseButton->SetImageList(&m_BackstageCloseImage);
}

CKTRibbonBar::~CKTRibbonBar()
{
    // Detaching lets go of the handle, so the font object's destructor does not delete a font that
    // was given from outside.
    m_fontGiven.Detach();
    auto& bars = LiveBars();
    // The bar leaves the list before it deletes its elements, so notices of their destruction no
    // longer reach a bar that is half gone.
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
    RemoveKeyTips();
    // A bar whose window went without its destroy handler still owns the tooltip.
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
    // The toolbar's copies go before the originals they point to.
    m_QAToolbar.RemoveAll();
    for (CKTRibbonCategory* category : m_categories) delete category;
    m_categories.clear();
    m_Tabs.RemoveAll();
    for (CKTRibbonContextCaption* caption : m_contextCaptions) delete caption;
    delete m_pMainCategory;
    delete m_pBackstageCategory;
    for (CKTBaseRibbonElement* element : m_captionElements) delete element;
    DeleteCaptionMDITabs();
    delete m_pSearchBox;
    // The application button is deleted only if SetApplicationButton was told that the bar owns
    // it.
    if (m_bOwnsMainButton) delete m_pMainButton;
}

// ---- categories -------------------------------------------------------------------------------------------------

CKTRibbonCategory* CKTRibbonBar::MakeCategory(CRuntimeClass* categoryClass) const
{
    if (categoryClass == nullptr) return new CKTRibbonCategory;
    CObject* made = categoryClass->CreateObject();
    auto* category = dynamic_cast<CKTRibbonCategory*>(made);
    // An object that is not a category is thrown away and the caller gets null. When nothing was
    // created, the delete acts on null and does nothing.
    if (category == nullptr) delete made;
    return category;
}

void CKTRibbonBar::RebuildTabs()
{
    // A bar that serves as a status bar keeps its tabs group unfilled.
    if (IsStatusBarHost()) return;
    // The tabs group reads the tabs as the row shows them: the customised
    // order, tabs the customisation hides left out.
    std::vector<CKTRibbonCategory*> shown;
    for (CKTRibbonCategory* category : CategoriesInTabOrder())
        if (ShowsTab(category)) shown.push_back(category);
    m_Tabs.SetCategories(shown);
}

void CKTRibbonBar::AttachCategory(CKTRibbonCategory* category, int index)
{
    // An index out of range appends: with 3 categories, 1 puts the new one second, while -1 or 3
    // puts it last.
    if (index < 0 || index >= GetCategoryCount())
        m_categories.push_back(category);
    else
        m_categories.insert(m_categories.begin() + index, category);
    // Keys are handed out in rising order and stay with the category when its index changes.
    category->m_nKey = m_nNextCategoryKey++;
    // The first category added becomes active by itself. AddContextCategory has to take this back,
    // because its category starts hidden.
    if (m_pActiveCategory == nullptr) {
        m_pActiveCategory = category;
        category->m_bActive = TRUE;
    }
    m_bRecalcCategoryHeight = m_bRecalcTabs = TRUE;
    RebuildTabs();
    category->SetSimplifiedMode(m_bSimplifiedMode);
}

CKTRibbonCategory* CKTRibbonBar::InsertCategory(LPCSTR name, UINT smallImagesResId, UINT largeImagesResId,
                                                UINT mediumImagesResId, CSize smallImageSize, CSize largeImageSize,
                                                CSize mediumImageSize, int index, CRuntimeClass* categoryClass)
{
    CKTRibbonCategory* category = MakeCategory(categoryClass);
    if (category == nullptr) return nullptr;
    // The category is initialised with its bar before it is attached, since attaching may activate
    // it and rebuilds the tabs.
    category->Init(this, name, smallImagesResId, largeImagesResId, smallImageSize, largeImageSize, mediumImagesResId,
                   mediumImageSize);
    AttachCategory(category, index);
    return category;
}

CKTRibbonCategory* CKTRibbonBar::AddCategory(LPCSTR name, UINT smallImagesResId, UINT largeImagesResId,
                                             CSize smallImageSize, CSize largeImageSize, int index,
                                             CRuntimeClass* categoryClass)
{
    return InsertCategory(name, smallImagesResId, largeImagesResId, 0, smallImageSize, largeImageSize, CSize(20, 20),
                          index, categoryClass);
}

CKTRibbonCategory* CKTRibbonBar::AddContextCategory(LPCSTR name, LPCSTR contextName, UINT contextId, int colorCode,
                                                    UINT smallImagesResId, UINT largeImagesResId,
                                                    UINT mediumImagesResId, CSize smallImageSize,
                                                    CSize largeImageSize, CSize mediumImageSize,
                                                    CRuntimeClass* categoryClass)
{
    CKTRibbonCategory* category = InsertCategory(name, smallImagesResId, largeImagesResId, mediumImagesResId,
                                                 smallImageSize, largeImageSize, mediumImageSize, -1, categoryClass);
    if (category == nullptr) return nullptr;
    // A context category starts hidden and appears through ShowContextCategories.
    category->m_bVisible = FALSE;
    // Attaching made it active if no other category was; a hidden category must not stay active,
    // so the first shown one takes over.
    if (m_pActiveCategory == category) {
        category->m_bActive = FALSE;
        ActivateFirstShown();
    }
    // There is one caption for each context id. Adding a second category with the same id gives
    // the existing caption the new text and colour instead of making another.
    if (CKTRibbonContextCaption* caption = FindContextCaption(contextId)) {
        caption->m_strText = contextName != nullptr ? contextName : "";
        caption->m_nColor = colorCode;
    } else {
        auto* made = new CKTRibbonContextCaption(contextName, contextId, colorCode);
        made->SetParentWnd(this);
        m_contextCaptions.push_back(made);
    }
    category->m_nContextColor = colorCode;
    category->m_nContextId = contextId;
    category->SetSimplifiedMode(m_bSimplifiedMode);
    RebuildTabs();
    return category;
}

CKTRibbonMainPanel* CKTRibbonBar::AddMainCategory(LPCSTR name, UINT smallImagesResId, UINT largeImagesResId,
                                                  CSize smallImageSize, CSize largeImageSize,
                                                  CRuntimeClass* categoryClass)
{
    // The new category is made first: a class that makes none changes nothing.
    CKTRibbonCategory* category = MakeCategory(categoryClass);
    if (category == nullptr) return nullptr;
    category->Init(this, name, smallImagesResId, largeImagesResId, smallImageSize, largeImageSize, 0, CSize(20, 20));
    // The toolbar's copies point to the category's elements, so they are removed before the
    // category is deleted.
    if (m_pMainCategory != nullptr) m_QAToolbar.RemoveCategoryCommands(m_pMainCategory);
    delete m_pMainCategory;
    m_pMainCategory = category;
    // The cast relies on AddPanel making the panel from the runtime class passed here.
    return static_cast<CKTRibbonMainPanel*>(
        category->AddPanel(name, nullptr, RUNTIME_CLASS(CKTRibbonMainPanel)));
}

CKTRibbonBackstageViewPanel* CKTRibbonBar::AddBackstageCategory(LPCSTR name, UINT smallImagesResId,
                                                                CSize smallImageSize, CRuntimeClass* categoryClass)
{
    CKTRibbonCategory* category = MakeCategory(categoryClass);
    if (category == nullptr) return nullptr;
    category->Init(this, name, smallImagesResId, 0, smallImageSize, CSize(32, 32), 0, CSize(20, 20));
    if (m_pBackstageCategory != nullptr) m_QAToolbar.RemoveCategoryCommands(m_pBackstageCategory);
    delete m_pBackstageCategory;
    m_pBackstageCategory = category;
    return static_cast<CKTRibbonBackstageViewPanel*>(
        category->AddPanel(name, nullptr, RUNTIME_CLASS(CKTRibbonBackstageViewPanel)));
}

void CKTRibbonBar::AddCustomCategory(CKTRibbonCategory* category, int addedByCustomization)
{
    if (category == nullptr) return;
    // A value of 0 or 1 sets the mark, and 2 leaves the mark the category already has.
    if (addedByCustomization != 2) category->m_bAddedInDialog = addedByCustomization != 0;
    m_categories.push_back(category);
    // A category that brings its own key keeps it, and the counter moves past it. With a counter
    // of 5, key 12 makes the next key 13; a category without a key gets 5 and the next one is 6.
    if (category->m_nKey == -1) category->m_nKey = m_nNextCategoryKey;
    m_nNextCategoryKey = std::max(m_nNextCategoryKey, category->m_nKey + 1);
    m_bRecalcCategoryHeight = m_bRecalcTabs = TRUE;
    RebuildTabs();
}

// Null counts as not shown, and RemoveCategory relies on this when no category is left.
BOOL CKTRibbonBar::IsCategoryShown(const CKTRibbonCategory* category) const
{
    return category != nullptr && category->m_bVisible && !category->IsHiddenByMask();
}

// Moves only the active mark, to the first shown category in list order. It neither lays out the
// bar nor tells the owner, which SetActiveCategory does.
void CKTRibbonBar::ActivateFirstShown()
{
    if (m_pActiveCategory != nullptr) m_pActiveCategory->m_bActive = FALSE;
    m_pActiveCategory = nullptr;
    for (CKTRibbonCategory* category : m_categories) {
        if (!IsCategoryShown(category)) continue;
        m_pActiveCategory = category;
        category->m_bActive = TRUE;
        break;
    }
    // Set when the list is empty or no category in it is shown.
    m_bNoActiveCategory = m_pActiveCategory == nullptr;
}

BOOL CKTRibbonBar::RemoveCategory(int index)
{
    if (index < 0 || index >= GetCategoryCount()) return FALSE;
    // No popup, key tip or drag may go on over a category being deleted.
    CancelModes();
    CKTRibbonCategory* category = m_categories[size_t(index)];
    const BOOL wasActive = category == m_pActiveCategory;
    m_QAToolbar.RemoveCategoryCommands(category);
    // The tabs group is emptied now and filled again at the end, so it holds no tab of the
    // category while that is deleted.
    m_Tabs.RemoveAll();
    m_categories.erase(m_categories.begin() + index);
    if (category == m_pPrintPreviewCategory) m_pPrintPreviewCategory = nullptr;
    if (category == m_pCategoryBeforePreview) m_pCategoryBeforePreview = nullptr;
    // The list holds indexes, so it has to follow the erased place: removing category 2 turns 1,
    // 2, 4 into 1, 3.
    for (auto it = m_hiddenForPreview.begin(); it != m_hiddenForPreview.end();) {
        if (*it == index) {
            it = m_hiddenForPreview.erase(it);
            continue;
        }
        if (*it > index) --*it;
        ++it;
    }
    // Either one could lie inside the category that is about to be deleted.
    m_pHighlighted = m_pPressed = nullptr;
    delete category;
    if (wasActive) {
        m_pActiveCategory = nullptr;
        // The category that moved into the free place follows, or the last one: after removing
        // index 3 of 4, min(3, 2) gives 2.
        CKTRibbonCategory* next = m_categories.empty()
                                      ? nullptr
                                      : m_categories[std::min(size_t(index), m_categories.size() - 1)];
        if (IsCategoryShown(next)) {
            m_pActiveCategory = next;
            next->m_bActive = TRUE;
        } else {
            ActivateFirstShown();
        }
    }
    m_bRecalcCategoryHeight = m_bRecalcTabs = TRUE;
    RebuildTabs();
    return TRUE;
}

// Switches in one of three ways: the backstage category opens its view, a minimised ribbon shows
// the category on a popup, and otherwise the bar is laid out with the new category. FALSE means
// that the category is null, not shown, the main category or not in this bar's list, or that the
// backstage view is already open or did not open.
BOOL CKTRibbonBar::SetActiveCategory(CKTRibbonCategory* category, BOOL force)
{
    // The request for an animation holds for one call, so it is used up even if the switch is
    // refused below.
    const BOOL animate = m_bAnimateNextTabSwitch;
    m_bAnimateNextTabSwitch = FALSE;
    if (category == nullptr || !IsCategoryShown(category)) return FALSE;
    // The backstage category opens the backstage view; the main category is never active.
    if (category == m_pBackstageCategory) return m_bBackstageShown ? FALSE : OpenBackstageAt(-1);
    if (category == m_pMainCategory) return FALSE;
    if (GetCategoryIndex(category) < 0) return FALSE;
    const BOOL minimized = IsMinimized();
    // Force skips the popup and goes through the full switch. Without a window there is nothing to
    // hang a popup on, so the full switch runs then too.
    if (minimized && !force && GetSafeHwnd() != nullptr) {
        // The category shows on a popup below its tab; the bar keeps its layout.
        if (m_pActiveCategory != nullptr && m_pActiveCategory != category) {
            m_pActiveCategory->m_bActive = FALSE;
            m_pActiveCategory->GetTab()->m_bIsFocused = FALSE;
        }
        m_pActiveCategory = category;
        category->m_bActive = TRUE;
        m_bNoActiveCategory = FALSE;
        ShowCategoryPopup(category);
        NotifyOwner(VIVI_ON_CHANGE_RIBBON_CATEGORY(), 0, reinterpret_cast<LPARAM>(this));
        return TRUE;
    }
    if (category == m_pActiveCategory) {
        // Without force, choosing the active category again succeeds at once and sends no notice.
        if (!force) return TRUE;
        if (minimized) {
            m_dwHideFlags &= ~DWORD(1);
            category->SetRibbonMinimized(TRUE, FALSE);
        }
    }
    // Started before the active mark moves and the layout runs, because it reads the rectangles
    // both tabs have now.
    if (animate && m_pActiveCategory != nullptr && m_pActiveCategory != category && GetSafeHwnd() != nullptr)
        StartTabSwitchAnimation(m_pActiveCategory, category);
    if (m_pActiveCategory != nullptr && m_pActiveCategory != category) {
        m_pActiveCategory->SetActive(FALSE);
        m_pActiveCategory->GetTab()->m_bIsFocused = FALSE;
    }
    m_pActiveCategory = category;
    category->SetActive(TRUE);
    category->m_bActive = TRUE;
    m_bNoActiveCategory = FALSE;
    // Set even without a window, so the layout is still due later.
    m_bRecalcLayout = TRUE;
    // A minimised ribbon shows the category in a popup below its tab: no layout here.
    if (GetSafeHwnd() != nullptr && !(minimized && !force)) {
        m_bFullRedraw = TRUE;
        RecalcLayout();
    }
    // Sent after the switch and its layout, so a handler finds the new category in place.
    NotifyOwner(VIVI_ON_CHANGE_RIBBON_CATEGORY(), 0, reinterpret_cast<LPARAM>(this));
    // On the whole ribbon's popup the new category's commands take their states at once.
    if (m_pRibbonPopup != nullptr && GetSafeHwnd() != nullptr) {
        SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        RedrawHost(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return TRUE;
}

void CKTRibbonBar::ShowContextCategories(UINT contextId, BOOL show)
{
    // Id 0 marks a category without a context; letting it through would show or hide the ordinary
    // categories.
    if (contextId == 0) return;
    for (CKTRibbonCategory* category : m_categories)
        if (category->m_nContextId == contextId) category->m_bVisible = show ? TRUE : FALSE;
    // Hiding may have taken the active category away, and showing may bring the first one when
    // none was active.
    if (m_pActiveCategory == nullptr || !IsCategoryShown(m_pActiveCategory)) ActivateFirstShown();
    // Applying a customisation shows the context shown last again: a hidden one is no longer it.
    m_nShownContext = show ? contextId : 0;
    m_bRecalcTabs = TRUE;
    RebuildTabs();
}

CKTRibbonCategory* CKTRibbonBar::GetCategory(int index) const
{
    return index >= 0 && index < GetCategoryCount() ? m_categories[size_t(index)] : nullptr;
}

int CKTRibbonBar::GetCategoryIndex(const CKTRibbonCategory* category) const
{
    const auto found = std::find(m_categories.begin(), m_categories.end(), category);
    return found == m_categories.end() ? -1 : static_cast<int>(found - m_categories.begin());
}

int CKTRibbonBar::GetVisibleCategoryCount() const
{
    return static_cast<int>(std::count_if(m_categories.begin(), m_categories.end(),
                                          [this](const CKTRibbonCategory* c) { return IsCategoryShown(c); }));
}

int CKTRibbonBar::GetContextCategoryCount() const
{
    return static_cast<int>(std::count_if(m_categories.begin(), m_categories.end(),
                                          [](const CKTRibbonCategory* c) { return c->m_nContextId != 0; }));
}

CKTRibbonPanel* CKTRibbonBar::FindPanelByKey(int categoryKey, int panelKey) const
{
    for (const CKTRibbonCategory* category : m_categories) {
        // A category key of -1 searches all categories in the list; the first panel with the key
        // is returned.
        if (categoryKey != -1 && category->m_nKey != categoryKey) continue;
        for (int i = 0; i < category->GetPanelCount(); ++i)
            if (category->GetPanel(i)->m_nKey == panelKey) return category->GetPanel(i);
    }
    return nullptr;
}

// Looks only through the ordinary categories. The main and backstage categories are kept outside
// that list, so they are not consulted.
BOOL CKTRibbonBar::IsPanelOnBar(const CKTBaseRibbonElement* element) const
{
    const CKTRibbonPanel* panel = element != nullptr ? element->GetParentPanel() : nullptr;
    if (panel == nullptr) return FALSE;
    return std::any_of(m_categories.begin(), m_categories.end(),
                       [panel](const CKTRibbonCategory* c) { return c->HasPanel(panel); });
}

// ---- context captions -------------------------------------------------------------------------------------------

CKTRibbonContextCaption* CKTRibbonBar::FindContextCaption(UINT contextId) const
{
    for (CKTRibbonContextCaption* caption : m_contextCaptions)
        if (caption->GetContextID() == contextId) return caption;
    return nullptr;
}

BOOL CKTRibbonBar::GetContextCaptionText(UINT contextId, CString& text) const
{
    // Id 0 is the mark of a category without a context, so no caption is searched for it.
    const CKTRibbonContextCaption* caption = contextId != 0 ? FindContextCaption(contextId) : nullptr;
    if (caption == nullptr) return FALSE;
    text = caption->GetText();
    return TRUE;
}

int CKTRibbonBar::GetContextCaptionColor(UINT contextId) const
{
    const CKTRibbonContextCaption* caption = contextId != 0 ? FindContextCaption(contextId) : nullptr;
    // The result 0 also stands for a context that has no caption.
    return caption != nullptr ? caption->GetColor() : 0;
}

void CKTRibbonBar::GetVisibleContextIDs(std::vector<UINT>& ids) const
{
    ids.clear();
    // With a search box, a non-zero option 6 makes the list empty. GetVisibleContextCount does not
    // look at this option, so the two can differ.
    if (m_pSearchBox != nullptr && m_searchOptions[6] != 0) return;
    UINT last = 0;
    for (const CKTRibbonCategory* category : m_categories) {
        const UINT context = category->m_nContextId;
        // Only the category just before is compared, so neighbours of one context give one id.
        // Shown categories with the contexts 5, 5, 0, 5 give 5 twice, once for each run.
        if (context != 0 && context != last && IsCategoryShown(category)) ids.push_back(context);
        last = context;
    }
}

void CKTRibbonBar::GetVisibleContextCaptions(std::vector<CKTRibbonContextCaption*>& captions) const
{
    captions.clear();
    std::vector<UINT> ids;
    GetVisibleContextIDs(ids);
    // An id without a caption is left out, so there can be fewer captions than ids.
    for (UINT id : ids)
        if (CKTRibbonContextCaption* caption = FindContextCaption(id)) captions.push_back(caption);
}

int CKTRibbonBar::GetVisibleContextCount() const
{
    int count = 0;
    UINT last = 0;
    // Counts runs of neighbouring categories by the same rule as GetVisibleContextIDs.
    for (const CKTRibbonCategory* category : m_categories) {
        const UINT context = category->m_nContextId;
        if (context != 0 && context != last && IsCategoryShown(category)) ++count;
        last = context;
    }
    return count;
}

// ---- tab row and caption elements -------------------------------------------------------------------------------

void CKTRibbonBar::AddToTabRow(CKTBaseRibbonElement* element)
{
    if (element == nullptr) return;
    element->SetParentWnd(this);
    element->m_bOwnedByBar = TRUE;
    // The caption buttons of a maximised child stay at the end of the row. With 6 elements, 3 of
    // them such buttons, the new one goes in at index 3, right before them.
    const int before = m_TabElements.GetCount() - m_nTrailingTabRowElements;
    m_TabElements.InsertElement(element, m_nTrailingTabRowElements > 0 ? std::max(0, before) : -1);
    element->m_pParentGroup = &m_TabElements;
}

void CKTRibbonBar::SetMaximizeMode(BOOL on, CWnd* child)
{
    // Brought to TRUE or FALSE first, so that the comparison with the stored mode also works for
    // other non-zero values.
    on = on ? TRUE : FALSE;
    if (on == m_bMaximizeMode) return;
    // These buttons are kept last in the row, so removing from the end as often as the counter
    // says takes exactly them.
    for (; m_nTrailingTabRowElements > 0; --m_nTrailingTabRowElements)
        m_TabElements.RemoveElement(m_TabElements.GetCount() - 1);
    const HWND window = child != nullptr ? child->GetSafeHwnd() : nullptr;
    const DWORD style = window != nullptr ? DWORD(::GetWindowLong(window, GWL_STYLE)) : 0;
    // A child without a system menu gets no buttons, although the mode itself is still switched
    // on.
    const HMENU system = window != nullptr && (style & WS_SYSMENU) != 0 ? ::GetSystemMenu(window, FALSE) : nullptr;
    if (on && system != nullptr) {
        // Each button made here raises the counter, which the next mode change uses for removing
        // them and AddToTabRow for staying in front of them.
        const auto append = [&](UINT command) {
            auto* button = new CKTRibbonCaptionButton(command, window);
            button->SetParentWnd(this);
            button->m_bOwnedByBar = TRUE;
            button->m_pParentGroup = &m_TabElements;
            m_TabElements.InsertElement(button, -1);
            ++m_nTrailingTabRowElements;
            return button;
        };
        if ((style & WS_MINIMIZEBOX) != 0) append(SC_MINIMIZE);
        if ((style & WS_MAXIMIZEBOX) != 0) append(SC_RESTORE);
        CKTRibbonCaptionButton* close = append(SC_CLOSE);
        // GetMenuState returns -1 when the menu has no close item; that disables the button just
        // as a greyed item does.
        const UINT state = ::GetMenuState(system, SC_CLOSE, MF_BYCOMMAND);
        close->m_bIsDisabled = state == UINT(-1) || (state & (MF_GRAYED | MF_DISABLED)) != 0;
    }
    m_bMaximizeMode = on;
    // The pointers may refer to buttons that were removed above.
    m_pHighlighted = m_pPressed = nullptr;
    if (GetSafeHwnd() == nullptr) return;
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CKTRibbonMinimizeButton* CKTRibbonBar::CreateMinimizeButton() { return new CKTRibbonMinimizeButton(this); }

void CKTRibbonBar::EnableMinimizeButton(BOOL show, BOOL recalc)
{
    show = show ? TRUE : FALSE;
    // Nothing happens when the state is already as asked or the bar does not allow the button.
    if (show == m_bShowMinimizeButton || !CanEnableMinimizeButton()) return;
    m_bShowMinimizeButton = show;
    // With another placement the tab row has no part in it, and only the flag changes.
    if (m_nMinimizeButtonPlacement != 0) return;
    // The minimise button's place is index 0, and GetMinimizeButton looks for it there too.
    const BOOL present = dynamic_cast<CKTRibbonMinimizeButton*>(m_TabElements.GetButton(0)) != nullptr;
    BOOL changed = FALSE;
    if (show && !present) {
        CKTRibbonMinimizeButton* button = CreateMinimizeButton();
        m_TabElements.InsertElement(button, 0);
        button->SetParentWnd(this);
        changed = TRUE;
    } else if (!show && present) {
        CKTBaseRibbonElement* button = m_TabElements.GetButton(0);
        // The pointers are cleared before the button leaves the row, so neither can outlast it.
        if (m_pHighlighted == button) m_pHighlighted = nullptr;
        if (m_pPressed == button) m_pPressed = nullptr;
        m_TabElements.RemoveElement(0);
        changed = TRUE;
    }
    if (changed && recalc) m_bRecalcLayout = TRUE;
}

CKTRibbonMinimizeButton* CKTRibbonBar::GetMinimizeButton()
{
    if (m_nMinimizeButtonPlacement != 0 || !m_bShowMinimizeButton) return nullptr;
    return dynamic_cast<CKTRibbonMinimizeButton*>(m_TabElements.GetButton(0));
}

// Replaces this bar's caption elements and search box with copies of the other bar's, and returns
// how many elements were copied. The search box is not in that count.
int CKTRibbonBar::CopyCaptionElementsFrom(const CKTRibbonBar& other)
{
    RemoveAllCaptionElements();
    int copied = 0;
    for (CKTBaseRibbonElement* element : other.m_captionElements) {
        CKTBaseRibbonElement* copy = dynamic_cast<CKTBaseRibbonElement*>(element->GetRuntimeClass()->CreateObject());
        // An element whose class cannot be created at run time is skipped and not counted.
        if (copy == nullptr) continue;
        copy->CopyFrom(*element);
        // The side is not stored in the element, so the original is looked up in the other bar's
        // list of left elements.
        const BOOL left = std::find(other.m_leftCaptionElements.begin(), other.m_leftCaptionElements.end(),
                                    element) != other.m_leftCaptionElements.end();
        AddCaptionElement(copy, left);
        ++copied;
    }
    // The search box is carried over by its settings rather than as a copied element, and a
    // missing one switches the search off here.
    const CKTRibbonEdit* box = other.GetSearchBox();
    if (box == nullptr) {
        EnableCommandSearch(FALSE, "Tell me what you want to do...", -1, nullptr, nullptr, nullptr, FALSE);
    } else {
        EnableCommandSearch(TRUE, box->GetPrompt(), box->GetWidth(), "", box->GetToolTipText(),
                            box->GetDescription(), FALSE);
    }
    SetCommandSearchOptions(other.m_searchOptions);
    if (box != nullptr && GetSafeHwnd() != nullptr) RecalcLayout();
    return copied;
}

// The bar takes over the element and deletes it in the end. Returns its index in the list, or -1
// for null.
int CKTRibbonBar::AddCaptionElement(CKTBaseRibbonElement* element, BOOL fromLeft)
{
    if (element == nullptr) return -1;
    element->SetParentWnd(this);
    element->m_bOwnedByBar = TRUE;
    m_captionElements.push_back(element);
    if (fromLeft) m_leftCaptionElements.push_back(element);
    return static_cast<int>(m_captionElements.size()) - 1;
}

// Deletes the element without taking it out of a list itself, so the caller does that first, as
// RemoveAllCaptionElements does.
void CKTRibbonBar::RemoveElement(CKTBaseRibbonElement* element)
{
    if (element == nullptr) return;
    if (m_pHighlighted == element) m_pHighlighted = nullptr;
    if (m_pPressed == element) m_pPressed = nullptr;
    delete element;
}

void CKTRibbonBar::RemoveAllCaptionElements()
{
    std::vector<CKTBaseRibbonElement*> elements;
    // The list is emptied before the elements are deleted, so the bar does not reach a deleted one
    // through it.
    elements.swap(m_captionElements);
    m_leftCaptionElements.clear();
    for (CKTBaseRibbonElement* element : elements) RemoveElement(element);
}

// ---- lookups ----------------------------------------------------------------------------------------------------

CKTBaseRibbonElement* CKTRibbonBar::FindElementByID(UINT id, BOOL visibleOnly, BOOL skipQAT, BOOL notExcluded,
                                                    BOOL skipModeHidden)
{
    const auto inGroup = [&](CKTBaseRibbonElement& group) {
        return notExcluded ? group.FindByIDNotExcluded(id) : group.FindByID(id);
    };
    // The first match wins, so the order matters when a command appears more than once: toolbar,
    // main category, backstage category, caption elements, categories, search box, then tab row.
    if (!skipQAT) {
        if (CKTBaseRibbonElement* found = inGroup(m_QAToolbar)) return found;
    }
    if (m_pMainCategory != nullptr) {
        if (CKTBaseRibbonElement* found = m_pMainCategory->FindElementByID(id, FALSE, notExcluded, skipModeHidden))
            return found;
    }
    if (m_pBackstageCategory != nullptr) {
        if (CKTBaseRibbonElement* found =
                m_pBackstageCategory->FindElementByID(id, FALSE, notExcluded, skipModeHidden))
            return found;
    }
    for (CKTBaseRibbonElement* element : m_captionElements) {
        // An empty rectangle means that the caption element has no place on the bar. The main and
        // backstage categories above are searched whatever visibleOnly says.
        if (visibleOnly && element->GetRect().IsRectEmpty()) continue;
        if (CKTBaseRibbonElement* found = inGroup(*element)) return found;
    }
    for (CKTRibbonCategory* category : m_categories) {
        if (visibleOnly && !IsCategoryShown(category)) continue;
        if (CKTBaseRibbonElement* found = category->FindElementByID(id, FALSE, notExcluded, skipModeHidden))
            return found;
    }
    if (m_pSearchBox != nullptr && m_pSearchBox->GetID() == id) return m_pSearchBox;
    return inGroup(m_TabElements);
}

// Gathers all the elements with the id, where FindElementByID stops at the first one.
void CKTRibbonBar::GetElementsByID(UINT id, CKTRibbonElementArray& out)
{
    out.clear();
    if (m_pMainCategory != nullptr) m_pMainCategory->CollectByID(id, out);
    if (m_pBackstageCategory != nullptr) m_pBackstageCategory->CollectByID(id, out);
    for (CKTRibbonCategory* category : m_categories) category->CollectByID(id, out);
    m_QAToolbar.CollectByID(id, out);
    m_TabElements.CollectByID(id, out);
    if (m_pSearchBox != nullptr) m_pSearchBox->CollectByID(id, out);
    for (CKTBaseRibbonElement* element : m_captionElements) element->CollectByID(id, out);
}

void CKTRibbonBar::CollectCommandIDs(std::vector<UINT>& out, BOOL notInRibbonOnly, BOOL includeSystemCategories,
                                     BOOL includeCopiedCategories) const
{
    out.clear();
    if (m_pMainCategory != nullptr) m_pMainCategory->CollectCommandIDs(out);
    for (const CKTRibbonCategory* category : m_categories) {
        // System categories, such as the print preview one, and copied categories take part only
        // on request.
        if (category->m_bIsSystem && !includeSystemCategories) continue;
        if (category->m_bIsCustom && !includeCopiedCategories) continue;
        category->CollectCommandIDs(out);
    }
    // From here on come the commands of the toolbar and the tab row, which this flag leaves out.
    if (notInRibbonOnly) return;
    m_QAToolbar.CollectCommandIDs(out);
    m_TabElements.CollectCommandIDs(out);
}

// ---- the quick access toolbar -----------------------------------------------------------------------------------

void CKTRibbonBar::SetQuickAccessCommands(const std::vector<UINT>& ids, BOOL recalc)
{
    if (m_bInDialog) return;
    // Popups and key tips end before the toolbar buttons they may belong to are replaced.
    CancelModes();
    m_QAToolbar.InitCommands(this, ids, KTLoadToolkitString(ktribbon_strings::kCustomizeQAT));
    if (!recalc) return;
    m_bRecalcLayout = m_bFullRedraw = TRUE;
    if (GetSafeHwnd() != nullptr) RecalcLayout();
}

void CKTRibbonBar::SetQuickAccessDefaultState(const CKTRibbonQATDefaultState& state)
{
    m_QAToolbar.SetDefaultState(state);
    std::vector<UINT> ids;
    // The commands are read back from the toolbar once it knows its defaults, and then set the
    // usual way, without a layout.
    m_QAToolbar.GetCommandIDs(ids);
    SetQuickAccessCommands(ids, FALSE);
}

void CKTRibbonBar::RecomputeKeys(BOOL categories, BOOL panels)
{
    int keyed = 0, largest = 1, keyedPanels = 0, largestPanel = 1;
    for (const CKTRibbonCategory* category : m_categories) {
        // Categories marked as removed do not hold on to their keys or those of their panels.
        if (category->m_bMarkedRemoved) continue;
        if (category->m_nKey != -1) {
            ++keyed;
            largest = std::max(largest, category->m_nKey);
        }
        for (int i = 0; i < category->GetPanelCount(); ++i) {
            const CKTRibbonPanel* panel = category->GetPanel(i);
            // Customised panels and panels without a key do not count.
            if (panel->m_bCustomised || panel->m_nKey == -1) continue;
            ++keyedPanels;
            largestPanel = std::max(largestPanel, panel->m_nKey);
        }
    }
    // Two categories with the keys 3 and 7 give max(2, 7) + 1 = 8; with no keys at all the next
    // one is 2.
    if (categories) m_nNextCategoryKey = std::max(keyed, largest) + 1;
    if (panels) m_nNextPanelKey = std::max(keyedPanels, largestPanel) + 1;
}

void CKTRibbonBar::SetCaptionButtonsTarget(CWnd* target)
{
    // A missing target is passed on as a null window, which takes the former target from the
    // buttons.
    const HWND window = target != nullptr ? target->GetSafeHwnd() : nullptr;
    for (int i = 0; i < m_TabElements.GetCount(); ++i)
        if (auto* button = dynamic_cast<CKTRibbonCaptionButton*>(m_TabElements.GetButton(i))) button->SetTargetWnd(window);
}

// ---- print preview ----------------------------------------------------------------------------------------------

void CKTRibbonBar::EnablePrintPreviewCategory(BOOL enable)
{
    // Preview is left while the feature is still enabled, because SetPrintPreviewMode does nothing
    // once the flag is off.
    if (!enable) SetPrintPreviewMode(FALSE);
    m_bPrintPreviewEnabled = enable;
    if (enable || m_pPrintPreviewCategory == nullptr) return;
    RemoveCategory(GetCategoryIndex(m_pPrintPreviewCategory));
    m_pPrintPreviewCategory = nullptr;
}

void CKTRibbonBar::AddPreviewButton(CKTRibbonPanel* panel, UINT id, int smallIndex, int largeIndex)
{
    const CString label = id == kPreviewPages ? PagesLabel() : PreviewLabel(id);
    panel->Add(new CKTRibbonButton(id, label, smallIndex, largeIndex));
}

CKTRibbonCategory* CKTRibbonBar::CreatePrintPreviewCategory()
{
    if (!m_bPrintPreviewEnabled) return nullptr;
    // The category is made once and then kept hidden between previews.
    if (m_pPrintPreviewCategory != nullptr) return m_pPrintPreviewCategory;
    auto* category = new CKTRibbonCategory;
    {
        // The toolkit's own strips and strings.
        const HINSTANCE previous = AfxGetResourceHandle();
        // The resource handle is switched only while the toolkit's images and strings are loaded
        // for Init, and is then put back.
        AfxSetResourceHandle(KTGetResourceModule());
        category->Init(this, KTLoadToolkitString(ktribbon_strings::kPrintPreview), kPrintPreviewSmallImages,
                       kPrintPreviewLargeImages, CSize(16, 16), CSize(32, 32), 0, CSize(20, 20));
        AfxSetResourceHandle(previous);
    }
    category->m_bVisible = FALSE;
    // The mark keeps the category's commands out of CollectCommandIDs unless system categories are
    // asked for.
    category->m_bIsSystem = TRUE;
    CKTToolBarImages& icons = category->GetImages(CKTRibbonCategory::kSmallImages);

    CKTRibbonPanel* print = category->AddPanel(KTLoadToolkitString(ktribbon_strings::kPrintPanel), icons.ExtractIcon(4));
    AddPreviewButton(print, kPreviewPrint, 4, 0);

    CKTRibbonPanel* zoom = category->AddPanel(KTLoadToolkitString(ktribbon_strings::kZoomPanel), icons.ExtractIcon(6));
    AddPreviewButton(zoom, kPreviewZoomIn, 6, 1);
    AddPreviewButton(zoom, kPreviewZoomOut, 7, 2);
    AddPreviewButton(zoom, kPreviewPages, 1, 4);

    CKTRibbonPanel* preview = category->AddPanel(KTLoadToolkitString(ktribbon_strings::kPreviewPanel), icons.ExtractIcon(5));
    AddPreviewButton(preview, kPreviewNext, 2, -1);
    AddPreviewButton(preview, kPreviewPrevious, 3, -1);
    preview->AddSeparator();
    AddPreviewButton(preview, kPreviewClose, 5, 3);

    // Added directly rather than through AttachCategory, so it takes no key from the counter and
    // does not become active when the list was empty.
    m_categories.push_back(category);
    m_pPrintPreviewCategory = category;
    RebuildTabs();
    return category;
}

void CKTRibbonBar::SetPrintPreviewMode(BOOL on)
{
    on = on ? TRUE : FALSE;
    if (!m_bPrintPreviewEnabled || on == m_bPrintPreviewMode) return;
    CKTRibbonCategory* preview = CreatePrintPreviewCategory();
    if (preview == nullptr) return;
    m_bPrintPreviewMode = on;
    if (on)
        EnterPrintPreview(preview);
    else
        LeavePrintPreview(preview);
    RedrawAfterModeChange(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTRibbonBar::EnterPrintPreview(CKTRibbonCategory* preview)
{
    // The panels were added in the order print, zoom, preview, and their indexes rely on it; with
    // fewer than three no keys are set.
    if (preview->GetPanelCount() >= 3)
        SetPrintPreviewKeys(preview->GetPanel(0), preview->GetPanel(1), preview->GetPanel(2));
    m_hiddenForPreview.clear();
    for (int i = 0; i < GetCategoryCount(); ++i) {
        CKTRibbonCategory* category = m_categories[size_t(i)];
        // Categories that were hidden already are not noted, so they stay hidden when preview
        // ends.
        if (category == preview || !IsCategoryShown(category)) continue;
        category->m_bVisible = FALSE;
        m_hiddenForPreview.push_back(i);
    }
    preview->m_bVisible = TRUE;
    m_pCategoryBeforePreview = m_pActiveCategory;
    // Kept apart from the pointer, which RemoveCategory may clear. The flag tells a category
    // removed during preview from a ribbon that had none active.
    m_bActiveBeforePreview = m_pActiveCategory != nullptr;
    if (m_pActiveCategory != nullptr) {
        m_pActiveCategory->SetActive(FALSE);
        m_pActiveCategory->m_bActive = FALSE;
        m_pActiveCategory = nullptr;
    } else {
        m_bNoActiveCategory = FALSE;
        RedrawAfterModeChange(RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
    }
    m_bRecalcTabs = TRUE;
    RebuildTabs();
    // Forced, so that a minimised ribbon lays the category out instead of opening a popup.
    SetActiveCategory(preview, TRUE);
}

void CKTRibbonBar::LeavePrintPreview(CKTRibbonCategory* preview)
{
    if (m_pActiveCategory != nullptr) {
        m_pActiveCategory->SetActive(FALSE);
        m_pActiveCategory->m_bActive = FALSE;
        // A width of -1 makes the stored layout stale, so the category is laid out again when it
        // is next shown.
        m_pActiveCategory->m_nLastLayoutWidth = -1;
        m_pActiveCategory = nullptr;
    }
    // RemoveCategory keeps these indexes in step with the list while preview is on.
    for (int index : m_hiddenForPreview)
        if (CKTRibbonCategory* category = GetCategory(index)) category->m_bVisible = TRUE;
    m_hiddenForPreview.clear();
    preview->m_bVisible = FALSE;
    preview->m_nLastLayoutWidth = -1;
    m_bRecalcTabs = TRUE;
    RebuildTabs();
    CKTRibbonCategory* before = m_pCategoryBeforePreview;
    m_pCategoryBeforePreview = nullptr;
    // The ribbon had no active category before, and goes back to that state.
    if (!m_bActiveBeforePreview)
        m_bNoActiveCategory = TRUE;
    else if (before == nullptr || !SetActiveCategory(before, TRUE))
        ActivateFirstShown();  // the category active before was removed meanwhile
}

void CKTRibbonBar::RedrawAfterModeChange(UINT redrawFlags)
{
    // Marked even without a window, so the layout is still due when one exists.
    m_bRecalcLayout = TRUE;
    if (GetSafeHwnd() == nullptr) return;
    if (CFrameWnd* frame = GetParentFrame()) {
        // The frame does the layout, so the bar's neighbours are placed along with it.
        frame->RecalcLayout();
        frame->RedrawWindow(nullptr, nullptr, redrawFlags);
    }
}

void CKTRibbonBar::SetPrintPreviewKeys(CKTRibbonPanel* print, CKTRibbonPanel* zoom, CKTRibbonPanel* preview)
{
    // The three panel keys share the first letter z, and the second letter tells them apart.
    if (print != nullptr) print->SetKeys("zp");
    if (zoom != nullptr) zoom->SetKeys("zz");
    if (preview != nullptr) preview->SetKeys("zv");
    static const struct {
        UINT id;
        LPCSTR keys;
    } kCommandKeys[] = {{kPreviewNext, "x"},    {kPreviewPrevious, "v"}, {kPreviewClose, "c"}, {kPreviewZoomIn, "qi"},
                        {kPreviewZoomOut, "qo"}, {kPreviewPrint, "p"},    {kPreviewPages, "1"}};
    // Keys are set by command id, so another element of the bar with the same id gets them too.
    for (const auto& entry : kCommandKeys) SetElementKeys(entry.id, entry.keys);
}

// Sets the keys on each match in the categories, the tab row and the search box. The quick access
// toolbar and the caption elements are not searched. FALSE means that no element has the id.
BOOL CKTRibbonBar::SetElementKeys(UINT id, LPCSTR keys, LPCSTR menuKeys)
{
    CKTRibbonElementArray found;
    if (m_pMainCategory != nullptr) m_pMainCategory->CollectByID(id, found);
    if (m_pBackstageCategory != nullptr) m_pBackstageCategory->CollectByID(id, found);
    for (CKTRibbonCategory* category : m_categories) category->CollectByID(id, found);
    m_TabElements.CollectByID(id, found);
    if (m_pSearchBox != nullptr) m_pSearchBox->CollectByID(id, found);
    for (CKTBaseRibbonElement* element : found) element->SetKeys(keys, menuKeys);
    return found.empty() ? FALSE : TRUE;
}

// ---- commands of child controls --------------------------------------------------------------------------------

BOOL CKTRibbonBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A non-zero lParam is the window of the control that sent the command; without one it comes
    // from a key or a menu.
    if (lParam != 0) {
        // An element's own window (an edit's typing) takes its notifications first.
        if (ReflectLastMsg(reinterpret_cast<HWND>(lParam))) return TRUE;
        if (m_pActiveCategory == nullptr) return FALSE;
        return m_pActiveCategory->NotifyControlCommand(FALSE, HIWORD(wParam), wParam, lParam);
    }
    switch (LOWORD(wParam)) {
    case IDCANCEL:
        // Reported as handled, so the cancel goes no further.
        return TRUE;
    case IDOK:
        // The confirming key is passed on only while a window of this thread has the focus.
        if (m_pActiveCategory == nullptr || ::GetFocus() == nullptr) return FALSE;
        return m_pActiveCategory->NotifyControlCommand(TRUE, HIWORD(wParam), wParam, lParam);
    default:
        return FALSE;
    }
}

// ---- options ----------------------------------------------------------------------------------------------------

void CKTRibbonBar::RebuildFonts()
{
    using Getter = CFont& (CKTGlobalUtils::*)(HWND) const;
    static constexpr Getter kWindowFonts[] = {
        &CKTGlobalUtils::GetRegularFont,    &CKTGlobalUtils::GetLargeFont,
        &CKTGlobalUtils::GetSmallFont,      &CKTGlobalUtils::GetMediumFont,
        &CKTGlobalUtils::GetMediumLargeFont, &CKTGlobalUtils::GetUnderlineFont,
        &CKTGlobalUtils::GetDefaultGuiUnderlineFont, &CKTGlobalUtils::GetVerticalFont};
    const HWND window = GetSafeHwnd();
    const Getter* kind = nullptr;
    // The font in use may be one of the shared fonts that CreateFonts is about to make anew. Its
    // kind is found first by comparing handles, and the pointer is taken again afterwards. A font
    // that matches none of the kinds keeps its pointer.
    if (m_pFont != nullptr && m_pFont->GetSafeHandle() != nullptr) {
        for (const Getter& getter : kWindowFonts)
            if ((globalUtils.*getter)(window).GetSafeHandle() == m_pFont->GetSafeHandle()) {
                kind = &getter;
                break;
            }
    }
    globalData.CreateFonts();
    if (kind != nullptr) m_pFont = &(globalUtils.**kind)(window);
}

// Throws away the stored sizes and marks the layout as due. Nothing is laid out here unless the
// caller asks for the frame's redraw and the bar has a window.
void CKTRibbonBar::RecalcAll(BOOL redrawFrame, BOOL rebuildFonts)
{
    if (rebuildFonts) RebuildFonts();
    m_bRecalcCategoryHeight = m_bRecalcTabs = TRUE;
    m_nTextHeight = 0;
    const auto reset = [](CKTRibbonCategory* category) {
        // The main and backstage categories may be missing.
        if (category == nullptr) return;
        category->m_nLastLayoutWidth = -1;
        category->m_nMinWidth = -1;
        // The panels are measured anew too (a panel of the tools placeholder
        // then lists the tools there are now) when the requested layout runs.
        for (int index = 0; index < category->GetPanelCount(); ++index) category->GetPanel(index)->ResetElementSizes();
    };
    reset(m_pMainCategory);
    reset(m_pBackstageCategory);
    for (CKTRibbonCategory* category : m_categories) reset(category);
    for (CKTBaseRibbonElement* element : m_captionElements) element->InvalidateSize();
    // The active category may have been hidden since the last layout, for example by a mask.
    if (m_pActiveCategory != nullptr && !IsCategoryShown(m_pActiveCategory)) ActivateFirstShown();
    m_bRecalcLayout = TRUE;
    if (!redrawFrame || GetSafeHwnd() == nullptr) return;
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->RecalcLayout();
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE);
    }
}

void CKTRibbonBar::EnableToolTips(BOOL tips, BOOL descriptions)
{
    m_bToolTips = tips;
    m_bToolTipDescriptions = descriptions;
}

void CKTRibbonBar::EnableKeyTips(BOOL enable, int delay)
{
    m_bKeyTips = enable;
    m_nKeyTipDelay = delay;
}

void CKTRibbonBar::EnableToolTipsHelp(BOOL enable, LPCSTR hint, const std::vector<UINT>* commands)
{
    m_bToolTipsHelp = enable;
    // The hint and the command list are both replaced on each call, so leaving one out clears it.
    m_strToolTipsHelpHint = hint != nullptr ? hint : "";
    m_toolTipsHelpCommands = commands != nullptr ? *commands : std::vector<UINT>();
}

BOOL CKTRibbonBar::IsScenicLook() const
{
    // The backstage view, opening or open, always lays the bar out the scenic way.
    if (m_bBackstageShown || m_bStartBackstage) return TRUE;
    // A look set on the bar itself goes before the visual manager's choice.
    if (m_bScenicLookSet) return m_bScenicLook;
    return CKTVisualManager::Current()->IsRibbonScenicLook();
}

BOOL CKTRibbonBar::IsCaptionIconVisible() const
{
    if (!IsScenicLook()) return FALSE;
    return !m_bBackstageShown || !CKTVisualManager::Current()->IsRibbonCaptionIconHiddenInBackstage();
}

// The rectangle passed in is not used, as the place comes from m_rectCaptionIcon. An empty result
// means that no icon was drawn.
CRect CKTRibbonBar::DrawCaptionIcon(CDC* dc, CRect)
{
    CWnd* frame = GetParent();
    if (dc == nullptr || m_rectCaptionIcon.IsRectEmpty() || frame == nullptr) return CRect();
    BOOL created = FALSE;
    const HICON icon = globalUtils.GetWindowIcon(frame->GetSafeHwnd(), created, FALSE);
    if (icon == nullptr) return CRect();
    ::DrawIconEx(dc->GetSafeHdc(), m_rectCaptionIcon.left, m_rectCaptionIcon.top, icon, m_rectCaptionIcon.Width(),
                 m_rectCaptionIcon.Height(), 0, nullptr, DI_NORMAL);
    // The icon is destroyed only if it was made for this call; otherwise it belongs to someone
    // else.
    if (created) ::DestroyIcon(icon);
    return m_rectCaptionIcon;
}

BOOL CKTRibbonBar::IsStatusBarHost() const
{
    // The flag or the class is enough. A cast to the derived class fails while a status bar's base
    // part is still being constructed.
    return m_bStatusBarHost || dynamic_cast<const CKTRibbonStatusBar*>(static_cast<const CWnd*>(this)) != nullptr;
}

// ---- images of popup-menu items ---------------------------------------------------------------------------------

BOOL CKTRibbonBar::DrawCommandImageForMenu(CDC* dc, UINT itemId, UINT itemState, CRect imageRect)
{
    if (dc == nullptr) return FALSE;
    // The edit menu's items are looked up by the command they stand for: -10002 becomes 57635.
    // Other ids pass unchanged.
    for (const EditMenuImage& edit : kEditMenuImages)
        if (edit.item == itemId) itemId = edit.command;
    CKTBaseRibbonElement* element = FindElementByID(itemId, FALSE, TRUE, TRUE, FALSE);
    if (element == nullptr) return FALSE;
    const CSize size = element->GetImageSize(TRUE);
    if (KTIsEmptySize(size)) return FALSE;
    // An image larger than its place is refused and the menu keeps its own drawing; the simplified
    // mode lets it through.
    if (!m_bSimplifiedMode && (size.cx > imageRect.Width() || size.cy > imageRect.Height())) return FALSE;
    // An image 16 wide in a place 22 wide starts 3 pixels in.
    const CPoint at(imageRect.left + (imageRect.Width() - size.cx) / 2,
                    imageRect.top + (imageRect.Height() - size.cy) / 2);
    // The ribbon's own element does the drawing in the menu item's state. Its three flags are
    // saved and put back, so the element on the ribbon does not change.
    const BOOL forMenu = element->m_bDrawingImageForMenu;
    const BOOL disabled = element->m_bIsDisabled;
    const BOOL checked = element->m_bIsChecked;
    element->m_bDrawingImageForMenu = TRUE;
    element->m_bIsDisabled = (itemState & 0x40000u) != 0;
    element->m_bIsChecked = (itemState & 0x10000u) != 0;
    element->DrawImage(dc, TRUE, CRect(at, size));
    element->m_bDrawingImageForMenu = forMenu;
    element->m_bIsDisabled = disabled;
    element->m_bIsChecked = checked;
    return TRUE;
}

void CKTRibbonBar::DrawMenuImage(CDC* dc, CKTToolbarMenuButton* button, BOOL large, CRect rect)
{
    if (dc == nullptr || button == nullptr) return;
    CKTToolBarImages& first = m_menuImages[0];
    CKTToolBarImages& second = m_menuImages[1];
    // The bar's own menu images go first if there are any and the button has an index; otherwise
    // the ribbon element with the same command draws itself.
    if (first.GetCount() > 0 && button->GetImage() >= 0) {
        // The second list serves small images only when it is as long as the first, so that one
        // index fits both.
        CKTToolBarImages& list = large || first.GetCount() != second.GetCount() ? first : second;
        ImageDrawContext context;
        if (!list.BeginDraw(context, rect.Size())) return;
        list.DrawAt(dc->GetSafeHdc(), rect.left, rect.top, button->GetImage(), FALSE,
                    (button->m_nStyle & CKTToolbarButton::kDisabled) != 0);
        list.EndDraw(context);
        return;
    }
    if (!CKTBaseRibbonElement::IsCommand(button->m_nID)) return;
    // Unlike DrawCommandImageForMenu, this lookup includes the quick access toolbar.
    CKTBaseRibbonElement* element = FindElementByID(button->m_nID, FALSE, FALSE, TRUE, FALSE);
    if (element == nullptr) return;
    const BOOL forMenu = element->m_bDrawingImageForMenu;
    const BOOL disabled = element->m_bIsDisabled;
    element->m_bDrawingImageForMenu = TRUE;
    element->m_bIsDisabled = (button->m_nStyle & CKTToolbarButton::kDisabled) != 0;
    element->DrawImage(dc, !large, rect);
    element->m_bDrawingImageForMenu = forMenu;
    element->m_bIsDisabled = disabled;
}

CSize CKTRibbonBar::GetMenuImageSize(CKTToolbarMenuButton* button, BOOL large)
{
    if (button == nullptr) return CSize(0, 0);
    const CKTToolBarImages& first = m_menuImages[0];
    const CKTToolBarImages& second = m_menuImages[1];
    // Without an image of its own the button takes the size from the ribbon element with its
    // command, or 0 by 0 if there is none.
    if (button->GetImage() < 0 || first.GetCount() == 0) {
        if (!CKTBaseRibbonElement::IsCommand(button->m_nID)) return CSize(0, 0);
        CKTBaseRibbonElement* element = FindElementByID(button->m_nID, FALSE, FALSE, TRUE, FALSE);
        return element != nullptr ? element->GetImageSize(!large) : CSize(0, 0);
    }
    if (large) return first.GetImageSize();
    if (first.GetCount() == second.GetCount()) return second.GetImageSize();
    return CSize(0, 0);
}

BOOL CKTRibbonBar::GetElementTextForMenuItem(CKTToolbarMenuButton* item, CString& text)
{
    if (item == nullptr || !CKTBaseRibbonElement::IsCommand(item->m_nID)) return FALSE;
    CKTBaseRibbonElement* element = FindElementByID(item->m_nID, FALSE, TRUE, TRUE, FALSE);
    if (element == nullptr) return FALSE;
    CKTAccessibilityData data;
    element->FillAccessibilityData(nullptr, data);
    // The text is the element's accessible name, not its label.
    text = data.m_strAccName;
    return TRUE;
}

// ---- commands and notifications ---------------------------------------------------------------------------------

void CKTRibbonBar::OnClickElement(CKTBaseRibbonElement* element)
{
    if (element == nullptr) return;
    // The states are cleared and drawn before the command goes out, so the button does not look
    // pressed while the handler runs.
    element->m_bIsPressed = element->m_bIsHighlighted = FALSE;
    element->Redraw();
    // The id is read beforehand and the element is not touched after sending, because a handler
    // may remove it.
    const UINT id = element->GetID();
    if (!CKTBaseRibbonElement::IsCommand(id) || GetSafeHwnd() == nullptr) return;
    CWnd* owner = GetOwner();
    if (owner == nullptr) owner = GetParent();
    if (owner != nullptr) owner->SendMessage(WM_COMMAND, id, 0);
}

LRESULT CKTRibbonBar::NotifyOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (GetSafeHwnd() == nullptr) return 0;
    CWnd* target = nullptr;
    // In a dialog the notice goes to the owner, or else to the parent; on a frame it goes to the
    // parent frame. Without a window or a target the result is 0.
    if (m_bInDialog) {
        target = GetOwner();
        if (target == nullptr) target = GetParent();
    } else {
        target = GetParentFrame();
    }
    return target != nullptr && target->GetSafeHwnd() != nullptr ? target->SendMessage(message, wParam, lParam) : 0;
}

CWnd* CKTRibbonBar::GetPopupOwner() const
{
    return CWnd::GetSafeOwner(nullptr);
}

void CKTRibbonBar::OpenPinnedFile(LPCSTR path)
{
    // The posted message carries no path, so the path waits in the member. A second call before
    // the message is handled replaces it.
    m_strPinnedFile = path != nullptr ? path : "";
    if (GetSafeHwnd() != nullptr) PostMessage(VIVI_OPEN_PINNED_FILE());
}

UINT CKTRibbonBar::TranslateKeyTipChar(UINT& key)
{
    // The key is changed in place and also returned.
    key = CKTKeyboardManager::KeyToUpperChar(key);
    return key;
}

void CKTRibbonBar::SetApplicationButton(CKTBaseRibbonElement* button, BOOL owned)
{
    // Setting the same button again must not delete it; then only the ownership may change.
    if (m_bOwnsMainButton && m_pMainButton != button) delete m_pMainButton;
    m_pMainButton = button;
    m_bOwnsMainButton = owned;
    if (button != nullptr) button->SetParentWnd(this);
}

void CKTRibbonBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CKTRibbonCmdUI update;
    update.m_pOther = this;
    // The application button gets FALSE whatever the caller asked, so a missing handler does not
    // disable it.
    if (m_pMainButton != nullptr) m_pMainButton->OnUpdateCmdUI(&update, target, FALSE);
    if (m_pActiveCategory != nullptr) m_pActiveCategory->OnUpdateCmdUI(&update, target, disableIfNoHandler);
    // While the backstage view is shown, the toolbar, tab row and search box keep their last
    // states.
    if (!m_bBackstageShown) {
        m_QAToolbar.OnUpdateCmdUI(&update, target, disableIfNoHandler);
        m_TabElements.OnUpdateCmdUI(&update, target, disableIfNoHandler);
        if (m_pSearchBox != nullptr) m_pSearchBox->OnUpdateCmdUI(&update, target, disableIfNoHandler);
    }
    for (CKTBaseRibbonElement* element : m_captionElements)
        element->OnUpdateCmdUI(&update, target, disableIfNoHandler);
    CKTControlBar::OnUpdateCmdUI(target, disableIfNoHandler);
}

// ---- menu animation ---------------------------------------------------------------------------------------------

CKTDisableMenuAnimation::CKTDisableMenuAnimation() : m_saved(CKTPopupMenu::GetAnimationType())
{
    // A system setting is saved as the effect it stands for now, and that effect is what the
    // destructor puts back.
    if (m_saved == CKTPopupMenu::kSystemAnimation) m_saved = CKTPopupMenu::EffectiveAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
}

// Objects nested in scopes restore in reverse order, so the outermost one brings back the first
// setting.
CKTDisableMenuAnimation::~CKTDisableMenuAnimation() { CKTPopupMenu::SetAnimationType(m_saved); }

void CKTRibbonBar::StartTabSwitchAnimation(CKTRibbonCategory* from, CKTRibbonCategory* to)
{
    // An animation still running ends first, since its rectangles are about to be replaced.
    StopAnimation(FALSE);
    CRect tabs = m_Tabs.GetRect();
    RedrawWindow(tabs);
    m_rectTabSwitch = CKTVisualManager::Current()->GetRibbonTabSwitchRect(this, from->GetTab());
    // The look answers with an empty rectangle when it has nothing to animate.
    if (m_rectTabSwitch.IsRectEmpty()) return;
    const CRect& oldTab = from->GetTab()->GetRect();
    const CRect& newTab = to->GetTab()->GetRect();
    // The area spans both tabs and what lies between: tabs at 50 to 120 and 200 to 260 give 50 to
    // 260, and 40 to 270 once widened by 10 on each side.
    tabs.left = std::min(oldTab.left, newTab.left);
    tabs.right = std::max(oldTab.right, newTab.right);
    tabs.InflateRect(10, globalUtils.ScaleIntForWindow(2, GetSafeHwnd()));
    m_rectTabSwitchArea = tabs;
    StartAnimation(0.0, 1.0, 0.2, 1, nullptr);
}

void CKTRibbonBar::OnAnimationValueChanged(double, double)
{
    // Each step repaints only the area around the two tabs, not the whole bar.
    if (GetSafeHwnd() != nullptr) RedrawWindow(m_rectTabSwitchArea);
}

void CKTRibbonBar::OnAnimationFinished()
{
    // Emptied so that no later drawing takes the finished switch for one still running.
    m_rectTabSwitch.SetRectEmpty();
    m_rectTabSwitchArea.SetRectEmpty();
}

void CKTRibbonBar::SetTabElementsImages(const CKTToolBarImages* images, const CKTToolBarImages* largeImages)
{
    m_TabElements.SetImages(images, nullptr, nullptr);
    // Leaving out the large images keeps the ones set before, while the small ones are replaced on
    // each call.
    if (largeImages != nullptr) m_TabElements.SetLargeImages(largeImages, nullptr, nullptr);
}

CString CKTRibbonBar::GetCustomItemSuffix() const
{
    return CString(kCustomItemSuffix);
}
