// A tile board: a caption bar (caption text, caption buttons, a back button
// while a view is open) over tiles in numbered groups, each group with an
// optional caption and a box. Tiles flow in columns (horizontal board,
// scrolling sideways) or rows (vertical board). Clicking an item opens its
// view window over the tiles or reports the click to the owner of the host
// window with the registered messages of KTDiagramMessages.h. Tiles can be
// dragged to another place and group; the keyboard walks the items.
//
// The metrics (margins, corner radius, square) are held in use and at
// scale 1; the in-use values are always the scale-1 value x the scale ratio
// x the DPI factor gathered since construction.
// Thread contract: user-interface thread only.
#pragma once

#include <map>
#include <utility>

#include "platform/mfc/List.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/diagrams/KTWinUITile.h"
#include "toolkit/diagrams/KTWinUITilesCaptionButton.h"
#include "toolkit/diagrams/KTWinUITilesGroupCaption.h"
#include "toolkit/diagrams/KTWinUITilesNavigationButton.h"
#include "toolkit/visual/KTBaseVisualObject.h"
#include "toolkit/visual/KTVisualScrollBar.h"

class CKTWinUITiles : public CKTBaseVisualObject {
    DECLARE_DYNCREATE(CKTWinUITiles)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    // A tile's group or importance changed: its place in the display order
    // is no longer known from the keys.
    void InvalidateOrderIndex() { m_bOrderIndexValid = FALSE; m_orderIndex.clear(); }
    static constexpr UINT kBadgeStripId = 17278;
    static constexpr UINT kNavigationStripId = 17286;
    static constexpr UINT kBackToolTipId = 17020;
    static constexpr double kNoRightButtons = -2147483648.0;
    static constexpr UINT kViewControlId = 1;
    static constexpr int kGdiBackEnd = 1;     // the graphics manager type of the GDI back end
    static constexpr int kClipIntersect = 5;  // clip combine mode
    static constexpr double kHotDarken = 0.1;

    CKTWinUITiles();
    ~CKTWinUITiles() override;

    // ---- the model ----
    // Takes ownership.
    void AddTile(CKTWinUITile* tile, int group = 0);
    void AddCaptionButton(CKTWinUITilesCaptionButton* button);
    // A null name removes the group's caption (null result).
    CKTWinUITilesGroupCaption* SetGroupCaption(int group, LPCSTR name, const CKTColor& text = CKTColor(),
                                               BOOL clickable = FALSE, const CKTBrush& fill = CKTBrush(),
                                               const CKTBrush& outline = CKTBrush());
    CKTWinUITilesGroupCaption* FindGroupCaption(int group) const;
    void SetNavigationBackButton(BOOL show, CRuntimeClass* buttonClass = nullptr);
    BOOL HasNavigationBackButton() const { return m_bHasNavigationBack; }
    void RemoveAll();
    void SetHorizontalLayout(BOOL horizontal);
    BOOL IsHorizontalLayout() const { return m_bIsHorizontalLayout; }
    void SetRoundedShapes(BOOL rounded, double radius);
    BOOL IsRoundedShapes() const { return m_bRoundedShapes; }
    void SetHorzMargin(double margin);
    void SetVertMargin(double margin);
    double GetHorzMargin() const { return m_dblHorzMargin; }
    double GetVertMargin() const { return m_dblVertMargin; }
    double GetCornerRadius() const { return m_dblCornerRadius; }
    // FALSE (nothing changed) for a side that is not positive.
    BOOL SetSquareSize(const CKTSize& size);
    const CKTSize& GetSquareSize() const { return m_sizeSquare; }
    void SetCaption(const CString& caption, double extraHeight = 0.0);
    const CString& GetCaption() const { return m_strCaption; }
    void SetCaptionForegroundColor(const CKTColor& color, BOOL redraw = FALSE);
    void SetFillBrush(const CKTBrush& brush, BOOL redraw = FALSE);
    void SetCustomBadgeGlyphs(const CKTImage& image) { m_CustomBadgeGlyphs = image; }
    void SetTilesDragAndDrop(BOOL on) { m_bTilesDragAndDrop = on; }
    void SetScaleImages(BOOL on) { m_bScaleImages = on; }
    BOOL IsScaleImages() const { return m_bScaleImages; }
    void SetVisualManagerStyle(BOOL on);

