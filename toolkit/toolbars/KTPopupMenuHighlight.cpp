// The words the popup menus show highlighted in their texts, and drawing a
// text with them.
#include <afx.h>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTHighlightedText.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// As a background this turns highlighting off, even when words are set.
constexpr COLORREF kOff = COLORREF(-1);

struct HighlightState {
    CStringList words;
    COLORREF background = kOff;
    COLORREF text = CKTPopupMenu::kLookColor;
};

// One state serves all popup menus; it is built on first use.
HighlightState& State()
{
    static HighlightState state;
    return state;
}

}  // namespace

void CKTPopupMenu::SetHighlightWords(const CStringList& words, COLORREF background, COLORREF text)
{
    HighlightState& state = State();
    state.words.RemoveAll();
    for (POSITION at = words.GetHeadPosition(); at != nullptr;) {
        CString word = words.GetNext(at);
        // Empty words are dropped, so a list of nothing but empty strings leaves highlighting off.
        if (!word.IsEmpty()) state.words.AddTail(word);
    }
    state.background = background;
    state.text = text;
}

BOOL CKTPopupMenu::HasHighlightWords() { return !State().words.IsEmpty() && State().background != kOff; }

const CStringList& CKTPopupMenu::HighlightWords() { return State().words; }

COLORREF CKTPopupMenu::HighlightBackground()
{
    // The look's colour is fetched on each call, not stored, so a later change of the global
    // colours is picked up.
    return State().background == kLookColor ? KTGetGlobalData().clrHilite : State().background;
}

COLORREF CKTPopupMenu::HighlightText()
{
    return State().text == kLookColor ? KTGetGlobalData().clrTextHilite : State().text;
}

// Marks at most one word: the first in list order that occurs in the text, at its first place.
// With "as" and "save" set, "Save As" is marked at 5 for 2 characters, because "as" comes first in
// the list. Case is ignored by comparing upper-case copies, while the text is drawn as given.
// Without a match it is drawn plainly, and a null dc returns 0.
int DrawTextWithHighlights(CDC* dc, const CString& text, CRect rect, UINT format)
{
    if (dc == nullptr) return 0;
    // Mirrored images mirror the text's measures too: the mark would miss its word.
    if (CKTPopupMenu::HasHighlightWords() && !CKTToolBarImages::IsRightToLeft()) {
        CString upper = text;
        upper.MakeUpper();
        const CStringList& words = CKTPopupMenu::HighlightWords();
        for (POSITION at = words.GetHeadPosition(); at != nullptr;) {
            CString word = words.GetNext(at);
            word.MakeUpper();
            const int start = upper.Find(word);
            if (start < 0) continue;
            return KTGetGlobalUtils().DrawTextWithHighlight(dc, text, rect, format, start, word.GetLength(),
                                                            CKTPopupMenu::HighlightBackground(),
                                                            CKTPopupMenu::HighlightText());
        }
    }
    return dc->DrawText(text, &rect, format);
}
