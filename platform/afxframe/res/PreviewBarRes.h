// The preview bar's template in the class library's module.
#pragma once

#define AFX_IDD_PREVIEW_TOOLBAR 0x7801
