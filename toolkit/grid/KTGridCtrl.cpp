/*
 * Carries the grid window from construction to teardown and supplies its colours, cursors, rows,
 * cells and owner notifications. The constructor only sets state; what needs a window handle waits
 * for OnCreate, which registers the drop target and lets InitWindow build fonts, colours, scroll
 * bars and the first layout. OnDestroy ends edits, drags and popups while the window still exists,
 * and the destructor then frees the helpers the grid owns. CreateItem and ReadRowItem both pass a
 * new cell through InitItem and delete it when that refuses. Layout requests share one posted
 * message, guarded by a flag that its handler clears.
 */
#include "toolkit/grid/KTGridCtrl.h"
#include "platform/afxwin/WindowEnd.h"
#include "toolkit/themes/KTVisualManager.h"

#include "platform/afxdlg/CDialog.h"
#include "platform/mfc/Archive.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/grid/KTGridCaptionRow.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/grid/KTGridColorItem.h"
#include "toolkit/grid/KTGridCtrlDropTarget.h"
#include "toolkit/grid/KTGridDataStateIconSet.h"
#include "toolkit/grid/KTGridFilter.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridMessages.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/grid/KTGridSerializeManager.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/dialogs/KTDialogMessages.h"

namespace {

// A child's command that lays the grid out again.
constexpr UINT kAdjustLayoutCommand = 102;

}  // namespace

IMPLEMENT_DYNAMIC(CKTGridCtrl, CKTWnd)

