// The toolkit's collection of utilities, one object for the process
// (globalUtils): text, list, number and date helpers and input
// normalisation. It is made on first use, after the platform's statics.
// Thread contract: user-interface thread only; nothing here is locked.
#pragma once

#include <vector>

#include <afx.h>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxgdi/Geometry.h"
#include "platform/com/Decimal.h"
#include "platform/com/Variant.h"
#include "platform/mfc/COleDateTime.h"

class CWnd;
class CDocTemplate;
class CKTDockManager;
class CKTToolBarImages;
struct tagOFNA;
class CKTBarContainerManager;

class CKTGlobalUtils {
public:
    // First-week rules of GetWeekOfYear.
    enum FirstWeekRule { kWeekOfJanuaryFirst = 0, kFirstFullWeek = 1, kFirstFourDayWeek = 2 };
    static constexpr int kWheelNotch = 120;

    CKTGlobalUtils();
    virtual ~CKTGlobalUtils() = default;
    CKTGlobalUtils(const CKTGlobalUtils&) = delete;
    CKTGlobalUtils& operator=(const CKTGlobalUtils&) = delete;

    BOOL bDialogApp = FALSE;            // the main window is a dialog or property sheet
    BOOL bUseCursorMonitor = FALSE;     // set while a mini frame is dragged
    BOOL bSearchMiniFrameOwner = FALSE;
    BOOL bStripMnemonics = TRUE;        // RemoveMnemonicAmpersands works only while set
    BOOL bRelayoutMaximized = FALSE;
    COleDateTime dateNull;              // the empty date of date controls (status null)

    // ---- DPI scaling for a window: null is the system DPI, the painting
    // sentinel (KTPaintingWindow) the window being painted. Scaled integers
    // round half away from zero; at 100 % values pass unchanged. ----
    double GetDpiScaleForWindow(HWND window) const;
    int ScaleIntForWindow(int value, HWND window) const;
    CSize ScaleSizeForWindow(CSize size, HWND window) const;
    CRect& ScaleRectForWindow(CRect& rect, HWND window) const;
    float ScaleFloatForWindow(float value, HWND window) const;
    double ScaleDoubleForWindow(double value, HWND window) const;
    static int ScaleIntBetweenDpis(int value, int fromDpi, int toDpi);
    static CSize ScaleSizeBetweenDpis(CSize size, int fromDpi, int toDpi);
    static double ScaleDoubleBetweenDpis(double value, int fromDpi, int toDpi);
    int GetSystemDpi() const;
    int GetWindowDpi(HWND window) const;

    // ---- fonts, text metrics and system metrics at the window's DPI ----
    CFont& GetRegularFont(HWND window) const;
    CFont& GetBoldFont(HWND window) const;
    CFont& GetUnderlineFont(HWND window) const;
    CFont& GetSmallFont(HWND window) const;
    CFont& GetLargeFont(HWND window) const;
    CFont& GetMediumFont(HWND window) const;
    CFont& GetMediumBoldFont(HWND window) const;
    CFont& GetMediumLargeFont(HWND window) const;
    CFont& GetHugeLightFont(HWND window) const;
    CFont& GetStatusStyleFont(HWND window) const;
    CFont& GetDefaultGuiFont(HWND window) const;
    CFont& GetDefaultGuiBoldFont(HWND window) const;
    CFont& GetDefaultGuiUnderlineFont(HWND window) const;
    CFont& GetVerticalFont(HWND window) const;
    CFont& GetVerticalFontReversed(HWND window) const;
    CFont& GetSymbolFont(HWND window) const;
    int GetTextHeight(HWND window, BOOL horizontal = TRUE) const;
    int GetTextMargin(HWND window, BOOL horizontal = TRUE) const;
    int GetMaxCharWidth(HWND window, BOOL horizontal = TRUE) const;
    int GetLargeTextHeight(HWND window) const;
    CSize GetSmallIconSize(HWND window) const;
    // Asks the window (and, with askParent, its parent when the window has
    // none) for its font; TRUE when a font was stored.
    static BOOL QueryWindowFont(HWND window, HFONT& font, BOOL askParent);
    // The font the window uses: its own, or for a per-monitor aware window
    // without one its parent's, else the default GUI font of its DPI.
    HFONT GetWindowFont(HWND window) const;
    // TRUE for null or a font; any other handle is cleared (FALSE).
    static BOOL ValidateFontHandle(HFONT& font);
    // A null window is the window being painted.
    int GetSystemMetricsForWindow(HWND window, int index) const;
    // The per-DPI copy of a standard system icon (warning, question, ...)
    // for the window's DPI, large or small; null when there is none. The
    // global data keeps it: the caller does not destroy it.
    HICON GetStandardIconForWindow(HWND window, UINT id, BOOL large) const;
    // The frame border of a window style at a DPI.
    CSize CalcFrameBorderForStyle(DWORD style, int dpi) const;
    // The window's frame border at its DPI: a dialog whose caption the
    // toolkit draws counts as captioned, an MDI child as top-level; (0, 0)
    // for an invalid window.
    CSize GetFrameBorderSize(HWND window) const;
    // The caption button of the command (SC_MINIMIZE, SC_MAXIMIZE, else
    // close) as the window lays it out; the caption metrics of the window's
    // DPI without a window or a button.
    CSize GetCaptionButtonSize(HWND window, UINT command) const;
    // The image size after scaling the list once for the window's DPI (a
    // list already scaled is left as it is).
    CSize GetScaledImageSize(CKTToolBarImages& images, HWND window) const;
    static int GetGlassDrawingFlag() { return 0; }

