#include "web/AlcLevelTable.h"

#include "processors/ProcessorAudioLevelController.h"

bool CAlcLevelTable::IsSelected(int pid) const { return m_controller.IsPidSelected(pid); }

std::vector<int> CAlcLevelTable::SelectedPids(int first, int last) const
{
    std::vector<int> pids;
    for (int pid = first; pid <= last; ++pid) {
        if (m_controller.IsPidSelected(pid))
            pids.push_back(pid);
    }
    return pids;
}

int CAlcLevelTable::GetLevel(int pid) const { return m_controller.Level(pid); }

void CAlcLevelTable::SetLevel(int pid, int level) { m_controller.SetLevel(pid, level); }
