// The ribbon bar's command search: the search box it owns, the options it
// keeps for the box, the box's places in the tab row and the caption, and
// the passes over the bar's elements that the box runs.
#include <algorithm>
#include <limits>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/elements/KTRibbonCommandsComboBox.h"

namespace {

// Unscaled sizes: each one goes through ScaleIntForWindow where it is used, so a new use must
// scale it too.
constexpr int kDefaultSearchWidth = 200;
constexpr int kLeastTabRowSpace = 50;
constexpr int kTabRowTopGap = 3;
constexpr int kCaptionGap = 8;

}  // namespace

// Gives null both when no box exists and when the stored element is of another class, so callers
// test the result before using it.
CKTRibbonCommandsComboBox* CKTRibbonBar::GetSearchBox() const
{
    return dynamic_cast<CKTRibbonCommandsComboBox*>(m_pSearchBox);
}

// Acts only on a change of state: enabling while a box exists keeps that box and ignores the new
// prompt, width and keys. To change them, disable first, then enable again. The layout pass at the
// end runs whenever it is asked for, even if nothing changed.
void CKTRibbonBar::EnableCommandSearch(BOOL enable, LPCSTR prompt, int width, LPCSTR keys, LPCSTR toolTip,
                                       LPCSTR description, BOOL recalc, CRuntimeClass* runtimeClass)
{
    if (enable && m_pSearchBox == nullptr) {
        // Only a negative width means the default; zero or more is passed on as given, without
        // scaling here.
        if (width < 0) width = globalUtils.ScaleIntForWindow(kDefaultSearchWidth, GetSafeHwnd());
        CKTRibbonCommandsComboBox* box = nullptr;
        if (runtimeClass != nullptr) {
            CObject* made = runtimeClass->CreateObject();
            box = dynamic_cast<CKTRibbonCommandsComboBox*>(made);
            // An object of an unsuitable class is destroyed here, and the standard box below takes
            // its place.
            if (box == nullptr) delete made;
        }
        if (box != nullptr) {
            box->SetID(0);
            // With a null prompt, a box made from the runtime class keeps the search mode its own
            // construction gave it.
            if (prompt != nullptr) box->EnableSearchMode(TRUE, prompt);
            box->SetWidth(width);
        } else {
            box = new CKTRibbonCommandsComboBox(0, prompt, width);
        }
        box->SetParentWnd(this);
        box->m_bOwnedByBar = TRUE;
        box->m_bTabElement = TRUE;
        if (keys != nullptr && !IsCaptionBarMode()) box->SetKeys(keys);
        box->SetToolTipText(toolTip);
        box->SetDescription(description);
        // The member must be set before the options are applied, because SetCommandSearchOptions
        // finds the box through it.
        m_pSearchBox = box;
        SetCommandSearchOptions(m_searchOptions);
    } else if (!enable && m_pSearchBox != nullptr) {
        CKTBaseRibbonElement* box = m_pSearchBox;
        // Cleared before the removal, so code that runs during RemoveElement and asks for the
        // search box gets null.
        m_pSearchBox = nullptr;
        RemoveElement(box);
    }
    if (recalc) RecalcLayout();
}