    // ---- cursors and icons, cached per DPI ----
    // The toolkit's splitter cursor, else its fallback, else the system's
    // sizing cursor: never null.
    HCURSOR GetSplitterCursor(BOOL horizontal, HWND window) const;
    HCURSOR GetSizeAllCursor(HWND window) const;
    HCURSOR GetCursorResource17047(HWND window) const;
    HCURSOR GetCursorResource17048(HWND window) const;
    HCURSOR GetCursorResource17066(HWND window) const;
    HCURSOR GetCursorResource30978(HWND window) const;
    // (0, 0) for null or an unreadable icon.
    static CSize GetIconSize(HICON icon);
    // The window's small icon, else its big icon shrunk (created set: the
    // caller owns it), else its class icons, else (unless noDefault, and
    // not for dialogs) the application icon.
    HICON GetWindowIcon(HWND window, BOOL& created, BOOL noDefault) const;
    // A grey copy (R = G = B, alpha kept) owned by the caller; null for null.
    static HICON CreateGrayscaleIcon(HICON icon);
    // The search glyph in the enabled and the disabled colours of the
    // look, sized for the window (the caller owns both); FALSE (both
    // untouched) when the image cannot be loaded.
    BOOL CreateSearchIcons(HICON& icon, HICON& disabled, HWND window) const;
    // The search icon of the window's DPI centred in the rectangle, with fit
    // shrunk to its smaller side; FALSE without an icon.
    BOOL DrawSearchIcon(CDC* dc, const CRect& rect, BOOL enabled, HWND window, BOOL fit) const;
    // The window on top of the painting-window stack, null when none.
    static HWND GetPaintingWindowHwnd();
    static CWnd* GetPaintingWindow();

    // ---- docking (answers from the docking library, KTDockingQueries.h) ----
    // Docking sides: the bar-alignment bits, and every side.
    static constexpr DWORD kDockLeft = 0x1000, kDockTop = 0x2000, kDockRight = 0x4000, kDockBottom = 0x8000;
    static constexpr DWORD kDockAny = 0xF000;
    static constexpr int kDockSensitivity = 15;
    // The dock manager serving the window: a frame's own, a floating frame's
    // (or its parent's or owner's), null for dialogs and other windows.
    CKTDockManager* FindDockManager(CWnd* window);
    // The bar under the point and the side it would be docked at.
    BOOL GetDockingBarUnderPoint(CKTBarContainerManager* container, CPoint point, CWnd*& bar, DWORD& side,
                                 BOOL& tabArea, BOOL& caption);
    // Whether the point is at a side of the target (or the rectangle) that
    // the allowed mask lets it dock at; smart docking's marker decides while shown.
    BOOL CheckSmartDockingTarget(CPoint point, CWnd* target, int sensitivity, CKTDockManager* manager, BOOL outer,
                                 DWORD& side, DWORD allowed, const CRect* rect);
    // Where the dragged window would dock at the point: the target bar, the
    // docking rectangle (empty when it may not dock there) and whether it
    // would join the target's tabs.
    void FindDockingTarget(CKTBarContainerManager* container, CWnd* dragged, CPoint point, CRect& dockRect,
                           BOOL& tab, CWnd*& target);
    BOOL CanFloatMulti(CWnd* window);
    BOOL IsDockingPaneKind(CWnd* window);
    // Moves the bars to a new parent (null: top level), just outside its top-left corner.
    void ReparentBarsInList(const std::vector<CWnd*>& bars, CWnd* parent, BOOL visibleOnly);
    // Makes the dock site lay itself out again by a one-pixel resize.
    void ForceFrameRelayout(CKTDockManager* manager, BOOL force, BOOL evenIfHidden, BOOL frameChanged);
    // Whether the window lies inside (below) the active popup menu's window.
    BOOL IsInsideActivePopupMenu(CWnd* window) const;