    // ---- the saved layout ----
    // The board's description under the current user, in the key
    // "<path>DAVIWinUITiles-<id>" or, with a sub-index, "...-<id>-<sub-index
    // in hex>", where the path is the profile path given or the application's
    // "DAVIWinUITiles" section. An id of -1 is the board's ID, a sub-index of
    // -1 none. Empty when there is no path.
    CString GetLayoutRegistryKey(LPCSTR profilePath, int id, int subIndex) const;
    // Stores the board in display order as one line of tagged text in
    // "CustomizationData"; TRUE when the value was written.
    virtual BOOL StoreLayoutToRegistry(LPCSTR profilePath = nullptr, int id = -1, int subIndex = -1);
    // Rebuilds the board from a stored layout; a missing key, an empty value
    // or text that does not parse leaves the board as it was (FALSE).
    virtual BOOL RestoreLayoutFromRegistry(LPCSTR profilePath = nullptr, int id = -1, int subIndex = -1);

    int GetTileCount() const { return static_cast<int>(m_lstTiles.GetCount()); }
    // Display order, 0-based; null outside.
    CKTWinUITile* GetOrderedTile(int index) const;
    int GetCaptionButtonCount() const { return static_cast<int>(m_lstCaptionButtons.GetCount()); }
    CKTWinUITilesCaptionButton* GetCaptionButton(int index) const;
    int GetGroupCaptionCount() const { return static_cast<int>(m_lstGroupCaptions.GetCount()); }

    // ---- state ----
    CKTWinUIBaseObject* GetHighlighted() const { return m_pHighlighted; }
    CKTWinUIBaseObject* GetPressed() const { return m_pPressed; }
    CKTWinUIBaseObject* GetSelected() const { return m_pSelected; }
    CKTWinUIBaseObject* GetViewObject() const { return m_pViewObject; }
    CWnd* GetViewWnd() const { return m_pWndView; }
    const CKTRect& GetTilesRect() const { return m_rectTiles; }
    const CKTRect& GetCaptionRect() const { return m_rectCaption; }
    double GetTotalSize() const { return m_dblTotalSize; }
    double GetCaptionButtonsLeft() const { return m_dblCaptionButtonsLeft; }
    double GetCaptionButtonsRight() const { return m_dblCaptionButtonsRight; }
    CKTVisualScrollBar& GetScrollBar() { return m_ScrollBar; }
    BOOL IsDragging() const;
    const CKTPoint& GetDragTilePoint() const { return m_ptDragTile; }

    // ---- colours and formats the items draw with ----
    const CKTBrush& GetTileDefaultBrush() const { return m_brTileDefault; }
    const CKTBrush& GetTileHotDefaultBrush() const { return m_brTileHotDefault; }
    const CKTBrush& GetFocusBrush() const { return m_brFocus; }
    const CKTBrush& GetCaptionTextBrush() const { return m_brCaptionText; }
    const CKTStrokeStyle& GetFocusStroke() const { return m_strokeFocus; }
    const CKTColor& GetTileTextColor() const { return m_clrTileText; }
    const CKTColor& GetTileBorderColor() const { return m_clrTileBorder; }
    const CKTColor& GetTileBorderHotColor() const { return m_clrTileBorderHot; }
    const CKTColor& GetTileBorderFocusedColor() const { return m_clrTileBorderFocused; }
    const CKTTextFormat& GetCaptionFormat() const { return m_tfCaption; }
    const CKTTextFormat& GetGroupCaptionFormat() const { return m_tfGroupCaption; }
    const CKTTextFormat& GetCaptionButtonFormat() const { return m_tfCaptionButton; }
    const CKTTextFormat& GetHeaderFormat() const { return m_tfHeader; }
    const CKTTextFormat& GetNameFormat() const { return m_tfName; }
    const CKTTextFormat& GetBadgeFormat() const { return m_tfBadge; }
    const CKTTextFormat& GetTextFormat() const { return m_tfText; }
    const CKTImage& GetBadgeGlyphs() const { return m_BadgeGlyphs; }
    const CKTImage& GetCustomBadgeGlyphs() const { return m_CustomBadgeGlyphs; }
    const CKTImage& GetNavigationImage() const { return m_NavigationImage; }
    // The host window's DPI scale (1 without a host).
    double GetDpiScale() const;
    // The manager's image size, enlarged by the DPI scale when images scale.
    CKTSize GetImageSizeScaled(CKTGraphicsManager* gm, const CKTImage& image, BOOL& scaled) const;

