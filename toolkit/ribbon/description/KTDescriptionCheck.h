// Collects what a description's readers met while one load runs, in two
// lists: damage (an item never closed, a number beyond 32 bits: the text is
// not what a writer wrote, and the loader refuses it) and what was left out
// of a sound text (an element of a kind nothing makes, nesting past a
// reader's limit: loaded without it, and said). Readers report through the
// static functions, which do nothing while no check is open, so the tag
// manager's other users are not affected.
// Thread contract: user-interface thread only; checks nest, the innermost
// one collects.
#pragma once

#include <afx.h>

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
    Lines m_leftOut;
};
