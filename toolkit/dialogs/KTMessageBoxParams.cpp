/*
 * Puts a caller's record into its default state, discarding whatever it held, so it has to run
 * before the caller sets fields.
 */
#include "toolkit/dialogs/KTMessageBoxParams.h"

#include <cstring>

void InitMessageBoxParams(DAVI_MSGBOXPARAMS* params)
{
    if (params == nullptr) return;
    std::memset(static_cast<void*>(params), 0, sizeof *params);
    params->cbSize = kSystemMessageBoxParamsSize;
    params->bShowButtonArea = 1;
    params->nPlacement = KT_MSGBOX_CENTER_PARENT;
    params->bWrapHeader = 1;
    params->bWrapMessage = 1;
    params->lightBoxParams = DAVI_LIGHTBOXPARAMS{};
}
