// Messages, notifications, states and style kinds of the "Button" class, and
// the owner-draw values buttons and statics send with WM_DRAWITEM.
#pragma once

// Kind values, not flags: 0x000E and 0x000F share bits with other kinds, so compare the masked
// kind as a whole.
#define BS_COMMANDLINK 0x000Eu
#define BS_DEFCOMMANDLINK 0x000Fu

#define BM_GETCHECK 0x00F0u
#ifndef BM_SETCHECK
#define BM_SETCHECK 0x00F1u
#endif
#define BM_GETSTATE 0x00F2u
#define BM_SETSTATE 0x00F3u
#define BM_SETSTYLE 0x00F4u
#define BM_CLICK 0x00F5u
#define BM_GETIMAGE 0x00F6u
#define BM_SETIMAGE 0x00F7u
#define BM_SETDONTCLICK 0x00F8u

// The low two bits hold one check value, 0 to 2; pushed, focus and hot are separate bits that add
// to it. A checked button with the focus is 0x0001 | 0x0008 = 0x0009.
#define BST_UNCHECKED 0x0000u
#define BST_CHECKED 0x0001u
#define BST_INDETERMINATE 0x0002u
#define BST_PUSHED 0x0004u
#define BST_FOCUS 0x0008u
#define BST_HOT 0x0200u

#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
// Aliases share the number, so a switch can't list both names.
#define BN_PUSHED BN_HILITE
#define BN_UNPUSHED BN_UNHILITE
#define BN_DBLCLK BN_DOUBLECLICKED
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

#define BCM_FIRST 0x1600u
#define BCM_SETNOTE (BCM_FIRST + 0x0009u)
#define BCM_GETNOTE (BCM_FIRST + 0x000Au)
#define BCM_GETNOTELENGTH (BCM_FIRST + 0x000Bu)
#define BCM_SETSHIELD (BCM_FIRST + 0x000Cu)

#ifndef ODT_LISTBOX
// ODT_LISTBOX alone decides whether all four are defined here.
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#endif
#ifndef ODS_FOCUS
#define ODS_FOCUS 0x0010u
#define ODS_DEFAULT 0x0020u
#define ODS_COMBOBOXEDIT 0x1000u
#define ODS_HOTLIGHT 0x0040u
#define ODS_INACTIVE 0x0080u
#define ODS_NOACCEL 0x0100u
#define ODS_NOFOCUSRECT 0x0200u
#endif
#ifndef ODA_FOCUS
#define ODA_FOCUS 0x0004u
#endif