BEGIN_MESSAGE_MAP(CKTGridCtrl, CKTWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_WM_CANCELMODE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_PRINTCLIENT()
    ON_REGISTERED_MESSAGE(VIVI_GRID_ADJUST_LAYOUT, OnAdjustLayoutMessage)
    ON_REGISTERED_MESSAGE(VIVI_UPDATETOOLTIPS, OnUpdateToolTips)
    ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedAfterParent)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_PRINT, OnPrint)
    ON_WM_SETTINGCHANGE()
    ON_WM_STYLECHANGED()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_CTLCOLOR()
    ON_CONTROL(EN_KILLFOCUS, kKTGridInplaceEditId, OnInplaceEditKillFocus)
    ON_CONTROL(BN_KILLFOCUS, kKTGridInplaceEditId, OnInplaceButtonKillFocus)
    ON_CONTROL(CBN_KILLFOCUS, kKTGridInplaceComboId, OnInplaceComboKillFocus)
    ON_CONTROL(CBN_CLOSEUP, kKTGridInplaceComboId, OnInplaceComboCloseUp)
    ON_CONTROL(CBN_SELENDOK, kKTGridInplaceComboId, OnComboSelEndOk)
    ON_MESSAGE(kDeliverEndEditMessage, OnDeliverEndEdit)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipNeedText)
    ON_REGISTERED_MESSAGE(VIVI_CLOSEFINDREPLACEDLG, OnCloseFindReplaceDlg)
    ON_REGISTERED_MESSAGE(commdlg_FindReplace, OnFindReplace)
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_CHAR, OnCharMessage)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_COMMAND(kAdjustLayoutCommand, OnAdjustLayoutCommand)
    ON_CONTROL(BN_CLICKED, kFilterClearId, OnFilterClearClicked)
    ON_REGISTERED_MESSAGE(VIVI_ONSETCONTROLVMMODE, OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(VIVI_ONGETGESTURECONFIG, OnGetGestureConfig)
    ON_REGISTERED_MESSAGE(VIVI_CHANGEVISUALMANAGER, OnChangeVisualManager)
    ON_REGISTERED_MESSAGE(VIVI_ON_ERASE_COMPACT_SCROLLBAR, OnEraseCompactScrollBar)
END_MESSAGE_MAP()

namespace {

constexpr UINT kGridVertScrollId = 2;
constexpr UINT kGridHorzScrollId = 3;
constexpr DWORD kGridVertScrollStyle = WS_CHILD | WS_VISIBLE | SBS_VERT;
// SBS_HORZ is 0, so a horizontal bar needs no direction bit of its own.
constexpr DWORD kGridHorzScrollStyle = WS_CHILD | WS_VISIBLE;

// Deletes every value of a map of owned objects by column and empties it.
template <class Value>
void DeleteOwnedValues(CMap<int, int, Value*, Value*>& map)
{
    // The walk follows the map's own nodes, not the values, so each value can be deleted on the
    // way. RemoveAll has to follow directly, because until then the map holds dangling pointers.
    POSITION position = map.GetStartPosition();
    while (position != nullptr) {
        int column = 0;
        Value* value = nullptr;
        map.GetNextAssoc(position, column, value);
        delete value;
    }
    map.RemoveAll();
}

}  // namespace

CKTGridCtrl::CKTGridCtrl()
    : m_Cache(this), m_lstRows(10), m_lstSortedRows(10), m_lstGroupRows(10), m_lstOldGroupRows(10), m_lstSel(10)
{
    m_Columns.SetOwnerList(this);
    SetDefaults();
}

CKTGridCtrl::~CKTGridCtrl()
{
    // An owner may delete the grid with its window alive: the end of the
    // window (tooltip, drop target, open popups) runs while the grid is whole.
    AfxDestroyWindowInDestructor(this);
    CleanUp();
    m_Cache.CleanUp();
    // The hold count is zeroed ahead of FreeDeferredRows, so that call sees no outstanding holds
    // whatever count was left behind.
    m_nRowHolds = 0;
    FreeDeferredRows();
    DeleteOwnedValues(m_mapColumnColors);
    DeleteOwnedValues(m_mapDataStateIcons);
    delete m_pDropTarget;
    // The filter's pointer back to the grid is cleared before the delete, so the filter's
    // destructor cannot reach through it into a grid that is already partly torn down.
    if (m_pFilter != nullptr) m_pFilter->m_pGrid = nullptr;
    delete m_pFilter;
    delete m_pSerializeManager;
}

// Puts the grid into its starting state by plain assignment. Pointers are overwritten, not freed,
// so this has to run before the grid owns a drop target, a filter or a serialize manager, as it
// does in the constructor.
void CKTGridCtrl::SetDefaults()
{
    m_bHeader = TRUE;
    m_dwHeaderFlags = 0xFFFFFFFFu;
    m_bRowHeader = FALSE;
    m_dwRowHeaderFlags = 0xFFFFFFFFu;
    m_bGroupByBox = FALSE;
    m_bFilterBar = FALSE;
    m_nGroupByBoxHeight = 0;
    for (CRect* rect : {&m_rectList, &m_rectClip, &m_rectHeader, &m_rectRowHeader, &m_rectSelectAll, &m_rectFilterBar,
                        &m_rectFrozenRows, &m_rectSelFrame, &m_rectColumnChooser})
        rect->SetRectEmpty();
    m_nFrozenRows = 0;
    m_nBaseHeight = 0;
    m_nBoxSize = 0;
    m_bShowExpandBoxes = TRUE;
    m_bShowRowCheckBoxes = FALSE;
    m_nTreeColumn = -1;
    m_nRowHeight = 0;
    m_nGroupRowHeight = 0;
    m_bVariableRowHeight = FALSE;
    m_nCustomRowHeight = m_nCustomGroupRowHeight = 0;
    m_nRowHeaderWidth = 0;
    m_nVertScrollPage = m_nHorzScrollPage = 0;
    m_nCheckBoxWidth = 0;
    m_nTopAreaHeight = m_nBottomAreaHeight = 0;
    m_nTotalExtraLines = m_nVisibleExtraLines = 0;
    m_bNotOnDialog = FALSE;
    m_bControlVMMode = FALSE;
    m_nScrollBarsStyle = CKTScrollBar::kStyleLook;
    m_nVisualManagerColorValue = 0;

    m_bVertScrollBar = m_bHorzScrollBar = TRUE;
    m_bAlwaysHorzScrollBar = FALSE;
    m_nVertScrollOffset = m_nHorzScrollOffset = 0;
    m_nVertScrollTotal = m_nHorzScrollTotal = 0;
    m_nFirstVisibleRow = m_nLastVisibleRow = -1;
    m_posFirstVisibleRow = nullptr;

    m_bVirtualMode = FALSE;
    m_nVirtualRows = 0;
    m_pfnVirtualCallback = nullptr;
    m_hwndHost = nullptr;
    m_lVirtualCallbackParam = 0;

    m_bRebuildSortedRows = TRUE;
    // Has to start FALSE: PostAdjustLayout returns at once while it is set, and the flag is
    // cleared only when the posted message is handled.
    m_bAdjustLayoutPosted = FALSE;
    m_bInAdjustLayout = FALSE;
    m_pDefaultItemClass = nullptr;
    m_nRowBlockSize = 10;
    m_nNextRowId = -1;
    m_bQuickSort = TRUE;
    m_pSortKeys = nullptr;
    m_nSortKeys = m_nGroupKeys = 0;

    m_idActive.SetNull();
    m_idLastSel.SetNull();
    m_idHot.SetNull();
    m_pSelRow = nullptr;
    m_pSelItem = nullptr;
    m_pLastSelRow = nullptr;
    m_pLastSelItem = nullptr;
    m_nFocusAnimationMs = 0;
    m_pClickedItem = nullptr;
    m_bSelectionInProgress = FALSE;
    m_bNoUpdateWindow = FALSE;
    m_bSelecting = m_bRowHeaderSelecting = m_bHeaderSelecting = m_bAutoScrolling = FALSE;
    m_bFixedGroupRows = FALSE;
    m_bGroupRowFullWidth = FALSE;
    m_bRowMarker = TRUE;
    m_bRowMarkerInIndentOnly = FALSE;
    m_nColumnBorderTolerance = 2;
    m_bCtrlAddMode = FALSE;
    m_bEmptyAreaClears = TRUE;
    m_bCheckBoxSelects = TRUE;
    m_bIgnoreShift = m_bIgnoreCtrl = FALSE;
    m_bDragDropSelection = FALSE;
    m_bDragByFrame = FALSE;
    m_bResizing = FALSE;
    m_bClickDelay = FALSE;
    m_ptPress = CPoint(0, 0);
    m_bPressItemChanged = m_bPressOnButton = FALSE;
    m_bHeaderPress = m_bRowHeaderPress = FALSE;
    m_bDragPending = FALSE;
    m_bLeaveTracking = FALSE;
    m_bZoomByWheel = TRUE;
    m_fWheelRemainder = 0.0f;
    m_nDirectScrollLines = 50;
    m_bInPlaceToolTips = TRUE;
    m_bDropTargetActive = FALSE;
    m_bRowsDrag = FALSE;
    m_dropEffect = DROPEFFECT_NONE;
    m_idDragSource.SetNull();
    m_idDropTarget.SetNull();
    m_nDropKind = 2;
    m_bDroppedInside = FALSE;
    m_nPendingCut = 0;
    m_pDropTarget = nullptr;
    // There is no window to ask yet, so this and m_nColumnsDpi stay 0 until InitWindow reads the
    // window's dpi.
    m_nDpi = 0;
    m_bReadOnly = FALSE;
    m_dwBeginEditReason = m_dwEndEditReason = 0;
    m_ItemInfo = DAVI_GRID_ITEM_INFO();
    m_ItemInfo.nRow = m_ItemInfo.nCol = 0;
    m_bAcceptValue = TRUE;
    m_bLayoutFlag = TRUE;
    m_bAccessibleNameFromText = FALSE;
    m_nLastAccFocusId = -1;
    m_idLastAccFocus.SetNull();
    m_bLastAccFocusRow = FALSE;
    m_pAccHitRow = nullptr;
    m_pAccHitItem = nullptr;
    m_bHiddenEditors = FALSE;
    m_bEnterReplaces = TRUE;
    m_bKeyboardSelect = FALSE;
    m_pSelectItemHint = nullptr;
    m_nInputSource = m_nInteraction = 0;

    m_hFont = nullptr;
    m_pPrintDC = nullptr;
    m_hPrintFont = m_hPrintBoldFont = nullptr;
    m_nPrintBaseHeight = m_nPrintRowHeight = m_nPrintGroupRowHeight = 0;
    m_nPrintCheckBoxWidth = m_nPrintRowHeaderWidth = 0;
    // All three start equal, so the range from minimum to maximum holds the single value 1.0 until
    // it is widened.
    m_dblScale = m_dblScaleMin = m_dblScaleMax = 1.0;
    m_nEditLeftMargin = m_nEditRightMargin = m_nEditTopOffset = 0;
    m_nColumnsDpi = 0;

    m_strTrue = "True";
    m_strFalse = "False";
    m_chRowTextSeparator = ',';
    m_strListSeparator = ";";
    m_bTrimLeadingSpaces = TRUE;
    m_dwHighlightRange = 0;
    m_nLastTextWidth = 0;
    m_strEmptyText.Empty();
    m_strNoMatchText.Empty();
    m_bGridLines = TRUE;
    m_bGridItemBorders = TRUE;
    m_bTreeLines = FALSE;
    m_bFillIndent = TRUE;
    m_bShowCurrentRowMarker = TRUE;
    m_bMarkerInIndent = FALSE;
    m_bRowFocusRect = FALSE;
    m_bFocused = FALSE;
    m_bSingleSel = FALSE;
    m_bWholeRowSel = FALSE;
    m_bSelFrame = TRUE;
    m_bSelItemColors = FALSE;
    m_dblSelColorBlend = 0.2;
    m_nEditMarkerGlyph = 45;
    m_bAlternateRows = TRUE;
    m_bGrayDisabled = TRUE;
    m_bRowNumbers = TRUE;
    m_bSelectAllMark = TRUE;
    m_bHighlightSortedColumns = FALSE;
    m_nPrevIndentRight = 0;
    m_clrGridLine = CKTGridColorData::kNoColor;
    m_rectDropFrame.SetRectEmpty();
    m_rectDropMarker.SetRectEmpty();
    m_bInternalDrag = m_bDragOver = FALSE;
    m_clrContrastBack = CKTGridColorData::kNoColor;
    m_rectSelFrameClip.SetRectEmpty();
    m_nMaxRowsToReposition = 0;
    m_bNoMatch = FALSE;
    m_bHotTrack = FALSE;
    m_bHotTrackedItems = FALSE;

    m_ColorData = CKTGridColorData();
    m_bControlBarColors = m_bVisualManagerColors = m_bOwnColors = FALSE;
    m_bFlatGroups = FALSE;
    m_bLineColorOption = FALSE;
    m_clrAlternateBack = m_clrCaptionRightLine = m_clrCaptionLine = CKTGridColorData::kNoColor;
    // Holds only until UpdateColors runs from InitWindow and puts the system shadow colour here.
    m_clrLeftLine = CKTGridColorData::kNoColor;
    m_pImagesHeader = m_pImagesItems = m_pImagesRow = nullptr;

    m_pToolTip = nullptr;
    m_bItemToolTips = FALSE;
    m_idToolTip = CKTGridItemID();
    m_bToolTipRefresh = FALSE;
    m_pColumnChooser = nullptr;
    m_bColumnChooserVisible = m_bColumnChooserThemed = FALSE;
    m_strChooserEmptyText.Empty();
    m_bHeaderDragDrop = TRUE;
    // Column ids start at 0, so -1 means no drag; OnDestroy takes any value from 0 up as a header
    // drag still to be ended.
    m_nDraggedColumn = -1;
    m_nResizeColumn = -1;
    m_bLiveResize = FALSE;
    m_rectTrackLine.SetRectEmpty();
    m_rectColumnStartLine.SetRectEmpty();
    m_pHeaderDragWnd = nullptr;
    m_bHeaderDragFromGroupBox = m_bHeaderDragFromChooser = m_bHeaderDragAtEdge = FALSE;
    m_bHeaderDragOverGroupBox = m_bHeaderDragForbidden = FALSE;
    m_pHeaderDropWnd = nullptr;
    m_pSerializeManager = nullptr;
    m_pFilter = nullptr;
    m_pFilterPopup = nullptr;
    m_hwndFilterPopup = nullptr;
    m_nFilterBarFocusColumn = -1;
    m_bFilterApplyLocked = FALSE;
    m_bFilterExpandGroups = FALSE;
    m_bColumnFilter = FALSE;
    m_bColumnFilterMenu = FALSE;
    m_nColumnFilterMenuId = 0;
    m_nColumnFilterFirstCmd = 0;
    m_pfnFilterCallback = nullptr;
    m_lFilterCallbackParam = 0;
    m_bFilterCaseInsensitive = TRUE;
    m_clrFilterHighlight = m_clrFilterHighlightText = CKTGridColorData::kNoColor;
    m_bFilterByParents = FALSE;
    m_bThemedFindDialog = FALSE;
    m_pFindDialog = nullptr;
    m_bModalFindDialog = FALSE;
    m_hwndFindDisabled = nullptr;
    m_bIsPrinting = FALSE;
    m_rectSelFrameOld.SetRectEmpty();
    m_rectSelAnimationClip.SetRectEmpty();
    m_rectPrintList.SetRectEmpty();
    m_nPrintHorzOffset = 0;
    m_nNextPrintRowId = 0;
    m_dwHtmlExportFlags = 0x300;
    m_dwTextExportFlags = 0x1000;
    m_dwDropFormats = 1;
    m_chSerializeSeparator = '\t';
    m_bWaitCursor = FALSE;
}

// ---- window ----

BOOL CKTGridCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    KTRegisterGridMessages();
    return CWnd::Create(kKTGridWindowClass, "", style, rect, parent, id);
}

