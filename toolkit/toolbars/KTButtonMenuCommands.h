// The commands of a toolbar button's menu while the bars are customised,
// the toolkit menu that holds them and the texts of a bar's reset.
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
constexpr UINT kNewMenuButton = 16918;     // a new menu button (no menu sends it)

constexpr UINT kMenuResource = 16102;      // the menu; its first sub-menu holds the items
constexpr UINT kUntitledText = 16104;      // "<Untitled>"
constexpr UINT kResetQuestion = 16111;     // the reset question, "%s" the bar's caption

}  // namespace KTButtonMenu