    // ---- window layout ----
    // Keeps the rectangle reachable on the work area of the monitor nearest
    // its top-left corner (or the cursor while bUseCursorMonitor is set):
    // each edge that left the work area less the margins moves it back.
    void AdjustRectToWorkArea(CRect& rect, const CRect* margins = nullptr) const;
    // The work area of the monitor nearest the window (the primary one's
    // when no monitor answers).
    static CRect GetWorkAreaOfWindow(HWND window);
    // The rectangle moved, edge by edge, to lie wholly inside the area; one
    // larger than the area is cut to the area's size first.
    static CRect PullRectInside(const CRect& rect, const CRect& area);
    // Exactly the first rectangle at ratio 0 and the second at 1: the
    // centre and the size move, rounded once.
    static CRect InterpolateRect(const CRect& first, const CRect& second, double ratio);
    // A progress bar (marker 0) or a marker for the value within the range;
    // the value is kept inside the range. Empty for an empty range or bounds.
    static CRect CalcRangePositionRect(const CRect& bounds, int start, int end, int value, BOOL vertical,
                                       BOOL marker);
    static void RotateRect(CRect& rect, int angle);
    // Text-alignment values: TA_CENTER, TA_RIGHT and TA_BOTTOM; else left / top.
    static CRect AlignSizeInRect(const CRect& rect, CSize size, UINT horizontal, UINT vertical);
    // 0 none, 1 static edge, 2 client edge or border.
    static int GetWindowBorderKind(HWND window);
    // Visible windows only: an invisible window and its descendants are skipped.
    static void RedrawWindowTree(HWND window, UINT flags, BOOL recursive);
    // Adds or removes the drop shadow of the window's class (every window of
    // the class); a visible window is shown again so the change appears.
    static void SetDropShadowClassStyle(HWND window, BOOL on);
    // The window as a 32-bit bitmap with opaque alpha; FALSE for no window.
    BOOL CaptureWindowBitmap(CBitmap& bitmap, HWND window) const;

    // ---- text ----
    // Draws the text with the range [start, start + length) on a background
    // of its own (colours -1: unchanged). A highlight crossing a line break
    // stops at the line's end and goes on at the next line's start.
    // Returns the height drawn (DrawText's answer on one line).
    int DrawTextWithHighlight(CDC* dc, const CString& text, CRect rect, UINT flags, int start, int length,
                              COLORREF background, COLORREF foreground) const;
    // "&&" stays one ampersand (keepSingle) or two; every other '&' goes.
    void RemoveMnemonicAmpersands(CString& text, BOOL keepSingle) const;
    // Appends (or prepends) an item, quoted when it is empty or holds the
    // separator or the quote (quotes inside doubled). An item below 0x10000
    // is a string resource id; null is the empty item.
    void AddDelimitedItem(CString& list, LPCSTR item, BOOL atFront, char separator, char quote) const;
    // The item at position (unquoted, quote pairs reduced) and the position
    // after its separator; at the end the item is empty and the position
    // stays. With no separators the item is the rest of the list.
    // Separators below 0x10000 are a string resource id.
    void NextDelimitedItem(CString& item, const CString& list, LPCSTR separators, int& position, char quote) const;
    // Copies at most capacity - 1 bytes and never cuts a character in two;
    // a capacity of 0x80000000 or more stores the empty string.
    static void CopyStringTruncated(LPSTR buffer, SIZE_T capacity, LPCSTR source);
    // The text as UTF-16, at most capacity - 1 units (never half a pair);
    // the units copied.
    static int CopyToWideBuffer(LPCSTR text, LPWSTR buffer, int capacity);
    // FALSE for an empty path or one that ends in a separator already.
    static bool AppendPathSeparator(CString& path, BOOL slashCounts);
    // "All Files (*.*)", NUL, "*.*", NUL.
    static void AppendAllFilesFilter(CString& filter);
    // The template's filter ("Name", NUL, "*.a;*.b", NUL) appended and counted
    // in the dialog structure; the first extension becomes the default one
    // (without its dot) when defaultExt is given and still empty. Nothing
    // for a template without a filter name or extensions.
    static void AppendDocTypeFilter(CString& filter, tagOFNA& dialog, CDocTemplate* docTemplate,
                                    CString* defaultExt);
    // The colour's display name, else "Hex={RR,GG,BB}".
    CString FormatColorName(COLORREF color) const;

