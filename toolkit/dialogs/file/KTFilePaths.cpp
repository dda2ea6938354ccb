/*
 * Cuts path strings into folder, name, extension and parent by character position alone, without
 * looking at the disk. KTLastSeparator finds where a path is cut, and the folder helpers first
 * strip trailing separators, so "a/b/" and "a/b" give the same answer.
 */
#include "toolkit/dialogs/file/KTFilePaths.h"

BOOL KTEndsWithSeparator(const CString& path)
{
    return !path.IsEmpty() && KTIsPathSeparator(path[path.GetLength() - 1]);
}

int KTLastSeparator(const CString& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (KTIsPathSeparator(path[i])) return i;
    return -1;
}

CString KTFolderPart(const CString& path) { return path.Left(KTLastSeparator(path) + 1); }

CString KTNamePart(const CString& path) { return path.Mid(KTLastSeparator(path) + 1); }

void KTSplitFileName(const CString& name, CString& title, CString& extension)
{
    const int dot = name.ReverseFind('.');
    if (dot <= 0) {  // a leading dot names a hidden file, not an extension
        title = name;
        extension.Empty();
        return;
    }
    // The last dot decides: "archive.tar.gz" becomes "archive.tar" and ".gz".
    title = name.Left(dot);
    extension = name.Mid(dot);
}

CString KTWithSeparator(const CString& path) { return KTEndsWithSeparator(path) ? path : path + '/'; }

static CString WithoutTrailingSeparators(CString path)
{
    while (path.GetLength() > 1 && KTEndsWithSeparator(path)) path = path.Left(path.GetLength() - 1);
    return path;
}

CString KTFolderDisplayName(const CString& path)
{
    const CString trimmed = WithoutTrailingSeparators(path);
    const int slash = KTLastSeparator(trimmed);
    // A root such as "/" survives the trimming, so its separator is also its last character and it
    // is shown as it stands.
    if (slash < 0 || slash == trimmed.GetLength() - 1) return trimmed;
    return trimmed.Mid(slash + 1);
}

CString KTParentFolderPath(const CString& path)
{
    const CString trimmed = WithoutTrailingSeparators(path);
    const int slash = KTLastSeparator(trimmed);
    if (slash < 0 || trimmed.GetLength() <= 1) return {};
    // "/usr" gives the root "/", while "/usr/lib/" gives "/usr".
    return slash == 0 ? trimmed.Left(1) : trimmed.Left(slash);
}