// The same creation with the parent first. It answers the grid itself, or null when the window
// could not be made, and ignores the last argument.
CWnd* CKTGridCtrl::Create(CWnd* parent, UINT id, DWORD style, const CRect& rect, LPVOID)
{
    return Create(style, rect, parent, id) ? this : nullptr;
}

int CKTGridCtrl::OnCreate(LPCREATESTRUCT cs)
{
    // Answering -1 makes Windows give up the creation, so nothing of the grid's own is set up
    // after the base class refuses.
    if (CKTWnd::OnCreate(cs) == -1) return -1;
    // OnDestroy revokes the target but keeps the object, so a grid whose window is created a
    // second time registers the same one again.
    if (m_pDropTarget == nullptr) m_pDropTarget = new CKTGridCtrlDropTarget(*this);
    m_pDropTarget->Register(this);
    InitWindow();
    CreateStandardToolTip();
    return 0;
}

namespace {

constexpr UINT kGridRemoveColumnCursor = 17063;
constexpr UINT kGridNoDropCursor = 30982;

HCURSOR LoadGridCursor(UINT id)
{
    // Zero width and height without LR_DEFAULTSIZE keep the size stored in the resource. LR_SHARED
    // is not given either, so each call makes a new handle; the two getters below therefore load
    // once and keep the result.
    return static_cast<HCURSOR>(::LoadImage(KTGetResourceModule(), MAKEINTRESOURCE(id), IMAGE_CURSOR, 0, 0,
                                            LR_DEFAULTCOLOR));
}

}  // namespace