// The options are kept even when there is no box yet; EnableCommandSearch passes the kept array
// back in once it has made one.
void CKTRibbonBar::SetCommandSearchOptions(const int* options)
{
    if (options == nullptr) return;
    // The array may be the member itself, and std::copy must not be given a destination inside its
    // source range.
    if (options != m_searchOptions) std::copy(options, options + kSearchOptionCount, m_searchOptions);
    // In a frame caption bar a display mode of 0 becomes 1. The change is made in the kept array,
    // so it also holds for a box made later.
    if (IsFrameCaptionBar() && m_searchOptions[6] == 0) m_searchOptions[6] = 1;
    CKTRibbonCommandsComboBox* box = GetSearchBox();
    if (box == nullptr) return;
    // Both comparisons must come before the setters, which would make old and new equal.
    const BOOL imageChanged = box->GetImageMode() != m_searchOptions[7];
    const BOOL placeChanged = box->GetDisplayMode() != m_searchOptions[6];
    box->SetImageMode(m_searchOptions[7]);
    box->SetDisplayMode(m_searchOptions[6]);
    if (GetSafeHwnd() == nullptr) return;
    if (placeChanged) RecalcLayout();
    else if (imageChanged) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Appends to the caller's array and returns TRUE once it holds at least the limit. Matches are
// gathered without a limit and cut afterwards, so the order of the sources decides which survive.
// With 3 elements in the array, a limit of 5 and 4 new matches, two are added and the third ends
// the loop.
BOOL CKTRibbonBar::FindElementsForSearch(const std::vector<CString>& words, CKTRibbonElementArray& out, int limit,
                                         BOOL skipFound, BOOL allWords)
{
    // Each source lists its matches; an element already in the array is not added again.
    CKTRibbonElementArray matches = skipFound ? out : CKTRibbonElementArray();
    // With skipFound the list starts as a copy of the caller's array, and the merge skips that
    // part; otherwise this is 0 and the merge looks at every match.
    const size_t known = matches.size();
    const int unlimited = std::numeric_limits<int>::max();
    if (m_pMainCategory != nullptr) m_pMainCategory->CollectByKeywords(words, matches, unlimited, skipFound, allWords);
    if (m_pBackstageCategory != nullptr)
        m_pBackstageCategory->CollectByKeywords(words, matches, unlimited, skipFound, allWords);
    m_QAToolbar.CollectByKeywords(words, matches, unlimited, skipFound, allWords);
    // Categories that are not shown take part only when option 4 is set.
    for (CKTRibbonCategory* category : m_categories)
        if (m_searchOptions[4] != 0 || IsCategoryShown(category))
            category->CollectByKeywords(words, matches, unlimited, skipFound, allWords);
    m_TabElements.CollectByKeywords(words, matches, unlimited, skipFound, allWords);
    for (size_t i = known; i < matches.size(); ++i) {
        if (static_cast<int>(out.size()) >= limit) return TRUE;
        if (std::find(out.begin(), out.end(), matches[i]) == out.end()) out.push_back(matches[i]);
    }
    // Covers the case where the last match filled the array exactly, or there was no new match to
    // test the limit against.
    return static_cast<int>(out.size()) >= limit;
}

// Unlike the keyword search, this empties the array first, has no limit and takes categories
// whether shown or not.
void CKTRibbonBar::SearchElementsByText(const CString& text, CKTRibbonElementArray& out)
{
    out.clear();
    if (m_pMainCategory != nullptr) m_pMainCategory->CollectByText(text, out);
    if (m_pBackstageCategory != nullptr) m_pBackstageCategory->CollectByText(text, out);
    for (CKTRibbonCategory* category : m_categories) category->CollectByText(text, out);
    m_TabElements.CollectByText(text, out);
}

void CKTRibbonBar::PlaceSearchBoxInTabRow(CDC* dc, int x, int top, int bottom, int groupLeft)
{
    CKTRibbonCommandsComboBox* box = GetSearchBox();
    if (box == nullptr || GetSearchPlacement() != 0) return;
    const HWND window = GetSafeHwnd();
    const int space = groupLeft - x;
    // The empty rectangle stays if the space is too small, so a box from an earlier layout does
    // not linger.
    box->SetRect(CRect());
    if (space > globalUtils.ScaleIntForWindow(kLeastTabRowSpace, window)) {
        box->SetAvailableWidth(space);
        const CSize size = box->GetRegularSize(dc);
        const int gap = globalUtils.ScaleIntForWindow(kTabRowTopGap, window);
        // Fills the row below the gap unless the box needs more: for a row from 0 to 30 and a gap
        // of 3, a box 22 high becomes 27, while one 32 high keeps 32 and reaches past the bottom.
        const int height = std::max<int>(size.cy, bottom - top - gap);
        box->SetRect(CRect(x, top + gap, x + size.cx, top + gap + height));
    }
    box->UpdateAfterLayout(dc);
}

// Returns the right edge left over for the rest of the caption: the box's left side if it was
// placed, otherwise the value passed in.
int CKTRibbonBar::PlaceSearchBoxInCaption(CDC* dc, int limit, int right, int top, int height)
{
    CKTRibbonCommandsComboBox* box = GetSearchBox();
    if (box == nullptr || GetSearchPlacement() == 0) return right;
    const CSize size = box->GetRegularSize(dc);
    // With a height of 30 and a scaled gap of 8, a box 20 high becomes 22 and sits 4 below the
    // top. A box taller than the caption gets offset 0 rather than a negative one.
    const int boxHeight = std::max<int>(size.cy, height - globalUtils.ScaleIntForWindow(kCaptionGap, GetSafeHwnd()));
    const int offset = std::max(0, (height - boxHeight) / 2);
    box->SetRect(CRect());
    int result = right;
    // An exact fit counts: with right at 500 and a box 200 wide, a limit of 300 still places it.
    if (right - size.cx >= limit && !IsAutoHideCaption() && !m_bBackstageShown) {
        box->SetRect(CRect(right - size.cx, top + offset, right, top + offset + boxHeight));
        result = right - size.cx;
    }
    box->UpdateAfterLayout(dc);
    return result;
}
