/*
 * Gives a calculator key its non-zero button command, its label, the keyboard codes that press it
 * and its face image. The constructors set these from a digit or a command id; OnAttachToParent
 * later supplies the calculator, and Paint draws nothing without it. Painting lets the calculator
 * draw the background first, then uses a tinted face if there is one and falls back to the label.
 */
#include "toolkit/controls/KTCalculatorButton.h"

#include <cstdio>

#include "toolkit/controls/KTCalculator.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/toolbars/KTToolBarClass.h"

IMPLEMENT_SERIAL(CCalculatorButton, CKTToolbarButton, 1)

namespace {

// The bar's command of a digit key: digits carry no calculator command.
constexpr UINT kDigitButtonCommand = 0x7F00;
constexpr int kKeyStateNormal = 0, kKeyStatePressed = 1, kKeyStateHot = 2;
constexpr int kAccStateFocusable = 0x4;

}  // namespace

CCalculatorButton::CCalculatorButton() : CCalculatorButton(0) {}

// The flags stay 0, so '0' + d is matched as a typed character, not as a key-down code.
CCalculatorButton::CCalculatorButton(int d)
    : CKTToolbarButton(ButtonCommandOf(0, d), -1, nullptr, FALSE, TRUE), digit(short(d)), key1('0' + d),
      imageIndex(d)
{
    m_strText.Format("%d", d);
}

CCalculatorButton::CCalculatorButton(UINT command, LPCSTR label, int firstKey, int secondKey, int flags, BOOL ctrl,
                                     BOOL owner)
    : CKTToolbarButton(ButtonCommandOf(command, -1), -1, nullptr, FALSE, TRUE), digit(-1), keyCommand(command),
      key1(firstKey), key2(secondKey), keyFlags(flags), ctrlKey(ctrl), ownerCommand(owner),
      imageIndex(owner ? -1 : ImageOfCommand(command))
{
    m_strText = label != nullptr && *label != '\0' ? CString(label) : CKTCalculator::GetCommandName(command);
}

UINT CCalculatorButton::ButtonCommandOf(UINT command, int d)
{
    // Digit 7 becomes 0x7F07; the offset keeps even the 0 key's command non-zero, so the toolbar
    // runs it.
    return command != 0 ? command : kDigitButtonCommand + UINT(d);
}

int CCalculatorButton::ImageOfCommand(UINT command)
{
    // Digits use images 0 to 9, so commands 1 to 16 follow as 10 to 25 and 50 to 59 as 26 to 35.
    if (command >= 1 && command <= 16) return int(command) + 9;
    if (command >= 50 && command <= 59) return int(command) - 24;
    return -1;
}

BOOL CCalculatorButton::MatchesKey(int code, BOOL keyDown, BOOL ctrlHeld) const
{
    // A key that needs Ctrl refuses without it, but a plain key still matches while Ctrl is held.
    // The flags are compared with keyDown by equality, so callers must pass exactly TRUE or FALSE.
    if (!ctrlHeld && ctrlKey) return FALSE;
    const BOOL firstDown = (keyFlags & kKey1Down) != 0, secondDown = (keyFlags & kKey2Down) != 0;
    return (key1 != 0 && code == key1 && firstDown == keyDown) || (key2 != 0 && code == key2 && secondDown == keyDown);
}

void CCalculatorButton::OnAttachToParent(CWnd* parent)
{
    CKTToolbarButton::OnAttachToParent(parent);
    if (auto* bar = dynamic_cast<CKTCalculator*>(parent)) calculator = bar;
}

void CCalculatorButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages*, BOOL, BOOL, BOOL highlighted, BOOL, BOOL)
{
    if (calculator == nullptr || dc == nullptr) return;
    int state = kKeyStateNormal;
    if (!KTToolBarClass::IsCustomizeMode()) {
        // Pressed or checked wins over hot; while customizing, the state stays normal.
        if ((m_nStyle & (kPressed | kChecked)) != 0) state = kKeyStatePressed;
        else if (highlighted) state = kKeyStateHot;
    }
    if (!calculator->DrawButton(dc, rect, this, state, keyCommand)) return;
    CKTToolBarImages* faces = imageIndex >= 0 ? calculator->FaceImagesFor(*this) : nullptr;
    if (faces != nullptr) {
        CRect face = rect;
        // An even height centres the 20-high face without a half pixel: a 23-high key uses 22.
        if (face.Height() % 2 != 0) --face.bottom;
        faces->DrawInRect(dc->GetSafeHdc(), face, imageIndex, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre);
        return;
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(calculator->KeyTextColor(ownerCommand, keyCommand));
    CRect text = rect;
    dc->DrawText(m_strText, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
}

BOOL CCalculatorButton::FillAccData(CWnd* window, CKTAccessibilityData& data) const
{
    CKTToolbarButton::FillAccData(window, data);
    if ((m_nStyle & kPressed) == 0) data.m_bAccState |= kAccStateFocusable;
    return TRUE;
}
