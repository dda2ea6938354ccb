// "PID Filter" (template 264): a recorder's PID filter on copies of its three
// values: "Discard NULL Packets", whether the listed PIDs are the ones kept
// ("Possitive PID Filter") and the list itself. The caller copies them back
// into the recorder when the dialog ends with OK.
//
// Thread contract: user-interface thread; touches no processor.
#pragma once

#include <string>

#include "toolkit/dialogs/dialog/KTDialog.h"

class CRecorderPIDFilterSettings : public CKTDialog {
public:
    static constexpr UINT kTemplateId = 264;
    static constexpr int kDropNullId = 1340;
    static constexpr int kPositiveId = 1341;
    static constexpr int kFilterId = 1342;

    CRecorderPIDFilterSettings(bool dropNullPackets, bool positivePidFilter, const std::string& pidFilter,
                               CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    bool m_dropNullPackets;
    bool m_positivePidFilter;
    std::string m_pidFilter;
};
