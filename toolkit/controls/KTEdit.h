// The toolkit's themed edit, single- and multi-line: its frame and
// background through the look, a browse button inside its right border
// whose meaning follows the browse mode, an image left of the text,
// vertical alignment of one line in a taller control, and password reveal.
// The button is hot while the mouse is over it (the edit holds the capture
// then) and runs the browse action when a press over it is released over it.
// The browse action drops a dialog down in a popup (mode 5) or starts the
// file dialog from the text (mode 3); the other modes focus the edit.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CEdit.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/mfc/List.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"
#include "toolkit/graphics/KTToolBarImages.h"

// An edit's own colours; -1 each: the look's.
struct CKTEditCustomColors {
    COLORREF clrBackground = COLORREF(-1);
    COLORREF clrText = COLORREF(-1);
    COLORREF clrPrompt = COLORREF(-1);  // prompt text and button glyph
    COLORREF clrBorder = COLORREF(-1);
    COLORREF clrBorderFocused = COLORREF(-1);
    COLORREF clrGlyphHot = COLORREF(-1);
};

class CKTCalculator;

class CKTEdit : public TKTInternalScrollBarWrapperWnd<CEdit> {
    DECLARE_DYNCREATE(CKTEdit)
    // The popup dialog's link forgets the popup when it closes.
    friend class CKTParentEditPtr;

public:
    enum BrowseMode {
        BrowseMode_None = 0,
        BrowseMode_Default = 1,
        BrowseMode_Calculator = 2,
        BrowseMode_File = 3,
        BrowseMode_Folder = 4,
        BrowseMode_PopupDialog = 5,
        BrowseMode_PasswordPreview = 6,
    };
    static constexpr int kAlignTop = 0;
    static constexpr int kAlignCentre = 6;
    // Posted to itself after creation: the frame is computed again.
    static constexpr UINT kRecalcFrameMessage = WM_USER + 1001;

    CKTEdit();
    ~CKTEdit() override;
    CKTEdit(const CKTEdit&) = delete;
    CKTEdit& operator=(const CKTEdit&) = delete;

    // ---- overridable behaviour, in slot order ----
    virtual void OnPreparePopupDialog(CWnd* dialog) {}
    // Closes the open popup dialog, then redraws the frame.
    virtual void ClosePopupDialog();
    virtual void OnBrowse();
    virtual void DrawBrowseButton(CDC* dc, CRect rect, BOOL pressed, BOOL hot);
    virtual void DrawLeftImage(CDC* dc, CRect rect);
    virtual void OnChangeLayout();
    virtual void OnAfterUpdate();
    virtual BOOL IsValidCalculatorChar(UINT character);
    virtual void OnUnusedSlot() {}
    // Shows "Incorrect filename." with the name (a balloon, else a message
    // box); FALSE: the file dialog does not open.
    virtual BOOL OnIllegalFileName(CString& fileName);
    virtual BOOL IsPromptVisible() const;
    virtual void DrawContent(CDC* dc, BOOL drawPrompt);
    virtual void DrawNonClient(CDC* dc, BOOL printing);
    virtual void FillButtonBackground(CDC* dc, CRect rect);
    // The owner's suggestions for the text (VIVI_EDIT_ON_FILL_AUTOCOMPLETE_LIST).
    virtual BOOL GetAutoCompleteSuggestions(const CString& text, CStringList& suggestions);
    virtual BOOL IsActive() const;
    virtual void FillBackground(CDC* dc, CRect rect);

