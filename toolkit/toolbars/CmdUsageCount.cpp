/*
 * Keeps a use count for each command id and a running total. AddCommand raises both together,
 * Reset clears both and Serialize carries both, because IsFrequentlyUsed judges a command by its
 * share of that total.
 */
#include "toolkit/toolbars/CmdUsageCount.h"

#include "toolkit/toolbars/KTToolBarClass.h"

// At 0, HasEnoughInformation is true even before the first command.
UINT CCmdUsageCount::s_minimumTotal = 0;
UINT CCmdUsageCount::s_frequencyPercent = 5;

CCmdUsageCount::~CCmdUsageCount() { m_counts.RemoveAll(); }

void CCmdUsageCount::AddCommand(UINT command)
{
    if (KTToolBarClass::IsCustomizeMode() || command == 0 || command == 0xFFFFFFFFu) return;
    if (KTToolBarClass::IsBasicCommand(command) || IsStandardFrameCommand(command)) return;
    m_counts[command] = GetCount(command) + 1;
    ++m_total;
}

UINT CCmdUsageCount::GetCount(UINT command) const
{
    UINT count = 0;
    return m_counts.Lookup(command, count) ? count : 0;
}

BOOL CCmdUsageCount::HasEnoughInformation() const { return m_total >= s_minimumTotal; }

BOOL CCmdUsageCount::IsFrequentlyUsed(UINT command) const
{
    if (m_total == 0) return FALSE;
    // The product is taken in 64 bits so that a large count cannot overflow. Division rounds down:
    // at 5 percent, 11 of 200 gives 5 and is not frequent, 12 gives 6 and is.
    const unsigned long long share = static_cast<unsigned long long>(GetCount(command)) * 100u / m_total;
    return share > s_frequencyPercent;
}

void CCmdUsageCount::Reset()
{
    m_counts.RemoveAll();
    m_total = 0;
}

void CCmdUsageCount::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << static_cast<DWORD>(m_total);
        m_counts.Serialize(archive);
        return;
    }
    DWORD total = 0;
    archive >> total;
    m_total = total;
    m_counts.RemoveAll();
    m_counts.Serialize(archive);
}
