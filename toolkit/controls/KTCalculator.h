// The calculator bar: a display over a grid of keys (digits, the four
// operations, memory, square root, percent, reciprocal, the additional
// scientific keys and the owner's own keys), every one a toolbar button
// drawn through the current look. The arithmetic executes at once, without
// precedence: an operator completes the pending one, "=" repeats the last.
// It is the drop-down of a themed edit's calculator field (closing its popup
// after "=") or a control of its own in a dialog.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/List.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

class CCalculatorButton;
class CCalculatorDisplay;
class CKTEdit;
class CKTRibbonComboBox;

class CKTCalculator : public CKTPopupMenuBar, public CKTControlCreator {
    DECLARE_SERIAL(CKTCalculator)
public:
    // Command ids of the keys; ids from kFirstOwnerCommand up are the owner's.
    enum Command : UINT {
        kClearEntry = 1,
        kClear = 2,
        kMemoryClear = 3,
        kMemoryRecall = 4,
        kMemoryAdd = 5,
        kAdd = 6,
        kSubtract = 7,
        kMultiply = 8,
        kDivide = 9,
        kSign = 10,
        kPoint = 11,
        kSqrt = 12,
        kPercent = 13,
        kEquals = 14,
        kReciprocal = 15,
        kBackspace = 16,
        kSin = 50,
        kCos = 51,
        kTan = 52,
        kSquare = 53,
        kCube = 54,
        kExp = 55,
        kTenPower = 56,
        kLn = 57,
        kLog = 58,
        kPi = 59,
        kFirstOwnerCommand = 100,
    };
    // The key faces: 36 black faces of 25 x 20 on transparent.
    static constexpr UINT kImageStripId = 17140;
    static constexpr UINT kReleaseTimer = 1;  // releases a key pressed from the keyboard
    static constexpr UINT kReleaseDelay = 100;
    static constexpr UINT kIdlePrompt = 0xE001;

    CKTCalculator();
    CKTCalculator(double value, UINT command, CKTEdit* edit);
    CKTCalculator(double value, UINT command, CKTRibbonComboBox* combo);
    ~CKTCalculator() override;

    // ---- the command names (shared with the ribbon's descriptions) ----
    static void InitCommandNames();
    // Empty for an id not in the table.
    static CString GetCommandName(UINT id);
    // The id whose name equals the text, case ignored; 0 when none does.
    static UINT FindCommandByName(LPCSTR name);

    // ---- settings ----
    void SetValue(double value);
    // Copies; a calculator with a window builds, lays out and redraws its keys again.
    void SetExtraCommandTexts(const CStringList& texts);
    void SetExtraCommands(const CList<UINT, UINT>& commands);
    // One floating conversion (f, e or g, "l" allowed) with one double; any
    // other text keeps the format there was.
    void SetDisplayFormat(LPCSTR format);
    CString GetDisplayFormat() const { return displayFormat; }
    // A torn-off copy: the other's value, additional and owner keys,
    // pending operand, memory and display text; its command id is the
    // other's control id.
    void TakeStateOf(const CKTCalculator& other);

    // ---- state ----
    double GetValue() const { return currentValue; }
    double GetPreviousValue() const { return previousValue; }
    double GetMemory() const { return memoryValue; }
    int GetPendingOperation() const { return pendingOp; }
    BOOL IsError() const { return errorState; }
    // What the display shows: "Error" in the error state.
    CString GetDisplayText() const;
    const CStringList& GetExtraCommandTexts() const { return extraTexts; }
    const CList<UINT, UINT>& GetExtraCommands() const { return extraCommands; }
    UINT GetCommandId() const { return commandId; }
    int GetRowCount() const { return rowCount; }
    int GetColumnCount() const { return columnCount; }
    CRect GetDisplayRect() const { return displayRect; }
    int GetHorzMargin() const { return horzMargin; }
    int GetVertMargin() const { return vertMargin; }
    BOOL HasOwner() const { return ownerEdit != nullptr || ownerCombo != nullptr; }
    // The ribbon box that owns the calculator is going: nothing reaches it any longer.
    void ForgetOwnerCombo() { ownerCombo = nullptr; }
    // The key of an index (every button counts, the display first); null for
    // the display and out of range.
    CCalculatorButton* KeyAt(int index) const;
    // The first key of a command id (0 with the digit for digits); -1 when none.
    int FindKey(UINT command, int digit = -1) const;
    CCalculatorDisplay* Display() const;