    // Browse mode 1 (a button with the text, "..." by default) or 0.
    void EnableBrowseButton(BOOL enable = TRUE, LPCSTR text = "...");
    void SetBrowseMode(int mode);
    // Browse mode 2 with copies of the given owner-defined key labels and
    // extra key ids (either may be null) and, when given, the display format.
    void EnableCalculatorButton(const CStringList* extraTexts = nullptr, const CList<UINT, UINT>* extraCommands = nullptr,
                                LPCSTR displayFormat = nullptr);
    int GetBrowseMode() const { return m_nBrowseMode; }
    // The open calculator popup; null while none is open.
    CWnd* GetCalculatorPopup() const { return m_pCalcPopup; }
    // The calculator's result as the text: when it differs, the edit is
    // marked modified and the owner told.
    void SetCalculatorResult(LPCSTR text);
    // The calculator popup is going: the edit forgets it and redraws its frame.
    void OnCalculatorClosed(CWnd* popup);
    // An owner-defined key of the calculator was pressed; for derived edits to fill.
    virtual void OnCalculatorUserCommand(CKTCalculator* /*calculator*/, UINT /*command*/) {}
    void SetCustomColors(const CKTEditCustomColors& colors, BOOL redraw = TRUE);
    void EnableBrowseImageRecolor(BOOL enable);
    void SetVerticalAlignment(int alignment);
    int GetVerticalAlignment() const { return m_nVertAlign; }
    void SetLeftImage(HBITMAP bitmap, CSize size);
    // The built-in browse images of the screen's depth, scaled to the DPI.
    void LoadBuiltInImages();

    // A grey text shown while the edit is empty (and, with showWhileFocused,
    // also while it has the focus); colour -1: the light text colour.
    // The cue-banner messages of the edit and the themed combo box: the UTF-16
    // text a setter gives (empty for none), and the prompt copied into a
    // getter's buffer of that many characters, ended; TRUE when a character was copied.
    static CString CueBannerText(LPARAM text);
    static BOOL CopyCueBanner(const CString& prompt, WPARAM buffer, LPARAM capacity);
    void SetPromptText(const CString& text, COLORREF color = COLORREF(-1), BOOL redraw = TRUE,
                       BOOL showWhileFocused = FALSE);
    // A text shown in place of the content until the content changes.
    void SetOverlayText(const CString& text, COLORREF color = COLORREF(-1), BOOL redraw = TRUE,
                        BOOL showWhileFocused = FALSE);
    // The search-box look: the prompt shows while empty, the button is a
    // magnifier then and a clear button once there is text.
    void EnableSearchMode(BOOL enable, const CString& prompt, COLORREF color = COLORREF(-1), BOOL redraw = TRUE,
                          BOOL showWhileFocused = FALSE);
    BOOL IsSearchMode() const { return m_bSearchMode; }
    BOOL IsTextEmpty() const { return m_bTextIsEmpty; }
    const CString& GetPromptText() const { return m_strPrompt; }
    const CString& GetOverlayText() const { return m_strOverlay; }
    COLORREF GetPromptColor() const { return m_clrPrompt; }
    BOOL IsPromptTruncated() const { return m_bPromptTruncated; }
    int GetLeftImageWidth() const { return m_nLeftImageWidth; }

    // The window that completes typed text inline (a combo box attaches
    // itself); null for none.
    void SetInlineCompleter(CWnd* completer) { m_pInlineCompleter = completer; }
    CWnd* GetInlineCompleter() const { return m_pInlineCompleter; }
    // The colours of the typed text inside the suggestions (-1, -1: none;
    // 0xFF000000: the look's).
    void SetHighlightColors(COLORREF background, COLORREF text);
    // The suggestion list while it is open, else null.
    class CKTEditDropDownList* GetSuggestionList() const;
    // A chosen suggestion: the text with the caret at its end, no new list.
    void SetTextFromList(const CString& text);

