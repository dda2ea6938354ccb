/*
 * Keeps what one run of the description readers has to say. Open checks form a stack through
 * s_active and m_previous, so they must close in reverse order of opening. The static reports go
 * to the top check, and the names gathered on the way let ReportUnknownItems, run last, tell which
 * items no reader wanted.
 */
#include "toolkit/ribbon/description/KTDescriptionCheck.h"

#include "toolkit/ribbon/description/KTTagManager.h"

CKTDescriptionCheck* CKTDescriptionCheck::s_active = nullptr;

CKTDescriptionCheck::CKTDescriptionCheck() : m_previous(s_active)
{
    s_active = this;
}

CKTDescriptionCheck::~CKTDescriptionCheck()
{
    s_active = m_previous;
}

void CKTDescriptionCheck::ReportDamage(const CString& problem)
{
    if (s_active == nullptr)
        return;
    s_active->m_damage.Add(problem);
    ++s_active->m_damageCount;
}

void CKTDescriptionCheck::ReportLeftOut(const CString& what)
{
    if (s_active != nullptr)
        s_active->m_leftOut.Add(what);
}

size_t CKTDescriptionCheck::DamageCount()
{
    return s_active != nullptr ? s_active->m_damageCount : 0;
}

void CKTDescriptionCheck::NoteAsked(LPCSTR name)
{
    // Looking up first spares building a string for a name already noted.
    if (s_active != nullptr && name != nullptr && s_active->m_asked.find(std::string_view(name)) == s_active->m_asked.end())
        s_active->m_asked.emplace(name);
}

void CKTDescriptionCheck::NotePassedOver(LPCSTR name)
{
    if (s_active != nullptr && name != nullptr)
        s_active->m_passedOver.emplace(name);
}

void CKTDescriptionCheck::ReportLeftUnread(const CString& what, const CString& text)
{
    if (s_active == nullptr)
        return;
    s_active->m_leftOut.Add(what);
    CKTTagManager::ForEachItem(text, [](std::string_view name) {
        if (s_active->m_asked.find(name) == s_active->m_asked.end())
            s_active->m_asked.emplace(name);
        return true;
    });
}

void CKTDescriptionCheck::ReportUnknownItems(const CString& text)
{
    std::set<std::string, std::less<>> told;
    CKTTagManager::ForEachItem(text, [&](std::string_view name) {
        // This test comes first, so a name both asked for and passed over is not descended into.
        if (m_passedOver.find(name) != m_passedOver.end())
            return false;
        if (m_asked.find(name) != m_asked.end())
            return true;
        if (told.emplace(name).second)
            m_leftOut.Add(CString("the item \"") + CString(name) + "\" is read by nothing: left out");
        return false;
    });
}

void CKTDescriptionCheck::Lines::Add(const CString& line)
{
    if (lines.size() < kMaxLines) {
        lines.push_back(line);
        return;
    }
    ++dropped;
    // The last kept line gives way to the count and is counted itself: at the 17th line dropped
    // becomes 1, and the 16th line turns into "and 2 more".
    lines.back().Format("and %zu more", dropped + 1);
}
