// Collects what a description's readers met while one read runs, in two
// lists: damage (an item never closed, a number that is no whole number or
// beyond 32 bits, a value of a form no writer writes: the text is not what a
// writer wrote, and the reading refuses it) and what was left out of a sound
// text (an element of a kind nothing makes, an item no reader knows,
// nesting past a reader's limit: read without it, and said). Readers report
// through the static functions, which do nothing while no check is open, so
// the tag manager's other users are not affected. The names readers ask for
// are noted too, so that once the read is over the items nobody asked for
// can be told.
// Thread contract: user-interface thread only; checks nest, the innermost
// one collects.
#pragma once

#include <afx.h>

#include <set>
#include <string>
#include <vector>

class CKTDescriptionCheck {
public:
    // Lines past this many in one list are counted in its last line only.
    static constexpr size_t kMaxLines = 16;

    CKTDescriptionCheck();
    ~CKTDescriptionCheck();
    CKTDescriptionCheck(const CKTDescriptionCheck&) = delete;
    CKTDescriptionCheck& operator=(const CKTDescriptionCheck&) = delete;

    static void ReportDamage(const CString& problem);
    static void ReportLeftOut(const CString& what);
    // The damage reported to the open check so far (0 without one): a
    // reader that would say more about a value says nothing when the value's
    // parts already said it.
    static size_t DamageCount();
    // A reader asked for the items of that name (in any text, at any depth).
    static void NoteAsked(LPCSTR name);
    // A reader leaves the items of that name unread on purpose (a part its
    // flags exclude): they are known, and what lies inside is not looked at.
    static void NotePassedOver(LPCSTR name);
    // A reader leaves this text unread on purpose (nesting past its limit):
    // the line is said as left out, and the items in the text count as known.
    static void ReportLeftUnread(const CString& what, const CString& text);

    // Once the read is over: every item of the text whose name no reader
    // asked for is left out, said once per name; what lies inside such an
    // item, or inside one passed over, is not looked at.
    void ReportUnknownItems(const CString& text);

    const std::vector<CString>& GetDamage() const { return m_damage.lines; }
    const std::vector<CString>& GetLeftOut() const { return m_leftOut.lines; }

private:
    struct Lines {
        void Add(const CString& line);

        std::vector<CString> lines;
        size_t dropped = 0;  // lines beyond kMaxLines
    };

    static CKTDescriptionCheck* s_active;

    CKTDescriptionCheck* m_previous;  // the check this one hides, restored when it closes
    Lines m_damage;
    size_t m_damageCount = 0;  // every line reported, those dropped too
    Lines m_leftOut;
    std::set<std::string, std::less<>> m_asked;
    std::set<std::string, std::less<>> m_passedOver;
};