    const CRect& GetButtonRect() const { return m_rectBtn; }
    BOOL IsButtonPressed() const { return m_bIsButtonPressed; }
    BOOL IsButtonHighlighted() const { return m_bIsButtonHighlighted; }
    BOOL IsButtonCaptured() const { return m_bIsButtonCaptured; }
    BOOL IsInContextMenu() const { return m_bInContextMenu; }
    int GetTopSpacing() const { return m_nTopSpacing; }
    int GetBottomSpacing() const { return m_nBottomSpacing; }
    int GetBrowseButtonWidth() const { return m_nBrowseButtonWidth; }
    const CKTToolBarImages& GetBrowseImages() const { return m_ImageBrowse; }
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }

    // ---- settings (public) ----
    BOOL m_bVisualManagerStyle = FALSE;
    BOOL m_bOnGlass = FALSE;
    // The browse button is drawn flat (a framed fill) by the looks.
    BOOL m_bFlatButton = FALSE;
    CKTEditCustomColors m_Colors;
    BOOL m_bReadOnlyLooksDisabled = FALSE;
    BOOL m_bWholeControlIsButton = FALSE;
    BOOL m_bRightMargin = FALSE;
    BOOL m_bRevealByPasswordChar = FALSE;
    int m_nFolderDialogKind = 0;
    BOOL m_bUseExtendedFileDialog = FALSE;
    CString m_strDefExt, m_strFilter, m_strDefaultFolder;
    DWORD m_dwFileDialogFlags = 6;  // overwrite prompt, read-only box hidden
    BOOL m_bOpenFileDialog = TRUE;
    CString m_strFolderBrowseTitle;
    UINT m_ulBrowseFolderFlags = 1;  // only file-system folders
    CString m_strButtonTooltip, m_strButtonTooltipDescription;

protected:
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL IsThemedScrollBarsEnabled() const override;
    BOOL EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL horizontal, COLORREF& thumb) override;

    // The message filter of PreTranslateMessage: TRUE when the message was consumed.
    BOOL FilterMessage(MSG* msg);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

public:
    // The answer to a reflected WM_CTLCOLOR: null (the system's colours) when
    // neither the look's mode nor an own colour asks for more; else the
    // brush, with the DC's text and background colours set.
    HBRUSH CtlColorAnswer(CDC* dc);

