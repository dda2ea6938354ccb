// Key and value names of the workspace's part of the stored state.
#pragma once

inline constexpr const char* kVersionKey = "RUDControlBarVersion";
inline constexpr const char* kMajorValue = "Major";
inline constexpr const char* kMinorValue = "Minor";
inline constexpr const char* kPinnedKey = "Pinned";
inline constexpr const char* kPinnedFilesValue = "PinnedFiles";
inline constexpr const char* kPinnedFoldersValue = "PinnedFolders";
inline constexpr const char* kFileDialogKey = "FileDialog";
inline constexpr const char* kRecentFolderValue = "RecentFolder";
inline constexpr const char* kSplitterOffsetValue = "SplitterOffset";
inline constexpr const char* kWindowPlacementKey = "WindowPlacement";
inline constexpr const char* kMainWindowRectValue = "MainWindowRect";
inline constexpr const char* kFlagsValue = "Flags";
inline constexpr const char* kShowCmdValue = "ShowCmd";
inline constexpr const char* kInputModeValue = "InputMode";
inline constexpr const char* kControlBarsSuffix = "\\ControlBars";
// The section words of toolbars and docking bars called without a path.
inline constexpr const char* kToolBarsSection = "RUDToolBars";
inline constexpr const char* kControlBarsSection = "RUDControlBars";
inline constexpr const char* kRebarKeyFormat = "RUDRebar-%ld";
