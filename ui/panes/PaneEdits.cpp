/*
 * Holds the edits that touch the application's settings, files and lists on behalf of both panes.
 * A caller asks VantorelRefuses before an edit, and changes made by CarryInputId live in memory
 * until SaveConfiguration writes them.
 */
#include "ui/panes/PaneEdits.h"

#include "app/MarlevoApp.h"
#include "core/AppSettings.h"
#include "engine/DVBOutputContainer.h"
#include "processors/SubProcessor.h"
#include "processors/SubtitleProcessor.h"
#include "ui/panes/PaneCommands.h"

namespace paneedit {

bool VantorelRefuses(CMarlevoApp& app)
{
    if (app.Settings().m_vantorelEnabled == 0)
        return false;
    AfxMessageBox(panecmd::kVantorelRefusal);
    return true;
}

void SaveConfiguration(CMarlevoApp& app)
{
    app.SaveInputsXml();
    app.SaveOutputsXml();
}

void CarryInputId(CMarlevoApp& app, int oldId, int newId)
{
    // An ID of -1 stands for no source. Carrying it over would connect every output without a
    // source to the new ID.
    if (oldId == newId || oldId == -1)
        return;
    CLockHold lock(app.ListsLock());
    for (const auto& output : app.Outputs()) {
        if (output->m_sourceInputId == oldId)
            output->m_sourceInputId = newId;
        for (const auto& processor : output->Processors()) {
            // Of the processors only subtitle generators store input IDs of their own, one per
            // item, so the others are passed over.
            auto* subtitles = dynamic_cast<SubtitleProcessor*>(processor.get());
            if (subtitles == nullptr)
                continue;
            for (const auto& item : subtitles->Items())
                if (item->m_inputReaderId == oldId)
                    item->m_inputReaderId = newId;
        }
    }
}

}  // namespace paneedit