protected:
    LRESULT HandleNcCalcSize(WPARAM wParam, LPARAM lParam);
    // On glass, input that moved the caret or left a selection repaints the control.
    LRESULT GlassAwareWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnCancelMode();
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcPaint();
    LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    void OnAfterCreate();
    // Tool 2 of the tooltip over the button while a button tooltip text is set.
    void UpdateButtonTool();
    BOOL AnswerToolText(LPARAM lParam);
    void BeginReveal();
    void EndReveal();
    void RedrawFrame();
    // The border as WM_NCPAINT draws it (without the system's painting).
    void DrawBorder(CDC* dc, const CRect& window);
    bool HasBorder() const;
    bool NeedsNonClient() const;
    int ScaledForWindow(int value) const;
    CRect ClientRectInWindow() const;
    void RecolorBrowseImages(BOOL force = FALSE);
    // Prompt and overlay: painting, the cue-banner messages and text changes.
    BOOL UpdateTextEmpty();
    LRESULT OnPaintContent();
    LRESULT OnPrintClientContent(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCueBanner(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCueBanner(WPARAM wParam, LPARAM lParam);
    void OnTextChanged();
    COLORREF PromptTextColor() const;
    void RegisterPromptTool(const CRect& rect);
    // The frame (or a parent address control's) after the focus came or went.
    void RefreshAfterFocusChange(BOOL lost);
    void DropToolTip();
    // The suggestion list follows the text; it closes when nothing is suggested.
    void UpdateSuggestions(BOOL force);
    // Inline completion after a typed character, then the suggestions.
    void HandleTextChange();
    // The toolkit's balloon tip (a notification popup window with a beak).
    BOOL UsesToolkitBalloon() const;
    LRESULT ShowToolkitBalloon(LPARAM lParam);
    void CloseBalloon();
    void UpdateListHighlight(class CKTDropDownList* list) const;
    void ShowAutoCompleteList(const CStringList& suggestions);
    void CloseAutoCompleteList(BOOL takeSelection);
    BOOL AllowsSuggestions() const;
    void LoadClearGlyphs(BOOL force);
    void DrawSearchGlyph(CDC* dc, CRect rect, BOOL pressed, BOOL hot);
    // Pressing the search box's button with text empties it.
    BOOL ClearSearchText();
    void GetBrowseImageColors(COLORREF& normal, COLORREF& hot) const;
    // The browse actions of the popup-dialog and file modes.
    void OpenPopupDialog();
    // Opens the calculator popup under the edit, started at the text's number.
    void OpenCalculator();
    void BrowseForFile();
    COLORREF BackgroundColorForImages() const;

    int m_nBrowseMode = BrowseMode_None;
    CBrush m_brBackground;
    CBrush m_brBackgroundPressed;
    CRect m_rectBtn;
    CRect m_rectHit;
    int m_nLeftOffset = -1;
    int m_nTopOffset = -1;
    BOOL m_bIsButtonPressed = FALSE;
    BOOL m_bIsButtonHighlighted = FALSE;
    BOOL m_bIsButtonCaptured = FALSE;
    CKTToolBarImages m_ImageBrowse;
    CKTToolBarImages m_ImageBrowseRecolored;
    CKTToolBarImages m_ImageBrowseRecoloredHot;
    BOOL m_bDefaultImage = TRUE;
    CSize m_sizeImage;
    CString m_strLabel;
    int m_nBrowseButtonWidth = 20;
    int m_nVertAlign = kAlignTop;
    BOOL m_bSearchMode = FALSE;
    BOOL m_bHasPrompt = FALSE;
    CString m_strPrompt;
    COLORREF m_clrPrompt = COLORREF(-1);
    CString m_strOverlay;
    COLORREF m_clrOverlay = COLORREF(-1);
    BOOL m_bShowPromptWhileFocused = FALSE;
    CKTToolBarImages m_ImageClear, m_ImageClearRecolored, m_ImageClearRecoloredHot;
    CKTToolBarImages m_ImageSearch;
    BOOL m_bTextIsEmpty = TRUE;
    CToolTipCtrl* m_pToolTip = nullptr;
    CString m_strToolText;  // the text last handed to the tooltip
    BOOL m_bPromptTruncated = FALSE;
    BOOL m_bPrinting = FALSE;
    BOOL m_bTyping = FALSE;
    BOOL m_bLayoutPending = FALSE;
    BOOL m_bRecolorImages = FALSE;
    CWnd* m_pCalcPopup = nullptr;
    CStringList m_lstCalcAdditionalCommands;
    CList<UINT, UINT> m_lstCalcExtCommands;
    CString m_strCalcDisplayFormat;
    CRuntimeClass* m_pPopupDialogClass = nullptr;
    UINT m_nPopupDialogTemplate = 0;
    CWnd* m_pPopupDialog = nullptr;
    BOOL m_bPopupResizable = FALSE;
    BOOL m_bPopupRightAligned = FALSE;
    char m_chSavedPasswordChar = '*';
    CWnd* m_pInlineCompleter = nullptr;
    CWnd* m_pSuggestionList = nullptr;
    HWND m_hSuggestionList = nullptr;  // the list is alive only while this window exists
    BOOL m_bSettingTextFromList = FALSE;
    COLORREF m_clrHighlightBackground = COLORREF(-1);
    COLORREF m_clrHighlightText = COLORREF(-1);
    int m_nTopSpacing = 0;
    int m_nBottomSpacing = 0;
    BOOL m_bInContextMenu = FALSE;
    CKTToolBarImages m_ImageLeft;
    int m_nLeftImageWidth = 0;
    int m_nLeftImageHeight = 0;
    HWND m_hBalloon = nullptr;

public:
    // Balloon tips of edits in the looks' style are the toolkit's own (on
    // at start); off, the system's.
    static BOOL s_bToolkitBalloons;
    HWND GetBalloonWindow() const { return m_hBalloon; }
};
