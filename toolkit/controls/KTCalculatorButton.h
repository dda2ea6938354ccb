// A key of the calculator bar: a digit, a calculator command or an owner's
// key, with the keyboard codes that press it and the face image it shows.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/toolbars/KTToolbarButton.h"

class CKTCalculator;

class CCalculatorButton : public CKTToolbarButton {
    DECLARE_SERIAL(CCalculatorButton)
public:
    // keyFlags bits: the first (second) key is a key-down code, else a character.
    static constexpr int kKey1Down = 0x1, kKey2Down = 0x2;

    // The digit 0 key.
    CCalculatorButton();
    // A digit key: typed as its character, drawn with its own image.
    explicit CCalculatorButton(int digit);
    // A command key; an empty label takes the command's name.
    CCalculatorButton(UINT command, LPCSTR label, int key1 = 0, int key2 = 0, int keyFlags = 0, BOOL ctrlKey = FALSE,
                      BOOL ownerCommand = FALSE);

    // Whether a character (keyDown FALSE) or key-down code presses the key
    // with Ctrl held or not.
    BOOL MatchesKey(int code, BOOL keyDown, BOOL ctrlHeld) const;
    BOOL IsDigitKey() const { return digit >= 0; }

    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    void OnAttachToParent(CWnd* parent) override;
    BOOL FillAccData(CWnd* window, CKTAccessibilityData& data) const override;

    short digit = 0;            // 0 to 9; -1 for every other key
    UINT keyCommand = 0;        // calculator command id, 0 for digits
    int key1 = 0;               // 0: none
    int key2 = 0;
    CKTCalculator* calculator = nullptr;  // the bar, once attached
    int keyFlags = 0;
    BOOL ctrlKey = FALSE;       // the keys press it only with Ctrl held
    BOOL ownerCommand = FALSE;  // an owner-defined key
    int imageIndex = -1;        // into the tinted faces; -1: the label is drawn

    // The bar's button command of a key (the toolbar runs only non-zero ones).
    static UINT ButtonCommandOf(UINT command, int digit);
    // The face image of a command id: id + 9 for 1 to 16, id - 24 for 50 to 59.
    static int ImageOfCommand(UINT command);
};