    // ---- layout and scrolling ----
    void RecalcLayout(CKTGraphicsManager* gm);
    virtual double GetCaptionHeight(CKTGraphicsManager* gm);
    virtual CKTSize GetGroupCaptionSize(CKTGraphicsManager* gm, int group);
    void UpdateScrollBar(CKTGraphicsManager* gm);
    BOOL IsObjectFullyVisible(const CKTWinUIBaseObject* item) const;
    void EnsureVisible(CKTWinUIBaseObject* item);

    // ---- drawing hooks ----
    virtual void OnFillGroupBackground(CKTGraphicsManager* gm, const CKTRect& rect, CKTWinUITilesGroupCaption* caption);
    virtual void OnDrawCaption(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void OnDrawGroupCaption(CKTGraphicsManager* gm, CKTWinUITilesGroupCaption* caption, BOOL highlighted,
                                    BOOL pressed);
    virtual void OnDrawCaptionButton(CKTGraphicsManager* gm, CKTWinUITilesCaptionButton* button, BOOL highlighted,
                                     BOOL pressed);
    virtual void OnDrawViewFrame(CKTGraphicsManager* gm, const CKTRect& rect);
    // Draws a dashed focus rectangle.
    void DrawFocusRect(CKTGraphicsManager* gm, const CKTRect& rect);

    // ---- interaction ----
    CKTWinUIBaseObject* HitTestObject(const CKTPoint& point) const;
    CKTWinUITile* HitTestTile(const CKTPoint& point) const;
    CKTWinUITile* GetFirstVisibleTile() const;
    CKTWinUITile* GetLastVisibleTile() const;
    void SelectObject(CKTWinUIBaseObject* item);
    void RedrawObject(const CKTWinUIBaseObject* item);
    void EndDrag(BOOL drop);
    virtual BOOL OnClickObject(CKTWinUIBaseObject* item);
    virtual void OnClickTile(CKTWinUITile* tile);
    virtual void OnClickGroupCaption(CKTWinUITilesGroupCaption* caption);
    virtual void OnClickCaptionButton(CKTWinUITilesCaptionButton* button);
    virtual CKTWinUITilesGroupCaption* CreateGroupCaption(int group) { return new CKTWinUITilesGroupCaption(group); }
    virtual void OpenView(CKTWinUIBaseObject* item);
    virtual void CloseView();
    virtual BOOL OnCreateCustomView(CWnd*, CKTWinUIBaseObject*) { return FALSE; }
    virtual void NotifyAccFocus(CKTWinUIBaseObject* item);
    // The window the board reports to; null without a host or owner.
    HWND GetReportWindow() const;

    // ---- accessibility ids ----
    CKTWinUIBaseObject* GetAccChildObject(long id) const;
    long GetAccChildID(const CKTWinUIBaseObject* item) const;

    // ---- the base object's operations ----
    void SetRect(const CKTRect& rect, BOOL redraw = FALSE) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    void OnDpiChanged(UINT dpi) override;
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
    void OnChangeVisualManager() override;

    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accSelect(long flags, VARIANT child) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;

private:
    using TileList = CList<CKTWinUITile*, CKTWinUITile*>;
    using CaptionList = CList<CKTWinUITilesGroupCaption*, CKTWinUITilesGroupCaption*>;
    using ButtonList = CList<CKTWinUITilesCaptionButton*, CKTWinUITilesCaptionButton*>;
    using ObjectList = CList<CKTWinUIBaseObject*, CKTWinUIBaseObject*>;

    void InsertTileSorted(CKTWinUITile* tile);
    // Indexes the display order when it is sorted by group and importance;
    // otherwise leaves the index invalid.
    void RebuildOrderIndex();
    // Drops every interaction pointer to an item that is about to be deleted.
    void ForgetItem(const CKTWinUIBaseObject* item);
    void LayoutCaptionBar(CKTGraphicsManager* gm, double captionHeight);
    void LayoutTiles(CKTGraphicsManager* gm);
    void RebuildAccObjects();
    void ApplyMetrics();
    void ScrollLine(BOOL forward);
    void DrawTiles(CKTGraphicsManager* gm, const CKTRect& clip);
    void DrawCaptionBar(CKTGraphicsManager* gm, const CKTRect& clip);
    void DrawDraggedTile(CKTGraphicsManager* gm);
    void RedrawHostRect(const CKTRect& rect);
    BOOL IsPopupMenuOpen() const;
    BOOL MoveSelectionByTab();
    BOOL MoveSelectionByArrow(UINT key);
    void DropDraggedTile();
    void DestroyViewWindow();
    void PostReport(UINT message, LPARAM lParam);

    BOOL m_bIsHorizontalLayout = TRUE;
    BOOL m_bRoundedShapes = FALSE;
    BOOL m_bScaleImages = FALSE;
    BOOL m_bVisualManagerStyle = FALSE;
    TileList m_lstTiles;         // owned, insertion order
    TileList m_lstTilesOrdered;  // display order, not owned
    // The display order by (group, importance), so that adding a tile finds
    // its place in log n; valid only while that order is sorted, dropped
    // when a drag or a tile's new group or importance may have unsorted it.
    std::multimap<std::pair<int, int>, POSITION> m_orderIndex;
    BOOL m_bOrderIndexValid = TRUE;
    CKTWinUIBaseObject* m_pHighlighted = nullptr;
    CKTWinUIBaseObject* m_pPressed = nullptr;
    CKTWinUIBaseObject* m_pSelected = nullptr;
    CKTWinUIBaseObject* m_pViewObject = nullptr;
    BOOL m_bViewFromSelected = FALSE;
    CKTPoint m_ptDragTile{-1.0, -1.0};
    CKTPoint m_ptDragOffset;
    BOOL m_bTilesDragAndDrop = FALSE;
    BOOL m_bDragMoved = FALSE;
    CaptionList m_lstGroupCaptions;   // owned
    ButtonList m_lstCaptionButtons;   // owned; the back button is the head
    ObjectList m_lstAccObjects;       // accessible-id order, not owned
    BOOL m_bHasNavigationBack = FALSE;
    // In use, and at scale 1; m_dblDpiFactor gathers every DPI change.
    double m_dblHorzMargin = 10.0, m_dblHorzMarginUnscaled = 10.0;
    double m_dblVertMargin = 10.0, m_dblVertMarginUnscaled = 10.0;
    double m_dblCornerRadius = 20.0, m_dblCornerRadiusUnscaled = 20.0;
    CKTSize m_sizeSquare, m_sizeSquareUnscaled;
    double m_dblDpiFactor = 1.0;
    CKTRect m_rectTiles;
    CKTRect m_rectCaption;
    double m_dblCaptionExtraHeight = 0.0;
    double m_dblCaptionButtonsRight = kNoRightButtons;
    double m_dblCaptionButtonsLeft = 0.0;
    CString m_strCaption;
    CKTBrush m_brBorder;
    CKTBrush m_brFocus;
    CKTStrokeStyle m_strokeFocus;
    CKTBrush m_brCaptionText;
    CKTBrush m_brTileDefault;
    CKTBrush m_brTileHotDefault;
    CKTColor m_clrTileBorder;
    CKTColor m_clrTileBorderHot;
    CKTColor m_clrTileBorderFocused;
    CKTColor m_clrTileText;
    CKTTextFormat m_tfCaption, m_tfGroupCaption, m_tfCaptionButton, m_tfHeader, m_tfName, m_tfBadge, m_tfText;
    double m_dblTotalSize = 0.0;
    CKTVisualScrollBar m_ScrollBar;
    CKTImage m_BadgeGlyphs;
    CKTImage m_CustomBadgeGlyphs;
    CKTImage m_NavigationImage;
    CWnd* m_pWndView = nullptr;  // owned
    CString m_strCaptionSaved;
};
