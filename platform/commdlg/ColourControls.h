// The colour dialog's own controls: a grid of swatches (the basic and the
// custom colours, and the one-cell preview), the hue and saturation
// spectrum and the luminance bar. Each tells its parent of a pick with
// WM_COMMAND (its id, kColourPicked); the parent asks what was picked.
#pragma once

#include <vector>

#include <windows.h>

#include "platform/commdlg/ColourSpace.h"

#define COLOURSWATCHES_CLASS "ComDlgColourSwatches"
#define COLOURSPECTRUM_CLASS "ComDlgColourSpectrum"
#define COLOURLUMINANCE_CLASS "ComDlgColourLuminance"

namespace marlevo::commdlg {

constexpr WORD kColourPicked = 1;

// Registers the three classes (once; any thread).
void RegisterColourControls();

// Swatches: the colours in rows of `columns`; the selected cell (-1: none).
void SetSwatches(HWND swatches, const std::vector<COLORREF>& colours, int columns);
void SetSwatch(HWND swatches, int index, COLORREF colour);
const std::vector<COLORREF>& Swatches(HWND swatches);
int SelectedSwatch(HWND swatches);
void SelectSwatch(HWND swatches, int index);

// The spectrum's and the bar's marks follow the colour; a pick changes
// hue and saturation (spectrum) or luminance (bar).
void SetShownColour(HWND control, Hsl colour);
Hsl ShownColour(HWND control);

}  // namespace marlevo::commdlg