    // ---- numbers ----
    // Through the variant conversions; a null or empty text is "0". FALSE
    // (the output unchanged) when the conversion fails.
    static BOOL TextToCurrency(LPCSTR text, CY& value);
    static BOOL CurrencyToText(CString& text, const CY& value);
    static BOOL TextToDecimal(LPCSTR text, DECIMAL& value);
    static BOOL DecimalToText(CString& text, const DECIMAL& value);
    // A number as typed: sign, digits, one decimal separator from
    // decimalSeparators, an exponent after 'e', and with a type asked for,
    // a suffix s, l, b or f. type: VT_I4 for plain integers, VT_R8 for
    // fractions or exponents, VT_R4 with the f suffix, VT_ERROR when the
    // text is not a number. Accumulates in double precision; an exponent
    // too large gives infinity or 0.
    static double ParseTypedNumber(LPCSTR text, VARTYPE* type, double defaultValue, LPCSTR decimalSeparators);

    // ---- dates ----
    static int GetDaysInMonth(int month, int year);
    static bool IsLeapYear(int year);
    // The first day (0 = Sunday) of the date's week, at the date's time.
    static COleDateTime GetWeekStart(const COleDateTime& date, int firstDay);
    // Week number 1..53 under a first-week rule; the time of day does not count.
    static int GetWeekOfYear(const COleDateTime& date, int firstDay, int rule);

    // ---- input ----
    // At least one notch either way; in notches, whole notches.
    static int NormalizeWheelDelta(int delta, BOOL inNotches);
    static float NormalizeWheelDeltaFloat(float delta, BOOL inNotches);
    static double NormalizeWheelDeltaDouble(double delta, BOOL inNotches);
    // Mouse tracking for the window; with preferSystem on Windows 10 and
    // later the system's tracking is tried first, else (or when it fails)
    // the toolkit's own mouse-leave emulation answers.
    static BOOL TrackMouseEventForWindow(HWND window, DWORD flags, DWORD hoverTime, BOOL preferSystem);
    // Beyond the system drag rectangle (at least 2 pixels each way).
    static bool IsDragDistanceExceeded(POINT point, POINT start);
    // Sends NM_RELEASEDCAPTURE from a control to its parent (FALSE without one).
    static BOOL NotifyParentReleasedCapture(HWND control);
    // Routes a wheel message away from the focus: to the focus itself when
    // it is a combo box with its list dropped down or a month calendar with
    // its month picker open, else to the toolkit
    // window under the cursor. FALSE (not routed) when no toolkit window
    // lies under the cursor, or when that window is a child of a ribbon
    // bar, which scrolls with the wheel on its own.
    static BOOL ProcessMouseWheel(WPARAM wParam, LPARAM lParam);
    // The clipboard and editing keys of an edit hosted where the dialog
    // manager does not see them (a bar, a dialog in a popup): with Ctrl,
    // C or Insert copies, and in an editable edit X cuts, V pastes and Z
    // undoes; Shift+Insert pastes and Shift+Delete cuts, Delete clears the
    // selection (editable only). TRUE when the key was one of these.
    static BOOL ProcessEditClipboardKeys(HWND edit, UINT key, BOOL editable);
    // Suggestions of file-system entries under the edit: through the shell's
    // auto-complete object rooted at source (text or string id) when there
    // is one, else the shell's plain auto-completion.
    static BOOL EnableEditAutoComplete(HWND edit, BOOL foldersOnly, LPCSTR source);
    // Refills a "ComboBox" window with the string resource split at the
    // separators, keeping its selection; FALSE (the box unchanged) for
    // another class or a string that splits into nothing.
    static BOOL FillComboWithStrings(HWND combo, UINT stringId, LPCSTR separators, BOOL unused = FALSE);
    // The dialog's control; the string id defaults to the control id.
    static void FillComboFromStringResource(HWND dialog, UINT controlId, LPCSTR separators, UINT stringId = 0);
};

// Wheel deltas turned into whole notches, the one way every scrolling popup
// reads the wheel: a fine wheel's fraction of a notch is kept and adds up
// with the next deltas in the same direction; turning back drops it.
class CKTWheelAccumulator {
public:
    // Whole notches in the delta's direction (positive away from the user).
    int Take(int delta);
    void Reset() { m_nRemainder = 0; }

private:
    int m_nRemainder = 0;
};

// The process's utilities object, made on first use.
CKTGlobalUtils& KTGetGlobalUtils();
#define globalUtils (KTGetGlobalUtils())