    // ---- made as a window ----
    // A visible child control at the rectangle; FALSE when the window cannot be made.
    virtual BOOL Create(CWnd* parent, const CRect& rect, UINT id);
    // In place of a dialog's place-holder: the same, plus the extra style bits.
    CWnd* Create(CWnd* parent, UINT id, DWORD style, const CRect& rect, LPVOID param) override;
    // An owner key of a calculator without an owner field.
    virtual void OnUserCommand(UINT /*command*/) {}
    // A key's face through the look; FALSE: nothing more is drawn.
    virtual BOOL DrawButton(CDC* dc, const CRect& rect, CKTToolbarButton* button, int state, UINT command);
    // The display's background and frame; FALSE: no text is drawn.
    virtual BOOL DrawDisplay(CDC* dc, const CRect& rect, const CString& text, BOOL memory);
    // All keys again: display, backspace, the 25 standard keys, the
    // additional ones, the owner's from id 100.
    virtual void Rebuild();
    virtual void PushDigit(int digit);
    // A character (keyDown FALSE) or key-down code; TRUE when it was a key.
    virtual BOOL ProcessKey(int code, BOOL keyDown);
    // The popup forwards its key-downs here.
    BOOL ProcessKey(UINT key) override { return ProcessKey(int(key), TRUE); }

    // A clicked or typed key; always TRUE (no command goes to the owner).
    BOOL OnSendCommand(const CKTToolbarButton* button) override;
    BOOL HandleButtonClick(CKTToolbarButton& button) override { return OnSendCommand(&button); }
    void LayoutButtons() override;
    CSize CalcSize() override;
    BOOL CreateToolBar(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void ShowCommandMessage(UINT command) override;
    BOOL SerializeState(CArchive& archive) override;
    // Keys are no commands of the frame: never disabled by its handlers.
    void OnUpdateCmdUI(CFrameWnd* /*target*/, BOOL /*disableIfNoHandler*/) override {}
    CWnd* GetCommandTarget() const override { return nullptr; }
    BOOL IsListedForCustomization() const override { return FALSE; }
    // A clicked key leaves the focus with the calculator, which takes the keys.
    void RestoreFocus() override {}

    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accHelp(VARIANT child, BSTR* help) override;

    // ---- for the keys' painting ----
    // The tinted faces for a key: digits and "." or the others; null when
    // the face images cannot be shown (none, a palette screen, high contrast).
    CKTToolBarImages* FaceImagesFor(const CCalculatorButton& key);
    // The look a key, the display and the tinting use: the base look for a
    // dialog control without the look's style.
    BOOL UsesPlainLook() const;
    COLORREF KeyTextColor(BOOL ownerKey, UINT command);
    COLORREF DisplayTextColor();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Copies the faces into the digit and operator lists and tints them.
    void OnChangeVisualManager();
    void ApplyPendingOperation();
    void FormatValue();
    void UpdateDisplay();
    void ReleasePressedButton();
    // Closes the popup that holds the calculator (posted: the caller goes on).
    void ClosePopup();

private:
    void ResetState(double value);
    int OnCreateCalculator(LPCREATESTRUCT create);
    void OnDestroyCalculator();
    void OnMouseLeaveCalculator();
    BOOL ProcessCommand(UINT command);
    void RunOwnerCommand(UINT command);
    void OnEquals();
    // The value from the display text ("%lf").
    void ReadDisplay();
    void AddCommandKey(UINT command);
    void AddOwnerKey(UINT command, const CString& text);
    void LoadFaceImages();
    void RefreshKeys();
    void HandOwnerResult();

    double currentValue = 0;
    double previousValue = 0;
    double memoryValue = 0;
    CString displayText;
    int pendingOp = 0;
    UINT commandId = 0;
    CKTEdit* ownerEdit = nullptr;             // not owned
    CKTRibbonComboBox* ownerCombo = nullptr;  // not owned
    int vertMargin = 3;
    int horzMargin = 3;
    CRect displayRect;
    BOOL newNumber = TRUE;
    BOOL errorState = FALSE;
    BOOL afterEquals = FALSE;
    int rowCount = 5;
    int columnCount = 5;
    CStringList extraTexts{10};
    CList<UINT, UINT> extraCommands{10};
    CString displayFormat;
    int pressedButton = -1;
    BOOL typedEquals = FALSE;
    BOOL justComputed = FALSE;
    CKTToolBarImages images;
    CKTToolBarImages digitImages;
    CKTToolBarImages operatorImages;
    HWND ownerEditWindow = nullptr;  // the edit's window when the calculator was made for it
};
