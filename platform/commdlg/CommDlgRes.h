// Ids of the common dialogs' templates and controls ("comdlg32.dll"); the
// control ids are the documented ones that hooks and templates rely on.
#pragma once

#define IDD_FIND 1540
#define IDD_REPLACE 1541
#define IDD_PRINT 1538
#define IDD_PRINTSETUP 1539

#define psh1 0x0400
#define psh2 0x0401
#define pshHelp 0x040E
#define chx1 0x0410
#define chx2 0x0411
#define rad1 0x0420
#define rad2 0x0421
#define rad3 0x0422
#define grp1 0x0430
#define grp2 0x0431
#define grp3 0x0432
#define stc1 0x0440
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define stc5 0x0444
#define edt1 0x0480
#define edt2 0x0481
#define edt3 0x0482
#define cmb1 0x0470
#define cmb2 0x0471

#define IDD_CHOOSECOLOR 10
#define COLOR_HUE 703
#define COLOR_SAT 704
#define COLOR_LUM 705
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709
#define COLOR_RAINBOW 710
#define COLOR_ADD 712
#define COLOR_MIX 719
#define COLOR_BOX1 720
#define COLOR_CUSTOM1 721
#define COLOR_LUMSCROLL 702

#define IDD_OPENFILE 1536
#define IDD_FILEHOOKCHILD 1537
#define lst1 0x0460
#define lst2 0x0461
#define stc6 0x0445
#define stc7 0x0446