HCURSOR CKTGridCtrl::GetRemoveColumnCursor()
{
    // Loaded on the first call and shared by all grids in the process. A failed load is kept as
    // well: later calls answer null again without another try.
    static const HCURSOR cursor = LoadGridCursor(kGridRemoveColumnCursor);
    return cursor;
}

HCURSOR CKTGridCtrl::GetNoDropCursor()
{
    static const HCURSOR cursor = LoadGridCursor(kGridNoDropCursor);
    return cursor;
}

// Sets up everything that needs the window handle. Fonts, colours and scroll bars have to exist
// before AdjustLayout near the end, so a new child window or drawing resource that the layout uses
// belongs above that call.
void CKTGridCtrl::InitWindow()
{
    CKTGestureConfig gestures;
    gestures.EnablePan(TRUE, CKTGestureConfig::kAllPanBits);
    gestures.EnableZoom(TRUE);
    KTGetGestureManager().ApplyGestureConfig(GetSafeHwnd(), gestures, FALSE);
    // The results are dropped on purpose: the calls fill the static cursors, so later callers find
    // them loaded.
    GetRemoveColumnCursor();
    GetNoDropCursor();
    // Glyphs already loaded are kept, so running this again for a second window does not load them
    // twice.
    if (m_imagesGlyphs.GetCount() == 0) LoadGlyphs();
    CreateFonts();
    UpdateColors();
    m_Columns.SetOwnerList(this);
    const CRect empty;
    // Both bars are created with an empty rectangle and take no room until a layout gives them a
    // size.
    m_wndScrollVert.Create(kGridVertScrollStyle, empty, this, kGridVertScrollId);
    m_wndScrollHorz.Create(kGridHorzScrollStyle, empty, this, kGridHorzScrollId);
    m_ToolTip.Create(this);
    CreateSerializeManager();
    CWnd* parent = GetParent();
    // Only the direct parent counts, and IsKindOf accepts classes derived from CDialog too. A grid
    // on a plain pane inside a dialog therefore gets TRUE, and so does a grid without a parent.
    m_bNotOnDialog = parent == nullptr || !parent->IsKindOf(RUNTIME_CLASS(CDialog));
    AdjustLayout();
    // The window's own dpi, 96 at 100 percent scaling and 144 at 150. Both fields are filled after
    // AdjustLayout, so that first layout cannot rely on them.
    m_nColumnsDpi = static_cast<int>(::GetDpiForWindow(GetSafeHwnd()));
    m_nDpi = m_nColumnsDpi;
}

