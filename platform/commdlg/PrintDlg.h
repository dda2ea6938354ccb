// The print dialogs ("comdlg32.dll"). PrintDlgA runs the modal Print
// dialog (or Print Setup with PD_PRINTSETUP) owned by hwndOwner: printers
// from EnumPrinters, papers from DeviceCapabilities, page range, copies,
// collation and print to file (Setup: paper and orientation). OK writes
// the choice back: the range flags and pages, the copies (into the device
// mode with PD_USEDEVMODECOPIES, else nCopies), the device mode and names
// as movable global blocks (made when the record had none, else updated),
// and with PD_RETURNDC (or PD_RETURNIC) a DC for the printer. Cancel
// answers FALSE with CommDlgExtendedError 0.
//
// PD_RETURNDEFAULT shows nothing: it answers the default printer's device
// mode and names (and its DC when asked); both handles must be null then.
#pragma once

#include "platform/commdlg/FindReplace.h"
#include "platform/commdlg/PrintRecords.h"

#define PD_ENABLEPRINTHOOK 0x00001000u
#define PD_ENABLESETUPHOOK 0x00002000u
#define PD_ENABLEPRINTTEMPLATE 0x00004000u
#define PD_ENABLESETUPTEMPLATE 0x00008000u
#define PD_NONETWORKBUTTON 0x00200000u
#define PD_CURRENTPAGE 0x00400000u
#define PD_NOCURRENTPAGE 0x00800000u

#define PDERR_SETUPFAILURE 0x1001u
#define PDERR_PARSEFAILURE 0x1002u
#define PDERR_RETDEFFAILURE 0x1003u
#define PDERR_LOADDRVFAILURE 0x1004u
#define PDERR_GETDEVMODEFAIL 0x1005u
#define PDERR_INITFAILURE 0x1006u
#define PDERR_NODEVICES 0x1007u
#define PDERR_NODEFAULTPRN 0x1008u
#define PDERR_DNDMMISMATCH 0x1009u
#define PDERR_CREATEICFAILURE 0x100Au
#define PDERR_PRINTERNOTFOUND 0x100Bu

BOOL PrintDlgA(LPPRINTDLGA record);
#define PrintDlg PrintDlgA
