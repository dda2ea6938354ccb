/*
 * Passes the web API's questions and level changes straight to one controller and keeps no copy,
 * so answers show the controller's state at the call.
 */
#include "web/AlcLevelTable.h"

#include "processors/ProcessorAudioLevelController.h"

bool CAlcLevelTable::IsSelected(int pid) const { return m_controller.IsPidSelected(pid); }

std::vector<int> CAlcLevelTable::SelectedPids(int first, int last) const
{
    return m_controller.SelectedPids(first, last);
}

int CAlcLevelTable::GetLevel(int pid) const { return m_controller.Level(pid); }

void CAlcLevelTable::SetLevel(int pid, int level) { m_controller.SetLevel(pid, level); }