void CKTGridCtrl::OnDestroy()
{
    // The reason is recorded before the edit is ended, so that whatever EndEditItem reaches can
    // already read it.
    SetEndEditReason(0x2, FALSE, FALSE);
    EndEditItem(FALSE);
    StopSelectTracking();
    if (m_nDraggedColumn >= 0) EndHeaderDrag(nullptr, FALSE);
    DestroyColumnChooser();
    CloseFilterPopup();
    CloseFindDialog();
    // Revoking needs the live window handle, so it happens here; the object itself stays for the
    // destructor or for the next OnCreate.
    if (m_pDropTarget != nullptr) m_pDropTarget->Revoke();
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
    m_Cache.CleanUp();
    // The cache has just been emptied, and a pointer kept across that could name a row or item
    // that is gone. The clicked item and the hot id are dropped for the same reason.
    m_pSelRow = m_pLastSelRow = nullptr;
    m_pSelItem = m_pLastSelItem = nullptr;
    m_pClickedItem = nullptr;
    m_idHot.SetNull();
    // The base class comes last, so each step above still works with an intact window.
    CKTWnd::OnDestroy();
}

LRESULT CKTGridCtrl::OnAdjustLayoutMessage(WPARAM, LPARAM)
{
    // The flag is cleared only after the layout has run, so a PostAdjustLayout made from inside
    // AdjustLayout posts nothing. Clearing it first would let a layout that requests another one
    // keep the queue busy without end.
    AdjustLayout();
    m_bAdjustLayoutPosted = FALSE;
    return 0;
}

