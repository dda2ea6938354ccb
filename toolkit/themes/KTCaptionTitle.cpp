/*
 * Separates the application title from the document name by comparing one end of the caption text
 * with the frame's title.
 */
#include "toolkit/themes/KTCaptionTitle.h"

#include <algorithm>

namespace {

constexpr int kSeparatorLength = 3;  // " - "

}  // namespace

KTCaptionParts KTSplitCaptionText(const CString& text, const CString& frameTitle, BOOL addToTitle, BOOL prefixTitle)
{
    KTCaptionParts parts;
    parts.title = text;
    if (!addToTitle) return parts;
    if (frameTitle.IsEmpty()) {
        parts.title.Empty();
        parts.document = text;
        return parts;
    }
    const int length = text.GetLength();
    const int titleLength = frameTitle.GetLength();
    if (titleLength > length) return parts;
    // "App - Doc" with the title "App" gives 6, so the parts are "App - " and "Doc". For the text
    // "App" alone the minimum holds it at 3.
    const int partLength = std::min(length, titleLength + kSeparatorLength);
    if (!prefixTitle && text.Left(titleLength) == frameTitle) {
        parts.title = text.Left(partLength);
        parts.document = text.Mid(partLength);
    } else if (prefixTitle && text.Right(titleLength) == frameTitle) {
        parts.title = text.Right(partLength);
        parts.document = text.Left(length - partLength);
    }
    return parts;
}
