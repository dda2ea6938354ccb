/*
 * Decides which marker style is in force and which bitmap belongs to each style and kind.
 * MarkerStyle asks three sources in turn: custom images, the docking manager's smart theme, then
 * the current look through LookStyle. The style it returns is what callers pass to the id lookups,
 * where 0 means there is no image.
 */
#include "toolkit/docking/KTSmartDockingParams.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Left, right, top, bottom, centre.
constexpr UINT kStyle1[] = {17035, 17037, 17033, 17034, 17036};
constexpr UINT kStyle2[] = {17127, 17129, 17125, 17126, 17128};
// Style 2 is the one style with separate highlighted images.
constexpr UINT kStyle2Hot[] = {17132, 17134, 17130, 17131, 17133};
constexpr UINT kStyle3[] = {17143, 17145, 17141, 17142, 17144};
constexpr UINT kStyle4[] = {17290, 17292, 17288, 17289, 17291};

// The current look's marker style.
int LookStyle()
{
    CKTVisualManager* look = CKTVisualManager::CurrentOrNull();
    if (look == nullptr) return 1;
    // The studio looks name their own alpha styles on a display fit for them;
    // the others answer 1, or 2 on such a display.
    const BOOL alphaFit = globalData.nBitsPerPixel > 8 && !globalData.bIsBlackHighContrast &&
                          !globalData.bIsWhiteHighContrast && globalData.bLayeredWindows;
    // A studio style of 3 or 4 counts only on a fit display. With 8 bits per pixel, a look that
    // answers 3 falls through and ends at 1.
    const int studio = look->IsSmartDockingThemed();
    if (alphaFit && (studio == 3 || studio == 4)) return studio;
    const int style = look->GetSmartDockingTheme();
    return style == 2 && alphaFit ? 2 : 1;
}

}  // namespace

CKTSmartDockingParams& CKTSmartDockingParams::Get()
{
    static CKTSmartDockingParams params;
    return params;
}

// Assigns over the one object, so references obtained from Get stay valid and see the defaults.
void CKTSmartDockingParams::Reset() { Get() = CKTSmartDockingParams(); }

int CKTSmartDockingParams::MarkerStyle() const
{
    // The left image alone decides whether the set counts as custom.
    if (customImages[kLeft] != 0) return 0;
    const int theme = CKTDockManager::GetSmartTheme();
    // A theme from 1 to 4 is taken as it is, without the display checks that LookStyle makes.
    if (theme > 0 && theme <= 4) return theme;
    return LookStyle();
}

UINT CKTSmartDockingParams::DefaultImageId(int style, int kind, BOOL highlighted)
{
    if (kind < 0 || kind >= kKinds) return 0;
    switch (style) {
    case 1: return highlighted ? 0 : kStyle1[kind];
    case 2: return highlighted ? kStyle2Hot[kind] : kStyle2[kind];
    case 3: return highlighted ? 0 : kStyle3[kind];
    case 4: return highlighted ? 0 : kStyle4[kind];
    default: return 0;
    }
}

UINT CKTSmartDockingParams::DefaultBackgroundId(int style)
{
    switch (style) {
    case 2: return 17135;
    case 3: return 17146;
    case 4: return 17293;
    default: return 0;
    }
}
