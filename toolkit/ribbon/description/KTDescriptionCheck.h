// Collects what a description's readers met but could not take as written
// (a number beyond 32 bits, an element kind that nothing makes) while one
// load runs, so that the loader refuses the text instead of answering with
// data lost. Readers report through the static Report, which does nothing
// while no check is open: the tag manager's other users are not affected.
// Thread contract: user-interface thread only; checks nest, the innermost
// one collects.
#pragma once

#include <afx.h>

#include <vector>

class CKTDescriptionCheck {
public:
    // Problems past this many are counted in the last line only.
    static constexpr size_t kMaxProblems = 16;

    CKTDescriptionCheck();
    ~CKTDescriptionCheck();
    CKTDescriptionCheck(const CKTDescriptionCheck&) = delete;
    CKTDescriptionCheck& operator=(const CKTDescriptionCheck&) = delete;

    static void Report(const CString& problem);

    bool IsClean() const { return m_problems.empty(); }
    const std::vector<CString>& GetProblems() const { return m_problems; }

private:
    static CKTDescriptionCheck* s_active;

    CKTDescriptionCheck* m_previous;  // the check this one hides, restored when it closes
    std::vector<CString> m_problems;
    size_t m_dropped = 0;  // problems beyond kMaxProblems
};
