// The colour dialog ("comdlg32.dll"): ChooseColorA runs it modally owned
// by hwndOwner. 48 basic colours and the caller's 16 custom colours
// (lpCustColors, read at the start and written back on OK); CC_RGBINIT
// starts from rgbResult (selected in the grid when it is a basic colour);
// CC_FULLOPEN shows the part that defines colours at once (the spectrum,
// the luminance bar, the hue, saturation, luminance, red, green and blue
// fields, Add to Custom Colors), which the Define Custom Colors button
// otherwise opens and CC_PREVENTFULLOPEN forbids. Any colour is accepted
// (CC_ANYCOLOR, CC_SOLIDCOLOR). OK answers TRUE with rgbResult; Cancel
// FALSE with CommDlgExtendedError 0 and nothing written.
#pragma once

#include "platform/commdlg/FindReplace.h"

typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagCHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 colours
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} CHOOSECOLORA, *LPCHOOSECOLORA;
typedef CHOOSECOLORA CHOOSECOLOR;
typedef LPCHOOSECOLORA LPCHOOSECOLOR;

#define CC_RGBINIT 0x00000001u
#define CC_FULLOPEN 0x00000002u
#define CC_PREVENTFULLOPEN 0x00000004u
#define CC_SHOWHELP 0x00000008u
#define CC_ENABLEHOOK 0x00000010u
#define CC_ENABLETEMPLATE 0x00000020u
#define CC_ENABLETEMPLATEHANDLE 0x00000040u
#define CC_SOLIDCOLOR 0x00000080u
#define CC_ANYCOLOR 0x00000100u

BOOL ChooseColorA(LPCHOOSECOLORA record);
#define ChooseColor ChooseColorA

namespace marlevo::commdlg {

constexpr int kBasicColourColumns = 8;
constexpr int kBasicColourCount = 48;
constexpr int kCustomColourCount = 16;
// The basic colours, row by row.
const COLORREF* BasicColours();

}  // namespace marlevo::commdlg
