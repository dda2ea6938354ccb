// The resource ids of the toolkit's file dialog and folder browser (in the
// toolkit's resource module): commands, pictures, menus and strings.
#pragma once

#include <windows.h>

namespace KTFileDialogIds {
// commands of the pane's toolbar and keys
constexpr UINT kRefresh = 17385, kUp = 17386, kBack = 17387, kForward = 17388, kNewFolder = 17389,
               kChangeView = 17390;
// the view styles of the view-style menu
constexpr UINT kViewSmallIcons = 59408, kViewLargeIcons = 59409, kViewList = 59410, kViewDetails = 59411;
// pictures and menus: the view-style images (SVG), the toolbar, its images (SVG), the view-style menu
constexpr UINT kViewStyleImages = 17391, kToolbar = 17393, kToolbarImages = 17394, kViewStyleMenu = 17395;
// strings
constexpr UINT kBackTo = 17396, kForwardTo = 17397, kRefreshFolder = 17398, kUpTo = 17399, kFileNotFound = 17400,
               kFileExists = 17401, kFileReadOnly = 17402, kSave = 17403, kSaveAs = 17404, kPathTooLong = 17409,
               kPathNotFound = 17411, kSelectFolder = 17412, kNewFolderName = 17413, kNewFolderNumbered = 17414,
               kFolderDenied = 17424, kNameTooLong = 17425,
               kFolderLabel = 16016, kBrowseFilesOrFolders = 17346, kBrowseForFolder = 17347;
}  // namespace KTFileDialogIds
