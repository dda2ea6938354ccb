#include "ui/panes/PaneEdits.h"

#include "app/MarlevoApp.h"
#include "core/AppSettings.h"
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

}  // namespace paneedit
