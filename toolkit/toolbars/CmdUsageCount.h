// How often each command was used, for menus that hide rarely used
// commands. The toolbar class keeps one shared counter and feeds it every
// command it sends.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/Map.h"

class CCmdUsageCount : public CObject {
public:
    // Below this total the counts are not trusted yet.
    static UINT s_minimumTotal;
    // A command is frequent when it has more than this share (in percent).
    static UINT s_frequencyPercent;

    CCmdUsageCount() = default;
    ~CCmdUsageCount() override;

    // Ignored in customise mode, for ids 0 and 0xFFFFFFFF, basic commands
    // and framework commands.
    void AddCommand(UINT command);
    UINT GetCount(UINT command) const;
    UINT GetTotal() const { return m_total; }
    BOOL HasEnoughInformation() const;
    BOOL IsFrequentlyUsed(UINT command) const;
    void Reset();
    // The total (32 bits), then the counts map. Loading replaces the counts.
    void Serialize(CArchive& archive) override;

private:
    CMap<UINT, UINT, UINT, UINT> m_counts{10};
    UINT m_total = 0;
};
