// The 2012 studio look's explorer toolbar: its own flat navigation strips
// (buttons and the history arrow's background), the arrow's state, and the
// strips' blue turned into the chosen accent once they are loaded.
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

constexpr UINT kVs12NavButtonsSmall = 17284, kVs12NavFrameSmall = 17285;
constexpr UINT kVs12NavButtonsLarge = 17286, kVs12NavFrameLarge = 17287;
// The blue the strips are drawn in, the one the accent replaces.
constexpr COLORREF kVs12NavBlue = RGB(3, 132, 194);

}  // namespace

UINT CKTVisualManagerVS2012::GetExplorerBackImageId(BOOL large)
{
    return large ? kVs12NavButtonsLarge : kVs12NavButtonsSmall;
}

UINT CKTVisualManagerVS2012::GetExplorerForwardImageId(BOOL large)
{
    return large ? kVs12NavFrameLarge : kVs12NavFrameSmall;
}

int CKTVisualManagerVS2012::GetExplorerNavButtonState(BOOL highlighted, BOOL, BOOL disabled)
{
    if (IsDark()) return disabled ? 4 : highlighted ? 5 : 3;
    return disabled ? 2 : highlighted ? 5 : 4;
}

void CKTVisualManagerVS2012::AdjustExplorerNavImages(CKTToolBarImages& navigation, CKTToolBarImages& background)
{
    if (!IsNormalColorMode() || m_AccentColorType == 0) return;
    navigation.ReplaceColor(kVs12NavBlue, m_clrAccent);
    if (background.GetCount() > 0) background.ReplaceColor(kVs12NavBlue, m_clrAccent);
}
