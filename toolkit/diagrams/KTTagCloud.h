// A tag cloud: weighted words laid out left to right in rows that wrap at
// the right edge, each drawn with the text format of its weight step, and a
// vertical scroll bar when the rows do not fit. The value range is cut into
// m_nMaxWeight steps (at least one is always used); the display order is
// insertion, by label (case-insensitive) or by value, either way.
//
// A click on a tag (press and release on it, Enter or Space, or the
// accessible default action) posts VIVI_ON_CLICK_TAG_CLOUD to the owner of
// the host window (else its parent) with the cloud's id and the tag, which
// stays valid until it is removed. Tags are numbered 1.. in display order
// for the assistive clients; 0 is the cloud.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/diagrams/KTTagCloudElement.h"
#include "toolkit/visual/KTBaseVisualObject.h"
#include "toolkit/visual/KTVisualScrollBar.h"

class CKTTagCloud : public CKTBaseVisualObject {
    DECLARE_DYNCREATE(CKTTagCloud)
    // The description's collector reads the words in the order they were added.
    friend class CKTVisualCollector;

public:
    enum SortOrder { kSortNone = 0, kSortByLabel = 1, kSortByValue = 2 };
    static constexpr int kDefaultMaxWeight = 5;
    static constexpr double kDefaultMargin = 5.0;

    CKTTagCloud();
    ~CKTTagCloud() override;

    // ---- the tags ----
    // Takes ownership; null is refused.
    void Add(CKTTagCloudElement* tag);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_lstTags.GetCount()); }
    // 1-based display positions; null / 0 outside.
    CKTTagCloudElement* GetTagByIndex(int index) const;
    int GetTagIndex(const CKTTagCloudElement* tag) const;

    // ---- settings ----
    void SetSortOrder(int order);
    int GetSortOrder() const { return m_nSortOrder; }
    void SetSortDescending(BOOL descending);
    BOOL IsSortDescending() const { return m_bSortDescending; }
    void SetMaxWeight(int count);
    int GetMaxWeight() const { return m_nMaxWeight; }
    void SetFontSizeStep(double step);
    double GetFontSizeStep() const { return m_dblFontSizeStep; }
    void SetTextFormat(const CKTTextFormat& format);
    const CKTTextFormat& GetTextFormat() const { return m_textFormat; }
    // The format of a weight step (clamped to the formats there are).
    const CKTTextFormat& GetWeightFormat(int weight) const;
    int GetWeightFormatCount() const { return static_cast<int>(m_arTextFormats.GetSize()); }
    void SetTextColor(const CKTColor& color);
    const CKTColor& GetTextColor() const { return m_clrText; }
    void SetHighlightedTextColor(const CKTColor& color) { m_clrTextHighlighted = color; }
    const CKTColor& GetHighlightedTextColor() const { return m_clrTextHighlighted; }
    void SetHorzMargin(double margin);
    void SetVertMargin(double margin);
    double GetHorzMargin() const { return m_dblHorzMargin; }
    double GetVertMargin() const { return m_dblVertMargin; }
    void SetVisualManagerStyle(BOOL set = TRUE, BOOL redraw = FALSE);
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    void SetUnderlineHighlighted(BOOL underline) { m_bUnderlineHighlighted = underline; }
    BOOL IsUnderlineHighlighted() const { return m_bUnderlineHighlighted; }

    // ---- state ----
    CKTTagCloudElement* GetHotTag() const { return m_pHotTag; }
    CKTTagCloudElement* GetPressedTag() const { return m_pPressedTag; }
    CKTTagCloudElement* GetFocusedTag() const { return m_pFocusedTag; }
    double GetMinValue() const { return m_dblMinValue; }
    double GetMaxValue() const { return m_dblMaxValue; }
    double GetContentBottom() const { return m_dblContentBottom; }
    CKTVisualScrollBar& GetScrollBar() { return m_ScrollBar; }
    // The host control has the keyboard focus.
    BOOL HostHasFocus() const;

    // ---- layout and hit tests ----
    void RecalcLayout(CKTGraphicsManager* gm);
    CKTTagCloudElement* HitTestTag(const CKTPoint& point) const;
    BOOL IsTagVisible(const CKTTagCloudElement* tag) const;
    void RedrawTag(const CKTTagCloudElement* tag);
    void EnsureVisible(CKTTagCloudElement* tag);
    // Posts the click report.
    virtual void OnClickTag(CKTTagCloudElement* tag);

    // ---- the base object's operations ----
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void SetRect(const CKTRect& rect, BOOL redraw = FALSE) override;
    void OnDpiChanged(UINT dpi) override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    BOOL IsInteractive() const override { return TRUE; }
    BOOL OnMouseDown(int button, const CKTPoint& point) override;
    void OnMouseUp(int button, const CKTPoint& point) override;
    void OnMouseMove(const CKTPoint& point) override;
    void OnMouseLeave() override;
    void OnCancelMode() override;
    BOOL OnMouseWheel(const CKTPoint& point, short delta) override;
    BOOL SetCursorForHit(const CKTPoint& point) override;
    BOOL GetToolTip(const CKTPoint& point, CString& text, CString& description) override;
    BOOL GetGestureConfig(CKTGestureConfig& config) override;
    BOOL OnGestureEventPan(const CKTPoint& from, const CKTPoint& to, CKTSize& overPan) override;
    BOOL OnKeyboardDown(UINT key, UINT repeat, UINT flags) override;
    void OnClickAndHoldEvent(UINT id, const CKTPoint& point) override;
    void OnScroll(CKTVisualScrollBar* bar, double delta) override;
    // Follows the look when the cloud takes the look's colours.
    void OnChangeVisualManager() override;

    // ---- accessibility ----
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;

