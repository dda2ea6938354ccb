// Custom drawing, shared by the tree and list views: the record of one stage
// and the answers that steer the control's own drawing.
#pragma once

#include "platform/base/Types.h"
#include "platform/user/Messages.h"

#define CDDS_PREPAINT 0x00000001u
#define CDDS_POSTPAINT 0x00000002u
#define CDDS_PREERASE 0x00000003u
#define CDDS_POSTERASE 0x00000004u
#define CDDS_ITEM 0x00010000u
// An item stage is a plain stage with the item bit added: 0x00010000 with 0x1 gives 0x00010001. A
// handler must compare the whole value or mask the bit off first.
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
#define CDDS_SUBITEM 0x00020000u

#define CDRF_DODEFAULT 0x00000000u
#define CDRF_NEWFONT 0x00000002u
#define CDRF_SKIPDEFAULT 0x00000004u
#define CDRF_DOERASE 0x00000008u
#define CDRF_SKIPPOSTPAINT 0x00000100u
#define CDRF_NOTIFYPOSTPAINT 0x00000010u
#define CDRF_NOTIFYITEMDRAW 0x00000020u
// Has the same value as CDRF_NOTIFYITEMDRAW, so the stage being answered decides which of the two
// is meant.
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020u
#define CDRF_NOTIFYPOSTERASE 0x00000040u

#define CDIS_SELECTED 0x0001u
#define CDIS_GRAYED 0x0002u
#define CDIS_DISABLED 0x0004u
#define CDIS_CHECKED 0x0008u
#define CDIS_FOCUS 0x0010u
#define CDIS_DEFAULT 0x0020u
#define CDIS_HOT 0x0040u
#define CDIS_MARKED 0x0080u
#define CDIS_INDETERMINATE 0x0100u
#define CDIS_OTHERSIDEHOT 0x0800u

typedef struct tagNMCUSTOMDRAWINFO {
    // Has to stay first: the notification travels as a pointer to its NMHDR, which the receiver
    // casts to this type.
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    DWORD_PTR dwItemSpec;
    UINT uItemState;
    LPARAM lItemlParam;
} NMCUSTOMDRAW, *LPNMCUSTOMDRAW;
