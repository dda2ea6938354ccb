// The status bar of a ribbon frame: a ribbon bar docked at the bottom that
// hosts elements in two areas, the main area laid out from the left and the
// extended area from the right. It draws a size grip while the frame can be
// resized, offers a configuration menu in which the user shows or hides each
// element, and keeps the hidden elements in the registry.
#pragma once

#include <list>
#include <vector>

#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTBarLookQueries.h"

class CKTRibbonStatusBar : public CKTRibbonBar, public CKTBarLookQueries {
    DECLARE_DYNAMIC(CKTRibbonStatusBar)
public:
    // The style bit that asks for the size grip.
    static constexpr DWORD kSizeGripStyle = 0x100;
    // Room between the main and the extended area.
    static constexpr int kAreaGap = 10;

    CKTRibbonStatusBar();
    ~CKTRibbonStatusBar() override;

    // ---- the window ----
    BOOL CreateStatusBar(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = 59393)
    {
        return CreateStatusBarEx(parent, 0, style, id);
    }
    // Made on a toolkit frame (or MDI frame), which notes it as its ribbon
    // status bar. Any other parent: the window made goes again and the
    // answer is FALSE.
    BOOL CreateStatusBarEx(CWnd* parent, DWORD exStyle, DWORD style, UINT id);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Width 32767; the height of the tallest element + 1, at least the font's
    // text height and 24 scaled pixels.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void RecalcLayout() override;
    // The status bar is no frame ribbon: the frame remembers it as its status bar.
    BOOL IsFrameRibbon() const override { return FALSE; }

    // ---- elements (owned) ----
    void AddElement(CKTBaseRibbonElement* element, LPCSTR label, BOOL visible = TRUE);
    void AddExtendedElement(CKTBaseRibbonElement* element, LPCSTR label, BOOL visible = TRUE);
    // In the main area, never in the configuration menu.
    void AddDynamicElement(CKTBaseRibbonElement* element);
    void AddSeparator();
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_mainElements.size()); }
    int GetExtendedCount() const { return static_cast<int>(m_extendedElements.size()); }
    // Null for an index out of range.
    CKTBaseRibbonElement* GetElement(int index) const;
    CKTBaseRibbonElement* GetExtendedElement(int index) const;
    BOOL IsExtendedElement(const CKTBaseRibbonElement* element) const;
    BOOL IsDynamicElement(const CKTBaseRibbonElement* element) const;
    const CString& GetLabel(int index) const { return m_mainLabels[size_t(index)]; }
    // The client rectangle from 5 pixels left of the first placed extended
    // element; FALSE when none is placed.
    BOOL GetExtendedArea(CRect& rect) const;
    // The same area and bottom frame, as the looks ask for them.
    BOOL GetStatusBarExtendedArea(CRect& area) const override { return GetExtendedArea(area); }
    BOOL DrawsOwnBottomFrame() const override { return m_bBottomFrame; }

    // ---- what the layout found ----
    const CRect& GetGripRect() const { return m_rectGrip; }
    const CRect& GetBottomFrameRect() const { return m_rectBottomFrame; }
    int GetGripWidth() const { return m_nGripWidth; }
    BOOL IsBottomFrame() const { return m_bBottomFrame; }
    // Set by the frame whose look paints the frame itself; relays out.
    void SetBottomFrame(BOOL on);
    const CRect& GetInformationRect() const { return m_rectInformation; }
    // While not empty, the text takes the main area's place.
    void SetInformation(LPCSTR text);
    const CString& GetInformation() const { return m_strInformation; }
    int GetAlternateImagesMode() const { return m_nAlternateImagesMode; }

    // ---- painting and the mouse ----
    void DrawContent(CDC* dc) override;
    virtual void OnDrawInformation(CDC* dc, const CString& text, CRect rect);
    // The element under the point (main area first), or its part.
    CKTBaseRibbonElement* HitTest(CPoint point, BOOL checkCategoryElements = TRUE, BOOL passThrough = FALSE) override;
    void GetVisibleElements(CKTRibbonElementArray& out) override;
    // The elements of both areas with the id.
    void GetElementsByID(UINT id, CKTRibbonElementArray& out) override;
    CKTBaseRibbonElement* GetFocusedElement() override;
    CKTBaseRibbonElement* GetDroppedDownElement() const override;
    BOOL CanFocus() const override;
    CKTBaseAccessibleObject* GetAccChild(int index) override;
    CKTBaseAccessibleObject* AccHitTest(CPoint point) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    void OnRTLChanged(bool rightToLeft) override;

    // ---- commands, options, state ----
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // Every element gets the spacing as its padding; the bar is laid out again.
    void EnableExtraSpacing(BOOL on) override;
    // The hidden elements' ids under "StatusBarPanes", then the control bar's state.
    BOOL StoreState(LPCSTR profile, int index, UINT uid) override;
    // FALSE and nothing changed when no state was stored.
    BOOL RestoreState(LPCSTR profile, int index, UINT uid) override;
    // The configuration menu at a screen point: a panel menu of the items
    // (none while the left button is held). TRUE when it opened.
    BOOL ShowBarsContextMenu(CWnd* frame, CPoint point) override;
    // The configuration menu's items (title, one per element, separators); made on first use.
    const CKTRibbonElementArray& GetCustomizeItems();
    // The status bar's part of a ribbon description; FALSE leaves it unchanged.
    BOOL LoadFromResource(LPCSTR name) override;
    BOOL LoadFromResource(UINT id) override;
    BOOL LoadFromBuffer(LPCSTR text) override;

    CKTToolBarImages& GetAlternateImages() { return m_AlternateImages; }
    // Set while the backstage view hides the bar: its showing posts nothing.
    BOOL m_bBackstageHiding = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    void OnShowWindow(BOOL show, UINT status);
    LRESULT OnNcHitTest(CPoint point);
    // The cursor of the element under the pointer; FALSE when it has none of its own.
    DECLARE_MESSAGE_MAP()

private:
    // Places the extended area from the right edge; the left edge it reached.
    int LayOutExtended(CDC* dc, int x, const CRect& area);
    void LayOutMain(CDC* dc, int limit, const CRect& area);
    // The grip width of step 1 and 2 of the layout (0 without a grip).
    int CalcGripWidth(const CRect& client) const;
    // A bar at the bottom with a top border keeps no border bits.
    void DropTopBorderOfBottomBar();
    // The registry key of the bar's state; empty when the application gives none.
    CString StateKey(LPCSTR profile, int index, UINT uid) const;
    void DeleteCustomizeItems();
    void BuildCustomizeItems();
    // The ids of the hidden elements, main area first.
    void CollectHiddenIds(CDWordArray& ids) const;

    int m_nGripWidth = 0;
    CRect m_rectGrip;
    CRect m_rectBottomFrame;
    BOOL m_bBottomFrame = FALSE;
    CString m_strInformation;
    CRect m_rectInformation;
    std::vector<CKTBaseRibbonElement*> m_mainElements;
    std::vector<CKTBaseRibbonElement*> m_extendedElements;
    std::list<CKTBaseRibbonElement*> m_dynamicElements;
    std::vector<CString> m_mainLabels;
    std::vector<CString> m_extendedLabels;
    CKTRibbonElementArray m_customizeItems;
    int m_nAlternateImagesMode = 1;
    CKTToolBarImages m_AlternateImages;
};
