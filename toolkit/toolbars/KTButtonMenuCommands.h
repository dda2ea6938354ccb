// The commands of a toolbar button's menu while the bars are customised.
#pragma once

#include <afx.h>

namespace KTButtonMenu {

constexpr UINT kResetToDefault = 16910;    // "&Reset to Default"
constexpr UINT kCopyButtonImage = 16911;   // "&Copy Button Image"
constexpr UINT kDelete = 16912;            // "&Delete"
constexpr UINT kButtonAppearance = 16913;  // "&Button Appearance..."
constexpr UINT kImage = 16914;             // "&Image"
constexpr UINT kText = 16915;              // "&Text"
constexpr UINT kImageAndText = 16916;      // "Image &and Text"
constexpr UINT kStartGroup = 16917;        // "&Start Group"

}  // namespace KTButtonMenu