private:
    using TagList = CList<CKTTagCloudElement*, CKTTagCloudElement*>;

    // "Greater" for the display order in force.
    BOOL IsGreater(const CKTTagCloudElement* existing, const CKTTagCloudElement* tag) const;
    void InsertSorted(CKTTagCloudElement* tag);
    void UpdateWeights();
    // The step of one value with the range's step width and step count.
    int WeightOf(double value, double step, int steps) const;
    void UpdateTextFormats();
    void UpdateScrollBar();
    // The number of weight steps and formats in use: at least one.
    int StepCount() const;
    BOOL IsPopupMenuOpen() const;
    // The tag of an accessible child id, null for none.
    CKTTagCloudElement* TagOfChild(const VARIANT& child) const;
    void SetFocusedTag(CKTTagCloudElement* tag);

    BOOL m_bVisualManagerStyle = FALSE;
    int m_nSortOrder = kSortNone;
    BOOL m_bSortDescending = FALSE;
    int m_nMaxWeight = kDefaultMaxWeight;
    BOOL m_bRecalcWeights = TRUE;
    BOOL m_bResort = FALSE;
    double m_dblMinValue;
    double m_dblMaxValue;
    TagList m_lstTags;        // owned, insertion order
    TagList m_lstSortedTags;  // display order, not owned
    CArray<CKTTextFormat, const CKTTextFormat&> m_arTextFormats;
    CKTTextFormat m_textFormat;
    double m_dblFontSizeStep = 0.0;
    CKTTagCloudElement* m_pHotTag = nullptr;
    CKTTagCloudElement* m_pPressedTag = nullptr;
    CKTTagCloudElement* m_pFocusedTag = nullptr;
    double m_dblHorzMargin = kDefaultMargin;
    double m_dblVertMargin = kDefaultMargin;
    double m_dblHorzMarginUnscaled = kDefaultMargin;
    double m_dblVertMarginUnscaled = kDefaultMargin;
    CKTColor m_clrText;
    CKTColor m_clrTextHighlighted;
    BOOL m_bUnderlineHighlighted = FALSE;
    CKTVisualScrollBar m_ScrollBar;
    double m_dblContentBottom = 0.0;
};
