// Path pieces of the file dialog. A path here separates with '/'; a '\'
// a user typed counts as a separator too.
#pragma once

#include "platform/mfc/CString.h"

inline bool KTIsPathSeparator(char c) { return c == '/' || c == '\\'; }
BOOL KTEndsWithSeparator(const CString& path);
// The index of the last separator; -1 when none.
int KTLastSeparator(const CString& path);
// Up to and including the last separator; empty when none.
CString KTFolderPart(const CString& path);
// After the last separator.
CString KTNamePart(const CString& path);
// The name without its extension and the extension with its dot ("" when none).
void KTSplitFileName(const CString& name, CString& title, CString& extension);
// The path with one trailing separator.
CString KTWithSeparator(const CString& path);
// The last part of a folder path, trailing separators ignored; the path
// itself when it has no separator.
CString KTFolderDisplayName(const CString& path);
// The parent folder's path; empty when the path has no separator.
CString KTParentFolderPath(const CString& path);