// Rebuilds the brushes and pens from m_ColorData. A GDI object keeps the colour it was made with,
// so a change to the colour data shows in these objects only after this has run again.
void CKTGridCtrl::UpdateColors()
{
    // The old handles have to go first: a wrapper that still holds a handle cannot take a new one.
    DeleteColorObjects();
    m_clrLeftLine = ::GetSysColor(COLOR_3DSHADOW);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    // Picks the grid's own colour when one is set and the given fallback otherwise; kNoColor is
    // the mark for unset, not a colour to paint with.
    auto fill = [](COLORREF color, COLORREF fallback) { return color != CKTGridColorData::kNoColor ? color : fallback; };
    // Without a background colour of its own the grid is filled by the look.
    if (m_ColorData.backgroundColor != CKTGridColorData::kNoColor) m_brBackground.CreateSolidBrush(m_ColorData.backgroundColor);
    // Without a group fill the brush is left with no handle, just like m_brBackground, so painting
    // code cannot count on either of them.
    if (m_ColorData.groupColors.fillColor != CKTGridColorData::kNoColor)
        m_brGroup.CreateSolidBrush(m_ColorData.groupColors.fillColor);
    // Unlike the two brushes above, the row brushes are made in any case. With neither fill set,
    // both get the system window colour.
    m_brEven.CreateSolidBrush(fill(m_ColorData.evenColors.fillColor, window));
    m_brOdd.CreateSolidBrush(fill(m_ColorData.oddColors.fillColor, window));
    // Lines without a colour of their own take the look's grid line colour.
    const COLORREF line = CKTVisualManager::Current()->GetGridLineColor(IsBarMode());
    m_penHLine.CreatePen(PS_SOLID, 1, fill(m_ColorData.horzLineColor, line));
    m_penVLine.CreatePen(PS_SOLID, 1, fill(m_ColorData.vertLineColor, line));
    // An unset border colour falls back to the system highlight colour, not to the grid line
    // colour used for the two pens above.
    m_penSelection.CreatePen(PS_SOLID, 1, fill(m_ColorData.selColors.borderColor, ::GetSysColor(COLOR_HIGHLIGHT)));
    m_penDrag.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
    // The dotted style works only at a width of 1; a wider pen would be drawn solid.
    m_penTreeLine.CreatePen(PS_DOT, 1, ::GetSysColor(COLOR_3DSHADOW));
}

void CKTGridCtrl::DeleteColorObjects()
{
    // DeleteObject does nothing on a wrapper without a handle, so the first run, before any brush
    // or pen exists, passes through. GDI does not delete an object that is still selected into a
    // device context, so this must not run in the middle of painting.
    for (CGdiObject* object : std::initializer_list<CGdiObject*>{&m_brBackground, &m_brGroup, &m_brEven, &m_brOdd, &m_penHLine,
                                                                 &m_penVLine, &m_penSelection, &m_penDrag, &m_penTreeLine})
        object->DeleteObject();
}

void CKTGridCtrl::DeleteFonts()
{
    // Covers the scaled, bold and underlined variants only; m_hFont is not in the list and stays
    // as it is.
    for (CFont* font : {&m_fontScaled, &m_fontBold, &m_fontBoldScaled, &m_fontUnderline, &m_fontUnderlineScaled,
                        &m_fontBoldUnderline, &m_fontBoldUnderlineScaled})
        if (font->GetSafeHandle() != nullptr) font->DeleteObject();
}

