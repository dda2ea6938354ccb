/*
 * Reuses the start-up splash as the about box by turning on close-on-click before showing it
 * again.
 */
#include "ui/frame/AboutBox.h"

#include "ui/frame/SplashWindow.h"

namespace aboutbox {

bool IsAboutCommand(UINT command)
{
    return command == kAppAboutCommand || command == kHelpAboutCommand;
}

bool Show(CSplashWindow& splash)
{
    splash.SetCloseOnClick(true);
    return splash.Show();
}

}  // namespace aboutbox
