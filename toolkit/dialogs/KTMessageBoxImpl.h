// What a themed message box is beyond its dialog: the parameters, texts,
// icon, fonts, buttons, check box and header and message controls, the
// layout that sizes the window to them, the commands that end the box, the
// default button, painting, the copy of the whole box to the clipboard and
// the DPI change. It is not a window: the dialog that has it as its second
// base hands itself over and calls the steps from its messages.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <utility>
#include <vector>

#include "platform/afxgdi/GdiObject.h"
#include "platform/mfc/Array.h"
#include "toolkit/dialogs/KTButton.h"
// complete: the button array's archive code asks whether its elements are objects
#include "toolkit/dialogs/KTButtonMB.h"
#include "toolkit/dialogs/KTMessageBoxParams.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CEdit;
class CKTDialog;
class CKTStatic;

class CKTMessageBoxImpl {
public:
    // The control id of the check box, the header and the message.
    static constexpr UINT kOwnControlId = 0xFFFF;

    CKTMessageBoxImpl(CKTDialog* dialog, const DAVI_MSGBOXPARAMS* params);
    virtual ~CKTMessageBoxImpl();
    CKTMessageBoxImpl(const CKTMessageBoxImpl&) = delete;
    CKTMessageBoxImpl& operator=(const CKTMessageBoxImpl&) = delete;

    // ---- overridable behaviour, in slot order ----
    // The message's size at the available width (and its one-line height).
    virtual CSize MeasureMessageText(CDC* dc, int headerWidth, int available, int& lineHeight);
    virtual void CreateMessageControl(const CRect& rect);
    virtual CSize GetIconSize();
    virtual void DrawIcon(CDC* dc);
    virtual void OnBeforeClose() {}
    // A third of the work area's width of the dialog's monitor (all of it
    // with an aspect ratio); the work area in `work`.
    virtual int GetMaxTextWidth(CRect& work);

    // A new record: copied, and the box initialised from it again.
    void SetParams(const DAVI_MSGBOXPARAMS* params);
    const DAVI_MSGBOXPARAMS& GetParams() const { return m_params; }

    // ---- the dialog's steps ----
    // Lays out the box and runs the dialog's own initialisation; the
    // dialog's init-dialog answer.
    BOOL InitBox();
    // A command of id 1 to 0xFFFE: closes the box unless it is help, the
    // check box, or a cancel the box does not allow.
    void OnBoxCommand(UINT id);
    void OnBoxHelp(const HELPINFO* info);
    LRESULT OnGetDefId() const;
    void OnSetDefId(UINT id);
    BOOL EraseBackground(CDC* dc);
    void PaintContent(CDC* dc);
    // Ctrl+C or Ctrl+Insert: the whole box as text on the clipboard.
    void CopyToClipboard(const MSG* msg);
    // The button area spans the client width at the client's bottom, at its height.
    void StretchButtonArea(const CRect& client);
    void OnBoxDpiChanged(int newDpi);
    // The installed answerer's turn (a test's), at the start of each idle of the modal loop.
    void AskAnswerer();

    // ---- for the tests and the light box ----
    // The closing id the box gives when nobody can answer it: its default
    // button, else its first.
    int DefaultAnswer() const;
    // The text the clipboard gets.
    CString ClipboardText() const;
    const CString& GetCaptionText() const { return m_strCaption; }
    const CString& GetHeader() const { return m_strHeader; }
    const CString& GetMessageText() const { return m_strMessage; }
    const CString& GetCheckBoxText() const { return m_strCheckBox; }
    const CRect& GetIconRect() const { return m_rectIcon; }
    const CRect& GetButtonArea() const { return m_rectButtonArea; }
    const CArray<CKTButtonMB*>& GetButtons() const { return m_buttons; }
    CKTButton& GetCheckBox() { return m_wndCheckBox; }
    CKTStatic* GetHeaderControl() const { return m_pHeader; }
    CKTStatic* GetMessageControl() const { return m_pMessage; }
    // The read-only text that shows a message taller than the screen allows
    // (then there is no message control); null otherwise.
    CEdit* GetMessageScroller() const { return m_pMessageScroller; }
    BOOL CanCancel() const { return m_bCanCancel; }
    int GetCheckSeparatorY() const { return m_nCheckSeparatorY; }
    CFont& GetMessageFont() { return m_fntMessage; }
    CFont& GetHeaderFont() { return m_fntHeader; }
    CFont& GetButtonFont() { return m_fntButton; }
    HWND GetEffectiveOwner() const { return m_hwndOwner; }