// ---- factories ----

CKTGridRow* CKTGridCtrl::CreateRow()
{
    // The row is returned without being added to the grid, so it is the caller's to add or delete.
    // The other overload and CreateMultiLineRow start from this one, so their rows get the same
    // block size.
    return new CKTGridRow(0, 0, m_nRowBlockSize);
}

CKTGridRow* CKTGridCtrl::CreateRow(int columns)
{
    CKTGridRow* row = CreateRow();
    SetupRowItems(row, columns, -1);
    return row;
}

CKTGridRow* CKTGridCtrl::CreateMultiLineRow(int lines)
{
    CKTGridRow* row = CreateRow(GetColumnCount());
    // Counts below 2 become 1, so 0 and -3 both give a one-line row, while 3 stays 3.
    row->SetLinesNumber(lines < 2 ? 1 : lines);
    return row;
}

// A group row carries a single read-only item that holds the caption. The item is made directly,
// not through CreateItem, so neither the item classes set by column nor InitItem play a part, and
// no column id is set on it here.
CKTGridRow* CKTGridCtrl::CreateGroupRow(LPCSTR caption)
{
    auto* row = new CKTGridRow(caption, 0, m_nRowBlockSize);
    row->SetOwnerList(this);
    VARIANT text;
    VariantInit(&text);
    // A null caption is stored in the item as an empty text.
    VariantSetUtf8(&text, caption != nullptr ? caption : "");
    auto* item = new CKTGridItem(text);
    // The variant owns the string allocated for it, so it is cleared as soon as the item has been
    // built, or each group row would leak its text.
    VariantClear(&text);
    item->AllowEdit(FALSE);
    row->AddItem(item);
    return row;
}

CKTGridRow* CKTGridCtrl::CreateCaptionRow(LPCSTR caption)
{
    return new CKTGridCaptionRow(caption, 0, m_nRowBlockSize);
}

void CKTGridCtrl::SetItemRTC(int column, CRuntimeClass* itemClass)
{
    // Null removes the entry instead of storing it. With a stored null the lookup in CreateItem
    // would succeed and yield no class, and the column would get a plain CKTGridItem even when a
    // default class is set.
    if (itemClass == nullptr)
        m_mapItemClasses.RemoveKey(column);
    else
        m_mapItemClasses.SetAt(column, itemClass);
}

// The last step for a new cell: it ties the item to its column. FALSE tells the creator to delete
// the item, so this must not delete it itself. The row number is not used here.
BOOL CKTGridCtrl::InitItem(CKTGridItem* item, int /*row*/, int column)
{
    if (item == nullptr) return FALSE;
    item->SetColumnId(column);
    return TRUE;
}

// Makes a cell of the class set for the column, else of the default class, else a plain
// CKTGridItem. The caller owns the result and has to be ready for null, which comes back when the
// class does not yield a grid item or InitItem refuses.
CKTGridItem* CKTGridCtrl::CreateItem(int row, int column)
{
    CRuntimeClass* itemClass = nullptr;
    if (!m_mapItemClasses.Lookup(column, itemClass)) itemClass = m_pDefaultItemClass;
    CKTGridItem* item = nullptr;
    if (itemClass != nullptr) {
        CObject* made = itemClass->CreateObject();
        // A class that is not derived from CKTGridItem fails this cast. The object is then deleted
        // through its CObject pointer, which also covers a null from CreateObject.
        item = dynamic_cast<CKTGridItem*>(made);
        if (item == nullptr) {
            delete made;
            return nullptr;
        }
    } else {
        item = new CKTGridItem;
    }
    if (!InitItem(item, row, column)) {
        delete item;
        return nullptr;
    }
    return item;
}

// Reads one cell from the archive and appends it to the row. On FALSE the archive has already
// moved past the object, so the caller cannot retry the same cell.
BOOL CKTGridCtrl::ReadRowItem(CArchive& archive, CKTGridRow* row, int column)
{
    CObject* read = archive.ReadNewObject(RUNTIME_CLASS(CKTGridItem));
    auto* item = dynamic_cast<CKTGridItem*>(read);
    // Cells have to arrive in column order without gaps: a row that holds 3 items accepts column 3
    // and nothing else. InitItem stands last, so it runs only for an item that passed the other
    // checks.
    if (item == nullptr || row == nullptr || column != row->GetItemCount() || !InitItem(item, row->GetRowId(), column)) {
        // Deletes through the pointer that was read, since item is null when the object is of
        // another class.
        delete read;
        return FALSE;
    }
    row->AddItem(item);
    return TRUE;
}

