// The two parts of a frame's caption text: the application title (with its
// three-character separator) and the document name, as the caption draws
// them in two colours.
#pragma once

#include <afx.h>

struct KTCaptionParts {
    CString title;
    CString document;
};

// Splits a frame's window text by the frame's own title. Without
// addToTitle the whole text is the title. With it: an empty frame title
// makes the whole text the document; the title part is the title and the
// three characters after it only when the text starts with the title
// (prefixTitle: the three characters before it, when the text ends with
// it); a title found elsewhere, or none, leaves the whole text the title.
// Every part is a piece of the text, never read past its end.
KTCaptionParts KTSplitCaptionText(const CString& text, const CString& frameTitle, BOOL addToTitle,
                                  BOOL prefixTitle);
