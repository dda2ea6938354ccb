// The JSON API's view of one audio level controller: its PID selection and
// level table. Levels go through the controller's own SetLevel, which resets the
// PID's frame patcher as the controller's writers must.
//
// Thread contract: any thread (the web server's I/O thread); the controller's
// level entries are single bytes and its patcher reset is a flag.
#pragma once

#include "web/AudioLevelEngine.h"

class CProcessorAudioLevelController;

class CAlcLevelTable : public http::server::IAudioLevelTable {
public:
    explicit CAlcLevelTable(CProcessorAudioLevelController& controller) : m_controller(controller) {}

    bool IsSelected(int pid) const override;
    std::vector<int> SelectedPids(int first, int last) const override;
    int GetLevel(int pid) const override;
    void SetLevel(int pid, int level) override;

private:
    CProcessorAudioLevelController& m_controller;
};
