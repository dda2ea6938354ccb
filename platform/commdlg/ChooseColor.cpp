/*
 * Runs the colour dialog around one ColourChoice that lives on ChooseColorA's stack and reaches
 * the dialog procedure through DWLP_USER. Typed numbers, picked swatches, the spectrum and the
 * luminance bar all end in SetColour or SetHsl, which work out the other form of the colour and
 * let ShowColour refresh the controls. The caller's record is only read until OK, when the custom
 * colours and the result are written back.
 */
#include "platform/commdlg/ChooseColor.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/commdlg/ColourControls.h"
#include "platform/commdlg/ColourSpace.h"
#include "platform/commdlg/CommDlgRes.h"
#include "platform/controls/EditMessages.h"

namespace marlevo::commdlg {

namespace {

// Six rows from light to dark across eight hues.
const COLORREF kBasic[kBasicColourCount] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

// The controls of the part that defines colours.
constexpr int kDefiningPart[] = {COLOR_RAINBOW, COLOR_LUMSCROLL, COLOR_CURRENT, stc3, stc4, stc5, COLOR_HUE,
                                 COLOR_SAT, COLOR_LUM, 0x0445, 0x0446, 0x0447, COLOR_RED, COLOR_GREEN,
                                 COLOR_BLUE, COLOR_ADD};

// Holds the current colour twice, as RGB and as hue, saturation and luminance; SetColour and
// SetHsl change both together so that they stay in step.
struct ColourChoice {
    LPCHOOSECOLORA record;
    COLORREF colour = 0;
    Hsl hsl{0, 0, 0};
    int nextCustom = 0;      // where Add puts a colour when no custom cell is selected
    bool updating = false;   // fields being set by the dialog, not typed
    int fullWidth = 0;       // the window's width with the defining part
};

// Writes the current colour into the fields and pickers. The field being typed in is skipped, so
// its text and caret are not disturbed: after 300 is typed into red the field still reads 300
// while the colour holds 255. A typedField of 0 matches no field, and all six are written.
void ShowColour(HWND dialog, ColourChoice& choice, int typedField)
{
    // SetDlgItemInt makes an edit control send EN_CHANGE before it returns. Without this flag
    // ColourProc would take those writes for typing and convert the colour again from each
    // half-updated field.
    choice.updating = true;
    const int fields[] = {COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE};
    const int values[] = {choice.hsl.hue, choice.hsl.saturation, choice.hsl.luminance,
                          GetRValue(choice.colour), GetGValue(choice.colour), GetBValue(choice.colour)};
    for (size_t i = 0; i < std::size(fields); ++i) {
        if (fields[i] != typedField) SetDlgItemInt(dialog, fields[i], UINT(values[i]), FALSE);
    }
    SetSwatches(GetDlgItem(dialog, COLOR_CURRENT), {choice.colour}, 1);
    SetShownColour(GetDlgItem(dialog, COLOR_RAINBOW), choice.hsl);
    SetShownColour(GetDlgItem(dialog, COLOR_LUMSCROLL), choice.hsl);
    choice.updating = false;
}

void SetColour(HWND dialog, ColourChoice& choice, COLORREF colour, int typedField = 0)
{
    choice.colour = colour;
    choice.hsl = ToHsl(colour);
    ShowColour(dialog, choice, typedField);
}

// The given hue, saturation and luminance are kept as they are and not derived again from the RGB
// value. A grey has no hue of its own, so a round trip would lose the hue the user had set once
// saturation reached 0.
void SetHsl(HWND dialog, ColourChoice& choice, Hsl hsl, int typedField = 0)
{
    choice.hsl = hsl;
    choice.colour = FromHsl(hsl);
    ShowColour(dialog, choice, typedField);
}

void ShowDefiningPart(HWND dialog, ColourChoice& choice, bool show)
{
    // The controls are hidden as well as cut off by the narrower window, since visible ones
    // outside it could still be reached with Tab.
    for (int id : kDefiningPart) ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
    RECT window{};
    GetWindowRect(dialog, &window);
    // 148 is the width, in dialog units, of the dialog without the defining part; MapDialogRect
    // turns it into pixels for the dialog's font.
    RECT base{0, 0, 148, 0};
    MapDialogRect(dialog, &base);
    RECT client{};
    GetClientRect(dialog, &client);
    // SetWindowPos takes the outer width, so the borders are added to the client width. If the
    // window is 460 wide and its client area 454, the frame is 6, and a mapped base of 222 gives a
    // window of 228.
    const int frame = (window.right - window.left) - (client.right - client.left);
    SetWindowPos(dialog, nullptr, 0, 0, show ? choice.fullWidth : base.right + frame, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EnableWindow(GetDlgItem(dialog, COLOR_MIX), !show && (choice.record->Flags & CC_PREVENTFULLOPEN) == 0);
}

void Initialise(HWND dialog, ColourChoice& choice)
{
    const LPCHOOSECOLORA record = choice.record;
    RECT window{};
    GetWindowRect(dialog, &window);
    // Measured before ShowDefiningPart may narrow the window, because this is the width it goes
    // back to when the part is opened.
    choice.fullWidth = window.right - window.left;
    SetSwatches(GetDlgItem(dialog, COLOR_BOX1), std::vector<COLORREF>(kBasic, kBasic + kBasicColourCount),
                kBasicColourColumns);
    // The control gets a copy of the caller's 16 colours. Add changes only that copy, which is why
    // Cancel leaves the caller's array as it was.
    SetSwatches(GetDlgItem(dialog, COLOR_CUSTOM1),
                std::vector<COLORREF>(record->lpCustColors, record->lpCustColors + kCustomColourCount),
                kBasicColourColumns);
    for (int id : {COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE})
        SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, 3, 0);
    // The top byte is masked off so that the value can equal a table entry, whose top byte is 0.
    const COLORREF start = (record->Flags & CC_RGBINIT) != 0 ? (record->rgbResult & 0x00FFFFFFu) : RGB(0, 0, 0);
    SetColour(dialog, choice, start);
    // The first match wins: RGB(64, 0, 64) stands in the table at 38 and at 46, and cell 38 is
    // selected. This has to follow SetSwatches, which clears the selection.
    const COLORREF* basic = std::find(kBasic, kBasic + kBasicColourCount, start);
    if ((record->Flags & CC_RGBINIT) != 0 && basic != kBasic + kBasicColourCount)
        SelectSwatch(GetDlgItem(dialog, COLOR_BOX1), int(basic - kBasic));
    if ((record->Flags & CC_SHOWHELP) == 0) ShowWindow(GetDlgItem(dialog, pshHelp), SW_HIDE);
    // CC_PREVENTFULLOPEN wins when both flags are given.
    ShowDefiningPart(dialog, choice, (record->Flags & CC_FULLOPEN) != 0 && (record->Flags & CC_PREVENTFULLOPEN) == 0);
}

void Typed(HWND dialog, ColourChoice& choice, int id)
{
    BOOL translated = FALSE;
    const int value = int(GetDlgItemInt(dialog, id, &translated, FALSE));
    // An empty field does not translate, so clearing it to type a new number leaves the colour
    // alone.
    if (!translated) return;
    // Numbers above a field's range are cut to its top instead of refused: 300 counts as 255 for
    // red, 239 for hue and 240 for saturation or luminance.
    const BYTE channel = BYTE(std::min(value, 255));
    COLORREF colour = choice.colour;
    Hsl hsl = choice.hsl;
    switch (id) {
    case COLOR_RED: colour = RGB(channel, GetGValue(colour), GetBValue(colour)); break;
    case COLOR_GREEN: colour = RGB(GetRValue(colour), channel, GetBValue(colour)); break;
    case COLOR_BLUE: colour = RGB(GetRValue(colour), GetGValue(colour), channel); break;
    case COLOR_HUE: hsl.hue = std::min(value, 239); break;
    case COLOR_SAT: hsl.saturation = std::min(value, 240); break;
    case COLOR_LUM: hsl.luminance = std::min(value, 240); break;
    default: return;
    }
    // Each group goes through the setter that takes its values as given and derives the others, so
    // a typed hue is not altered by conversion to RGB and back.
    if (id == COLOR_RED || id == COLOR_GREEN || id == COLOR_BLUE) SetColour(dialog, choice, colour, id);
    else SetHsl(dialog, choice, hsl, id);
}

void AddCustom(HWND dialog, ColourChoice& choice)
{
    HWND custom = GetDlgItem(dialog, COLOR_CUSTOM1);
    int slot = SelectedSwatch(custom);
    // With no custom cell selected the cells are filled in turn, and after 15 the next is (15 + 1)
    // % 16 = 0. Overwriting a selected cell does not move that turn on.
    if (slot < 0) {
        slot = choice.nextCustom;
        choice.nextCustom = (choice.nextCustom + 1) % kCustomColourCount;
    }
    SetSwatch(custom, slot, choice.colour);
}

void Picked(HWND dialog, ColourChoice& choice, int id)
{
    HWND control = GetDlgItem(dialog, id);
    switch (id) {
    case COLOR_BOX1:
    case COLOR_CUSTOM1: {
        const int index = SelectedSwatch(control);
        if (index < 0) return;
        // Only one of the two grids shows a selection. Clearing the custom grid after a basic
        // colour is picked also makes Add use the next cell in turn. SelectSwatch sends no
        // notification, so this does not come back here.
        SelectSwatch(GetDlgItem(dialog, id == COLOR_BOX1 ? COLOR_CUSTOM1 : COLOR_BOX1), -1);
        SetColour(dialog, choice, Swatches(control)[size_t(index)]);
        return;
    }
    case COLOR_RAINBOW: {
        const Hsl shown = ShownColour(control);
        // The spectrum decides hue and saturation only, and the luminance is carried over from the
        // current choice; the bar below does the reverse.
        SetHsl(dialog, choice, Hsl{shown.hue, shown.saturation, choice.hsl.luminance});
        return;
    }
    case COLOR_LUMSCROLL:
        SetHsl(dialog, choice, Hsl{choice.hsl.hue, choice.hsl.saturation, ShownColour(control).luminance});
        return;
    // A pick from another control, such as the swatch that shows the current colour, changes
    // nothing.
    default:
        return;
    }
}

INT_PTR CALLBACK ColourProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Initialise(dialog, *reinterpret_cast<ColourChoice*>(lParam));
        return TRUE;
    }
    auto* choice = reinterpret_cast<ColourChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no stored pointer and are left to the default
    // handling.
    if (choice == nullptr || message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    switch (id) {
    case IDOK: {
        const std::vector<COLORREF>& custom = Swatches(GetDlgItem(dialog, COLOR_CUSTOM1));
        // Swatches gives an empty list when the control has no state, so the count copied is
        // limited by what is there.
        std::copy_n(custom.begin(), std::min<size_t>(custom.size(), kCustomColourCount),
                    choice->record->lpCustColors);
        choice->record->rgbResult = choice->colour;
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case COLOR_MIX:
        ShowDefiningPart(dialog, *choice, true);
        // ShowDefiningPart has just disabled the button that was pressed, so the focus is moved to
        // a control that can take keys.
        SetFocus(GetDlgItem(dialog, COLOR_RED));
        return TRUE;
    case COLOR_ADD:
        AddCustom(dialog, *choice);
        return TRUE;
    case COLOR_HUE:
    case COLOR_SAT:
    case COLOR_LUM:
    case COLOR_RED:
    case COLOR_GREEN:
    case COLOR_BLUE:
        if (HIWORD(wParam) == EN_CHANGE && !choice->updating) Typed(dialog, *choice, id);
        return TRUE;
    default:
        // The swatch and picker controls report with kColourPicked in the high word, so other
        // commands with these ids pass by.
        if (HIWORD(wParam) == kColourPicked) Picked(dialog, *choice, id);
        return FALSE;
    }
}

}  // namespace

const COLORREF* BasicColours() { return kBasic; }

}  // namespace marlevo::commdlg