    // The string of the id from the module in the language, else in the
    // neutral language: at most capacity - 1 characters, always ended;
    // the count (0 when there is none).
    static int LoadStringFromModule(HINSTANCE module, UINT id, LPWSTR buffer, int capacity, WORD language);

    // A label as it reads: single ampersands gone, "&&" one ampersand.
    static CString WithoutMnemonics(const CString& label);

    // ---- class-wide settings ----
    static BOOL s_bNoThemedLook;
    static BOOL s_bNoThemedFrame;
    static BOOL s_bNoAutomaticIcon;
    static BOOL s_bSystemIconLoaderOnly;
    static BOOL s_bShowAndUpdate;
    static int s_nTextAspectRatio;      // 1-20; 0 off
    static int s_nCaptionWidthPercent;  // of the work area: 1-99 limits

protected:
    void Initialize();
    CString LoadText(LPCSTR value, LPCSTR fallback) const;
    void LoadMessageIcon(int newDpi);
    // The system font (the non-client message font) in `systemFont`.
    void CreateFonts(int newDpi, LOGFONT* systemFont = nullptr);
    void AddButton(UINT id, HINSTANCE module, LPCSTR text);
    // The label: the text (or string id) given, else the module's string of
    // a standard id, else the built-in text.
    CString ButtonLabel(UINT id, HINSTANCE module, LPCSTR text) const;
    // The ids the box shows, in order, with their texts (null: standard).
    std::vector<std::pair<UINT, LPCSTR>> ButtonList() const;
    void Layout();
    int GetCaptionWidth(CDC* dc) const;

    CKTDialog* m_pDialog;
    DAVI_MSGBOXPARAMS m_params;
    HWND m_hwndOwner = nullptr;
    CKTToolBarImages m_icon;
    CRect m_rectIcon;
    CString m_strCaption;
    CString m_strHeader;
    CString m_strMessage;
    CString m_strCheckBox;
    CFont m_fntHeader;
    CFont m_fntMessage;
    CFont m_fntButton;
    int m_nDefaultButton = -1;
    CArray<CKTButtonMB*> m_buttons;
    CKTButton m_wndCheckBox;
    CKTStatic* m_pHeader = nullptr;
    CKTStatic* m_pMessage = nullptr;
    CEdit* m_pMessageScroller = nullptr;
    BOOL m_bMessageScrolls = FALSE;
    BOOL m_bCanCancel = FALSE;
    int m_nCheckSeparatorY = -1;
    int m_nButtonX = 0;
    BOOL m_bRightAligned = FALSE;
    // Metrics: dialog units until the layout, pixels after it.
    CRect m_rectMargins{7, 7, 7, 7};
    CRect m_rectButtonMargins{7, 7, 4, 4};
    int m_nIconGap = 7;
    int m_nCheckBoxHeight = 10;
    int m_nCheckBoxGap = 9;
    int m_nButtonGap = 4;
    int m_nButtonWidth = 50;
    int m_nButtonHeight = 14;
    // Kept at creation for DPI changes.
    int m_nCreationDpi = 0;
    CPoint m_ptIconAtCreation{-1, -1};
    CRect m_rectButtonArea;
    CSize m_sizeClient;  // what the last layout asked of the client area
    int m_nButtonAreaHeight = 0;

private:
    void ApplyStyleBits();
    void CreateButtons();
    void PlaceButtons(int top, int right);
    void FitWindowToClient();
    void CreateHeaderControl(const CRect& rect);
    void CreateMessageScroller(const CRect& rect);
    // A custom id that can be a button's: 1 to 0xFFFE.
    static bool IsUsableCustomId(int id);
    // The buttons that end the box (all but Help).
    int ClosingButtonCount() const;
    CSize ClientRoom(const CRect& work) const;
    void FitButtonRow(int room);
    // The placed box pulled wholly inside its monitor's work area.
    void KeepOnWorkArea();
    void ApplyFonts();
    bool IsLightBox() const;
    bool IsButtonAreaShown() const;
};