// ---- notifications ----

LRESULT CKTGridCtrl::NotifyOwner(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // The message is sent, not posted: the owner's handler runs to its end before this returns and
    // may change the grid meanwhile. The answer is the owner's, or 0 when there is no window or
    // nobody to tell.
    if (GetSafeHwnd() == nullptr) return 0;
    CWnd* target = GetOwner();
    if (target == nullptr) target = GetParent();
    return target != nullptr ? target->SendMessage(message, wParam, lParam) : 0;
}

void CKTGridCtrl::PostAdjustLayout()
{
    // Folds repeated requests into one: ten calls before the message is handled post a single
    // message. Without a window the request is dropped, since InitWindow lays the grid out anyway.
    if (m_bAdjustLayoutPosted || GetSafeHwnd() == nullptr) return;
    PostMessage(VIVI_GRID_ADJUST_LAYOUT, 0, 0);
    m_bAdjustLayoutPosted = TRUE;
}

void CKTGridCtrl::OnItemChanged(CKTGridItem* item, int row, int column)
{
    // The record lives on this stack frame and is valid only while the message is being handled; a
    // receiver that needs the values later has to copy them.
    DAVI_GRID_ITEM_INFO info;
    info.pItem = item;
    info.nRow = row;
    info.nCol = column;
    NotifyOwner(VIVI_GRID_ITEM_CHANGED, static_cast<WPARAM>(GetSafeHwnd() != nullptr ? GetDlgCtrlID() : 0),
                reinterpret_cast<LPARAM>(&info));
}

LRESULT CKTGridCtrl::OnHeaderChanged()
{
    return NotifyOwner(VIVI_GRID_HEADER_CHANGED, static_cast<WPARAM>(GetSafeHwnd() != nullptr ? GetDlgCtrlID() : 0), 0);
}

void CKTGridCtrl::SetCurrentItemColor(COLORREF color)
{
    auto* item = dynamic_cast<CKTGridColorItem*>(GetCurSelItem());
    // Setting the colour the item already has ends here too, so the row is told about real changes
    // only.
    if (item == nullptr || item->GetColor() == color) return;
    item->SetColor(color);
    // The change is reported through the item's row, with the row's own id and the item's column
    // id; an item without a row changes colour unreported.
    if (CKTGridRow* row = item->GetParentRow()) row->OnItemChanged(item, row->GetRowId(), item->GetColumnId());
    item->GetLabel();
}

void CKTGridCtrl::OnColorBarClosed()
{
    if (auto* item = dynamic_cast<CKTGridColorItem*>(GetCurrentItem())) item->OnPopupClosed();
}

// ---- selection and the current item ----

void CKTGridCtrl::ClearSelection()
{
    while (!m_lstSel.IsEmpty()) delete m_lstSel.RemoveHead();
}

CKTGridRow* CKTGridCtrl::GetCurSel()
{
    // In virtual mode the active row is looked up afresh from m_idActive on each call and
    // m_pSelRow is not consulted; a negative row number means no current row.
    if (m_bVirtualMode) return m_idActive.m_nRow >= 0 ? GetVirtualRow(m_idActive.m_nRow) : nullptr;
    return m_pSelRow;
}

CKTGridItem* CKTGridCtrl::GetCurSelItem()
{
    if (!m_bVirtualMode) return m_pSelItem;
    // The virtual item is found through its row, so it is null whenever GetCurSel finds no row.
    CKTGridRow* row = GetCurSel();
    return row != nullptr ? row->GetItem(m_idActive.m_nColumn) : nullptr;
}

// Only the id of the hot cell is kept, and the item is looked up on each call. A row that can no
// longer be found gives null instead of a stale pointer.
CKTGridItem* CKTGridCtrl::GetHotItem()
{
    if (m_idHot.m_nRow < 0) return nullptr;
    CKTGridRow* row = GetRowById(m_idHot.m_nRow);
    return row != nullptr ? row->GetItem(m_idHot.m_nColumn) : nullptr;
}

const CKTGridRange* CKTGridCtrl::GetSelection(int index) const
{
    // FindIndex counts from the head of the list, so the cost grows with the index, and an index
    // past the end gives null. The range still belongs to the list: ClearSelection deletes it, so
    // callers must not keep the pointer beyond a selection change.
    POSITION position = m_lstSel.FindIndex(index);
    return position != nullptr ? m_lstSel.GetAt(position) : nullptr;
}