BOOL ChooseColorA(LPCHOOSECOLORA record)
{
    using namespace marlevo::commdlg;
    // Cleared first, so that a cancelled dialog, which sets no error below, reads as 0 and not as
    // the failure of an earlier call.
    SetExtendedError(0);
    if (record == nullptr || record->lStructSize != sizeof(CHOOSECOLORA)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    // A null owner is allowed, but a handle that no longer names a window is refused before the
    // dialog is made.
    if (record->lpCustColors == nullptr || (record->hwndOwner != nullptr && !IsWindow(record->hwndOwner))) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    // The control classes must exist before the dialog is created, or creating its colour controls
    // would fail.
    RegisterColourControls();
    // A local is enough because DialogBoxParamA returns only after the dialog has ended.
    ColourChoice choice{record};
    const INT_PTR answer = DialogBoxParamA(GetModuleHandleA("comdlg32.dll"), MAKEINTRESOURCEA(IDD_CHOOSECOLOR),
                                           record->hwndOwner, ColourProc, reinterpret_cast<LPARAM>(&choice));
    // -1 means that the dialog could not be made; IDCANCEL falls through to FALSE with the error
    // still 0.
    if (answer == -1) {
        SetExtendedError(CDERR_FINDRESFAILURE);
        return FALSE;
    }
    return answer == IDOK ? TRUE : FALSE;
}
