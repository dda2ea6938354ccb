// Resource ids of the UI toolkit's own resource module (16000 and up).
// The numbers are fixed: toolkit code loads them by number, and the
// framework's standard strings keep the framework's ids (61440 and up).
#pragma once

// ---- Dialog templates and their controls ----
#define IDD_KT_COLOR_DIALOG 16961           // colour dialog: sheet placeholder and buttons
#define IDD_KT_COLOR_PAGE_STANDARD 16962    // colour page "Standard"
#define IDD_KT_COLOR_PAGE_CUSTOM 16963      // colour page "Custom"
#define IDD_KT_GRID_FILTER_LIST 17295     // grid column filter: search box, value list, OK and Cancel
#define IDC_KT_GRID_FILTER_SEARCH 17296
#define IDC_KT_GRID_FILTER_VALUES 17297
#define IDD_KT_CUSTOMIZE_COMMANDS 16104  // customisation sheet pages: "Commands"
#define IDD_KT_CUSTOMIZE_TOOLBARS 16105  // "Toolbars"
#define IDC_KT_MOUSE_VIEWS 16631         // the "Mouse" page
#define IDC_KT_MOUSE_NO_COMMAND 16632
#define IDC_KT_MOUSE_WITH_COMMAND 16633
#define IDC_KT_MOUSE_COMMANDS 16634
#define IDC_KT_MOUSE_GROUP 17273
#define IDC_KT_MOUSE_DESCRIPTION 16514
#define IDC_KT_TOOLBARS_LIST 16611       // the "Toolbars" page
#define IDC_KT_TOOLBARS_TEXT_LABELS 16612
#define IDC_KT_TOOLBARS_RESET 16613
#define IDC_KT_TOOLBARS_RESET_ALL 16614
#define IDC_KT_TOOLBARS_NEW 16615
#define IDC_KT_TOOLBARS_RENAME 16616
#define IDC_KT_TOOLBARS_DELETE 16617
#define IDC_KT_PAGE_CATEGORIES 16601  // the "Commands" page
#define IDC_KT_PAGE_COMMANDS 16602
#define IDC_KT_PAGE_DESCRIPTION 16603
#define IDC_KT_PAGE_COMMANDS_LABEL 17273
#define IDC_KT_PAGE_DESCRIPTION_LABEL 17274
#define IDD_KT_CUSTOMIZE_MENU 16134      // "Menu"
#define IDD_KT_CUSTOMIZE_MOUSE 16135     // "Mouse"
#define IDD_KT_CUSTOMIZE_KEYBOARD 16136  // "Keyboard"
#define IDD_KT_CUSTOMIZE_OPTIONS 16137   // "Options"
#define IDD_KT_CUSTOMIZE_TOOLS 16928     // "Tools"
#define IDD_KT_IMAGE_EDITOR 16133        // "Edit Button Image"
#define IDC_KT_EDITOR_CANVAS 16513
#define IDC_KT_EDITOR_COLORS 16516
#define IDC_KT_EDITOR_PREVIEW 16519
#define IDC_KT_EDITOR_TOOLS_AREA 16533
#define IDD_KT_BUTTON_APPEARANCE 16132   // "Button Appearance"
#define IDD_KT_TOOLBAR_NAME 16130        // "Toolbar Name"
#define IDC_KT_TOOLBAR_NAME_EDIT 16516
#define IDC_KT_APPEARANCE_TEXT 16500          // the button's text
#define IDC_KT_APPEARANCE_IMAGE_ONLY 16505
#define IDC_KT_APPEARANCE_TEXT_ONLY 16506
#define IDC_KT_APPEARANCE_IMAGE_AND_TEXT 16507
#define IDC_KT_APPEARANCE_IMAGES 16508        // the user images (a buttons list)
#define IDC_KT_APPEARANCE_NEW 16509
#define IDC_KT_APPEARANCE_EDIT 16510
#define IDC_KT_APPEARANCE_USER_IMAGE 16529
#define IDC_KT_APPEARANCE_DEFAULT_IMAGE 16530
#define IDC_KT_APPEARANCE_PREVIEW 16531       // where the default image is drawn
#define IDC_KT_APPEARANCE_DESCRIPTION 16603
#define IDD_KT_NAVIGATION_OPTIONS 17004
// The "Menu" page of the customisation sheet.
#define IDC_KT_MENU_FRAME_MENUS 16621
#define IDC_KT_MENU_DESCRIPTION 16506
#define IDC_KT_MENU_ICON 16507
#define IDC_KT_MENU_RESET_FRAME 16624
#define IDC_KT_MENU_CONTEXT_MENUS 16622
#define IDC_KT_MENU_CONTEXT_LABEL 16508
#define IDC_KT_MENU_RESET_CONTEXT 16623
#define IDC_KT_MENU_HINT 16519
#define IDC_KT_MENU_CONTEXT_GROUP 16520
#define IDC_KT_MENU_ANIMATION_LABEL 16543
#define IDC_KT_MENU_ANIMATIONS 16625
#define IDC_KT_MENU_SHADOWS 16626    // the Outlook bar's "Navigation Pane Options"
#define IDD_KT_POPUP_DLG 17058               // popup window's default content (controls made at run time)
#define IDD_KT_RIBBON_QAT_PAGE 17074        // ribbon customisation page "Quick Access Toolbar"
#define IDD_KT_RIBBON_KEYBOARD 17076        // "Customize Keyboard", opened from that page
#define IDD_KT_RIBBON_CUSTOMIZE_PAGE 17267 // ribbon customisation page "Customize Ribbon"
#define IDD_KT_RIBBON_RENAME 17275          // "Rename": a display name
#define IDD_KT_RIBBON_ITEM 17277            // "Rename": a command's symbol and display name
#define IDC_KT_RENAME_EDIT 17069
#define IDD_KT_BACKSTAGE_PRINT 17174        // backstage page "Print"
#define IDD_KT_BACKSTAGE_RECENT 17230       // backstage page of recent documents and places
#define IDD_KT_MESSAGE_BOX 17302            // message box and light box (controls made at run time)
#define IDD_KT_WINDOWS_NAVIGATOR 17307
#define IDD_KT_REPLACE 17334
#define IDD_KT_FIND 17335
#define IDD_KT_BROWSE_FOR_FOLDER 17345
#define IDD_KT_FILE_PANE 17381
#define IDD_KT_FILE_DIALOG 17382

#define IDC_KT_DESCRIPTION 16514
#define IDC_KT_TARGET_ICON 16526
#define IDC_KT_ASSIGNED_TO 16527
#define IDC_KT_ASSIGNED_LABEL 16528
#define IDC_KT_FILES_AREA 16631
#define IDC_KT_PANES_AREA 16923
#define IDC_KT_NAVIGATION_PAGES 16923     // the pages of the navigation pane options
#define IDC_KT_CATEGORY_COMBO 16601            // the categories (a list box in the keyboard dialog)
#define IDC_KT_RESET_BUTTON 16613
#define IDC_KT_COMMANDS_LIST 16641          // also the folder tree of the folder browser
#define IDC_KT_ACCELERATOR_TARGET 16642
#define IDC_KT_CURRENT_KEYS 16643
#define IDC_KT_NEW_KEY 16644
#define IDC_KT_ASSIGN 16645
#define IDC_KT_REMOVE_BUTTON 16646
#define IDC_KT_RESET_ALL 16647
#define IDC_KT_COLOR_PICKER 16662           // colour preview / spectrum
#define IDC_KT_COLOR_RED 16964
#define IDC_KT_COLOR_GREEN 16965
#define IDC_KT_COLOR_BLUE 16966
#define IDC_KT_COLOR_LUM 16967
#define IDC_KT_COLOR_SAT 16968
#define IDC_KT_COLOR_HUE 16969
#define IDC_KT_PLACEHOLDER 16970            // sheet placeholder; file pane placeholder and toolbar area
#define IDC_KT_COLOR_GRAY 16972
#define IDC_KT_COLOR_LUMINANCE 16973
#define IDC_KT_COLOR_HEX 16974
#define IDC_KT_SPIN_HUE 16976
#define IDC_KT_SPIN_SAT 16977
#define IDC_KT_SPIN_LUM 16978
#define IDC_KT_SPIN_RED 16979
#define IDC_KT_SPIN_GREEN 16980
#define IDC_KT_SPIN_BLUE 16981
#define IDC_KT_KEYBOARD_LABEL 16996
#define IDC_KT_MOVE_UP_BUTTON 17025
#define IDC_KT_MOVE_DOWN_BUTTON 17026
#define IDC_KT_SELECT_FROM_SCREEN 17045
#define IDC_KT_PATH_EDIT 17069              // folder browser path edit; file name combo
#define IDC_KT_ADD_BUTTON 17075
#define IDC_KT_TOOLBAR_LIST 17077
#define IDC_KT_QAT_BELOW_CHECK 17078
#define IDC_KT_KEYBOARD_BUTTON 17079
#define IDC_KT_PRINT_COLLATE 17155
#define IDC_KT_PRINT_COPIES 17156
#define IDC_KT_PRINT_COPIES_SPIN 17157
#define IDC_KT_PRINT_HEADER 17159
#define IDC_KT_PRINTER_HEADER 17160
#define IDC_KT_SETTINGS_HEADER 17161
#define IDC_KT_PRINT_ORIENTATION 17162
#define IDC_KT_PRINT_PAGES 17163
#define IDC_KT_PRINT_FROM 17164
#define IDC_KT_PRINT_PAGE_LABEL 17165
#define IDC_KT_PRINT_TO 17166
#define IDC_KT_PRINT_PAPERS 17167
#define IDC_KT_PRINT_PREVIEW_AREA 17168
#define IDC_KT_PRINTERS 17169
#define IDC_KT_PRINTER_PROPERTIES 17170
#define IDC_KT_PRINT_DIVIDER 17171
#define IDC_KT_PRINT_ZOOM_LABEL 17172
#define IDC_KT_PRINT_ZOOM 17173
#define IDC_KT_BROWSE_LABEL 17231           // also the first header of the navigator and the recent page
#define IDC_KT_ACTIVE_FILES_LABEL 17232     // and the second
#define IDC_KT_RECENT_DOCUMENTS_LINE 17233
#define IDC_KT_RECENT_PLACES_LINE 17234
#define IDC_KT_RECENT_DIVIDER 17235
#define IDC_KT_RECENT_DOCUMENTS 17236
#define IDC_KT_RECENT_PLACES 17237
#define IDC_KT_PATH_LINE 17281
#define IDC_KT_FILE_NAME_LABEL 17273
#define IDC_KT_FIND_EDIT 17336
#define IDC_KT_REPLACE_EDIT 17337
#define IDC_KT_WHOLE_WORD 17338
#define IDC_KT_MATCH_CASE 17339
#define IDC_KT_DIRECTION 17340
#define IDC_KT_DIRECTION_UP 17341
#define IDC_KT_DIRECTION_DOWN 17342
#define IDC_KT_REPLACE 17343
#define IDC_KT_REPLACE_ALL 17344
#define IDC_KT_FILE_VIEW_AREA 17383
#define IDC_KT_FILE_TYPE_COMBO 17384

// ---- File dialog toolbar, commands and menu ----
#define ID_KT_FILE_REFRESH 17385
#define ID_KT_FILE_UP 17386
#define ID_KT_FILE_BACK 17387
#define ID_KT_FILE_FORWARD 17388
#define ID_KT_FILE_NEW_FOLDER 17389
#define ID_KT_FILE_CHANGE_VIEW 17390
#define IDC_KT_FILE_BREADCRUMB 17392
#define IDR_KT_FILE_TOOLBAR 17393
#define IDR_KT_FILE_VIEW_MENU 17395
#define IDR_KT_BUTTON_MENU 16102          // a toolbar button's menu while the bars are customised
#define ID_KT_RESET_TO_DEFAULT 16910
#define ID_KT_COPY_BUTTON_IMAGE 16911
#define ID_KT_DELETE_BUTTON 16912
#define ID_KT_BUTTON_APPEARANCE 16913
#define ID_KT_BUTTON_IMAGE 16914
#define ID_KT_BUTTON_TEXT 16915
#define ID_KT_BUTTON_IMAGE_AND_TEXT 16916
#define ID_KT_START_GROUP 16917
#define ID_VIEW_SMALLICON 59408
#define ID_VIEW_LARGEICON 59409
#define ID_VIEW_LIST 59410
#define ID_VIEW_DETAILS 59411

// ---- Strings ----
#define IDS_KT_SELECT_IMAGE 16001
#define IDS_KT_ENTER_TEXT 16002
#define IDS_KT_CANNOT_CREATE_IMAGE 16003
#define IDS_KT_CANNOT_PASTE_IMAGE 16004
#define IDS_KT_MENU_BAR 16006
#define IDS_KT_CANNOT_CUSTOMIZE_MENUS 16007
#define IDS_KT_INTERNAL_ERROR 16008
#define IDS_KT_UNASSIGNED 16009
#define IDS_KT_CANNOT_COPY_IMAGE 16010
#define IDS_KT_EDITOR_OTHER_COLOR 16011  // the image editor palette's more-colours button
#define IDS_KT_NEW_MENU 16014
#define IDS_KT_FOLDER 16016
#define IDS_KT_TOO_MANY_TOOLS 16024
#define IDS_KT_NEW 16017
#define IDS_KT_DELETE 16020
#define IDS_KT_MOVE_ITEM_UP 16021
#define IDS_KT_MOVE_ITEM_DOWN 16022
#define IDS_KT_EXPAND 16025
#define IDS_KT_MORE_BUTTONS 16026
#define IDS_KT_TEAR_OFF 16028
#define IDS_KT_CLOSE 16032
#define IDS_KT_AUTO_HIDE 16033
#define IDS_KT_SCROLL_LEFT 16034
#define IDS_KT_SCROLL_RIGHT 16035
#define IDS_KT_AUTO_HIDE_ALL 16036
#define IDS_KT_CUSTOMIZE 16103
#define IDS_KT_UNTITLED 16104
#define IDS_KT_CLOSE_BUTTON 16105
#define IDS_KT_DEFAULT_MENU 16106
#define IDS_KT_DEFAULT_MENU_DESCRIPTION 16107
#define IDS_KT_DELETE_TOOLBAR 16109
#define IDS_KT_NO_CONTEXT_MENU 16108
#define IDS_KT_ALL_COMMANDS 16110
#define IDS_KT_RESET_TOOLBAR 16111
#define IDS_KT_RESET_ALL_BARS 16112
#define IDS_KT_RESET_MENU 16113
#define IDS_KT_DEFAULT 16114
#define IDS_KT_RESET_KEYBOARD 16115
#define IDS_KT_TOO_MANY_USER_TOOLBARS 16243
#define IDS_KT_RESET_USAGE_DATA 16244
#define IDS_KT_RESET_TOOLBAR_ITEM 16300
#define IDS_KT_EDITOR_FILL 16901
#define IDS_KT_EDITOR_PENCIL 16902
#define IDS_KT_EDITOR_PICK_COLOR 16903
#define IDS_KT_EDITOR_LINE 16904
#define IDS_KT_EDITOR_RECTANGLE 16905
#define IDS_KT_EDITOR_ELLIPSE 16906
#define IDS_KT_EDITOR_COPY 16907
#define IDS_KT_EDITOR_PASTE 16908
#define IDS_KT_EDITOR_CLEAR 16909
#define IDS_KT_TOOLBAR_OPTIONS 17017
#define IDS_KT_ADD_REMOVE_BUTTONS 17018
#define IDS_KT_TASKS_PANE 17019
#define IDS_KT_TASKS_BACK 17020
#define IDS_KT_TASKS_FORWARD 17021
#define IDS_KT_TASKS_HOME 17022
#define IDS_KT_TASKS_CLOSE 17023
#define IDS_KT_OTHER_TASK_PANES 17024
#define IDS_KT_CLOSE_FULL_SCREEN 17025
#define IDS_KT_FULL_SCREEN 17026
#define IDS_KT_BUTTONS_ONE_ROW 17027
#define IDS_KT_BUTTONS_TWO_ROWS 17028
#define IDS_KT_SHOW_MORE_BUTTONS 17029
#define IDS_KT_SHOW_FEWER_BUTTONS 17030
#define IDS_KT_NAVIGATION_OPTIONS 17031
#define IDS_KT_WINDOW_POSITION 17038
#define IDS_KT_POSITION_FLOATING 17039
#define IDS_KT_POSITION_DOCKING 17040
#define IDS_KT_POSITION_AUTO_HIDE 17041
#define IDS_KT_POSITION_HIDE 17042
#define IDS_KT_ACTIVE_FILES 17043
#define IDS_KT_FIELD_CHOOSER 17065
#define IDS_KT_QAT_SHOW_BELOW 17081
#define IDS_KT_QAT_SHOW_ABOVE 17082
#define IDS_KT_QAT_ADD 17083
#define IDS_KT_QAT_REMOVE 17084
#define IDS_KT_QAT_CUSTOMIZE_MORE 17085
#define IDS_KT_MINIMIZE_RIBBON 17086
#define IDS_KT_STATUS_BAR_CONFIGURATION 17087
#define IDS_KT_POSITION_TABBED_DOCUMENT 17088
#define IDS_KT_PRINT_PREVIEW 17091
#define IDS_KT_PRINT_PANEL 17092
#define IDS_KT_ZOOM_PANEL 17093
#define IDS_KT_PREVIEW_PANEL 17094
#define IDS_KT_SEPARATOR 17095
#define IDS_KT_QAT_CUSTOMIZE 17096
#define IDS_KT_QAT_MORE_COMMANDS 17097
#define IDS_KT_QAT_BELOW 17098
#define IDS_KT_QAT_ABOVE 17099
#define IDS_KT_UNDO_CANCEL 17101
#define IDS_KT_UNDO_ACTIONS 17102
#define IDS_KT_UNDO_ONE_ACTION 17103
#define IDS_KT_NO_FIELDS 17106
#define IDS_KT_MORE 17107
#define IDS_KT_ROW_OF 17108
#define IDS_KT_ROWS_OF 17109
#define IDS_KT_QAT_ADD_GALLERY 17116
#define IDS_KT_ROW_UP 17123
#define IDS_KT_ROW_DOWN 17124
#define IDS_KT_CLEAR_CELLS 17147
#define IDS_KT_REPLACE_CELLS 17148
#define IDS_KT_PRINTER_ON_SERVER 17175
#define IDS_KT_PAPER_SIZE 17176
#define IDS_KT_PRINT_TO_FILE 17179
#define IDS_KT_PRINTER_READY 17186
#define IDS_KT_PRINTER_BUSY 17187
#define IDS_KT_PRINTER_DOOR_OPEN 17188
#define IDS_KT_PRINTER_ERROR 17189
#define IDS_KT_PRINTER_INITIALIZING 17190
#define IDS_KT_PRINTER_I_O_ACTIVE 17191
#define IDS_KT_PRINTER_MANUAL_FEED 17192
#define IDS_KT_PRINTER_NO_TONER 17193
#define IDS_KT_PRINTER_NOT_AVAILABLE 17194
#define IDS_KT_PRINTER_OUT_OF_MEMORY 17196
#define IDS_KT_PRINTER_OUTPUT_BIN_FULL 17197
#define IDS_KT_PRINTER_PAGE_PUNT 17198
#define IDS_KT_PRINTER_PAPER_JAM 17199
#define IDS_KT_PRINTER_PAPER_OUT 17200
#define IDS_KT_PRINTER_PAPER_PROBLEM 17201
#define IDS_KT_PRINTER_PAUSED 17202
#define IDS_KT_PRINTER_PENDING_DELETION 17203
#define IDS_KT_PRINTER_PRINTING 17204
#define IDS_KT_PRINTER_PROCESSING 17205
#define IDS_KT_PRINTER_TONER_LOW 17206
#define IDS_KT_PRINTER_USER_INTERVENTION 17207
#define IDS_KT_PRINTER_WAITING 17208
#define IDS_KT_PRINTER_WARMING_UP 17209
#define IDS_KT_PRINTER_SERVER_UNKNOWN 17210
#define IDS_KT_PRINTER_POWER_SAVE 17211
#define IDS_KT_PRINTER_OFFLINE 17195
#define IDS_KT_PRINTER_UNKNOWN 17212
#define IDS_KT_AXIS_NAME 17215
#define IDS_KT_PIN_ITEM 17238
#define IDS_KT_UNPIN_ITEM 17239
#define IDS_KT_AXIS_VALUE 17240
#define IDS_KT_CUSTOMIZE_RIBBON 17276
#define IDS_KT_SEARCH 17300
#define IDS_KT_SELECT_ALL 17301
#define IDS_KT_QAT_ALREADY_THERE 17310
#define IDS_KT_ADD_TO_CUSTOM_GROUP 17311
#define IDS_KT_RESET_RIBBON 17279
#define IDS_KT_BROWSE_FILES_OR_FOLDERS 17346
#define IDS_KT_BROWSE_FOR_FOLDER 17347
#define IDS_KT_FILE_NOT_FOUND 17400
#define IDS_KT_FILE_EXISTS 17401
#define IDS_KT_FILE_READ_ONLY 17402
#define IDS_KT_SAVE 17403
#define IDS_KT_SAVE_AS 17404
#define IDS_KT_SHELL_NAME 17405      // 17405-17408: the shell list's column titles
#define IDS_KT_SHELL_SIZE 17406
#define IDS_KT_SHELL_TYPE 17407
#define IDS_KT_SHELL_MODIFIED 17408
#define IDS_KT_BACK_TO 17396        // 17396-17399: the file dialog's navigation tooltips
#define IDS_KT_FORWARD_TO 17397
#define IDS_KT_REFRESH_FOLDER 17398
#define IDS_KT_UP_TO 17399
#define IDS_KT_PATH_TOO_LONG 17409
#define IDS_KT_PIN_RIBBON 17410
#define IDS_KT_PATH_NOT_FOUND 17411
#define IDS_KT_SELECT_FOLDER 17412
#define IDS_KT_NEW_FOLDER 17413
#define IDS_KT_NEW_FOLDER_NUMBERED 17414
#define IDS_KT_MORE_COMMANDS 17415
#define IDS_KT_QAT_HIDE 17420
#define IDS_KT_QAT_SHOW 17421
#define IDS_KT_HIDE_LABELS 17422
#define IDS_KT_SHOW_LABELS 17423
#define IDS_KT_FOLDER_DENIED 17424
#define IDS_KT_NAME_TOO_LONG 17425
#define IDS_KT_CHART_TOOLTIP_XY 17480       // chart point tooltip: X and Y
#define IDS_KT_CHART_TOOLTIP_XY_SIZE 17481  // with a bubble's or range's size
#define IDS_KT_CHART_TOOLTIP_XYZ 17482      // with a surface point's Z

// The framework's standard strings, answered from here because only the
// toolkit asks for them.
#define AFX_IDS_OPENFILE 61440
#define AFX_IDS_ALLFILTER 61442
#define AFX_IDS_HIDE 61457
#define AFX_IDP_INVALID_FILENAME 0xF100
// (also the backstage print page's next, previous and print buttons)
#define ID_PREVIEW_CLOSE 0xE300
#define ID_PREVIEW_NEXT 0xE302
#define ID_PREVIEW_PREV 0xE303
#define ID_PREVIEW_PRINT 0xE304
#define ID_PREVIEW_ZOOMIN 0xE305
#define ID_PREVIEW_ZOOMOUT 0xE306
#define ID_PREVIEW_NUMPAGE 0xE301
// The print preview toolbar: its buttons and images (the normal images under
// the toolbar's id), the hot images, and the two-page button whose image the
// page-count button takes.
#define IDR_KT_PRINT_PREVIEW_TOOLBAR 16960
#define IDB_KT_PRINT_PREVIEW_HOT 16957
#define ID_KT_PREVIEW_TWO_PAGES 16959

// ---- Cursors, icons and images (drawn by tools/artgen from artwork.txt) ----
#define IDC_KT_HAND_CURSOR 16919          // when the system has no hand cursor
#define IDC_KT_TAB_DRAG_CURSOR 17047
#define IDC_KT_NO_DROP_CURSOR 17048
#define IDC_KT_DRAG_COPY_CURSOR 17066
#define IDC_KT_SPLIT_H_CURSOR 17331
#define IDC_KT_SPLIT_V_CURSOR 17332
#define IDC_KT_ZOOM_CURSOR 30978
#define IDC_KT_SPLIT_H_FALLBACK 30980
#define IDC_KT_SPLIT_V_FALLBACK 30981
#define IDC_KT_GRID_REMOVE_COLUMN 17063  // a grid column dragged off the header
#define IDC_KT_GRID_NO_DROP 30982        // a grid column dragged where it cannot go
#define IDC_KT_GRIP_V_CURSOR 30985       // an end of a vertical chart scroll thumb dragged
#define IDC_KT_GRIP_H_CURSOR 30986       // an end of a horizontal chart scroll thumb dragged
#define IDC_KT_EDITOR_RECTANGLE 16140    // the image editor's tools over the canvas
#define IDC_KT_EDITOR_ELLIPSE 16141
#define IDC_KT_EDITOR_FILL 16142
#define IDC_KT_EDITOR_LINE 16143
#define IDC_KT_EDITOR_PENCIL 16144
#define IDC_KT_EDITOR_PICK_COLOR 16145
#define IDR_KT_EDITOR_TOOLS 16138        // the image editor's tools bar (16 x 15)
#define IDB_KT_EDITOR_TOOLS_HC 16139     // its images for high-colour displays
#define IDC_KT_BUTTON_NO_DROP 16133      // a toolbar button dragged off every bar (removed when released)
#define IDC_KT_BUTTON_MOVE 16146         // a toolbar button moved onto a bar
#define IDC_KT_BUTTON_COPY 16004         // a toolbar button copied onto a bar
#define IDI_KT_DOCUMENT 16931             // the second stock icon
#define IDI_KT_TOOLKIT 17100              // the stock icon
#define IDI_KT_TASKS 17105
#define IDB_KT_PICK_COLOR 17046
#define IDB_KT_TASKS_TOOLBAR_16 17052  // the tasks pane's toolbar, 16 x 16: back, forward, home, close
#define IDB_KT_TASKS_TOOLBAR_12 17019  // the same at 12 x 12
#define IDB_KT_PLANNER_OVERFLOW 17059     // planner overflow icons, 20 x 8: hidden above, hidden below
#define IDB_KT_PLANNER_CLOCK_FACES 17060  // planner clock faces, 48 of 11 x 11: each hour, and half past it
#define IDB_KT_PLANNER_CLOCK_HANDS 17061  // planner minute hands, 24 of 11 x 11: the morning's, the afternoon's
#define IDB_KT_PLANNER_IMAGES 17062       // appointment images 16 x 15, magenta transparent
#define IDB_KT_SEARCH 17136               // the search magnifier for low colour depths
#define IDB_KT_SEARCH_ALPHA 17137         // the same with alpha
#define IDB_KT_CUSTOMIZE_HELP 17067       // the customisation sheet's Help button, 16 x 16 with alpha
#define IDB_KT_CUSTOMIZE_HELP_BITMAP 16131  // the same for low colour depths, keyed on light grey
#define IDB_KT_LIGHT_BULB 17319         // the command search's results, 16 x 16 black with alpha (re-tinted)
#define IDB_KT_STANDARD_ICONS 17321       // SVG: info, error, shield, OK, warning, info, about, lamp
#define IDB_KT_CHECK_ON 17325
#define IDB_KT_CHECK_OFF 17326
#define IDB_KT_BACKSTAGE_CLOSE 17280     // the backstage view's close button, 24 x 24 white with alpha
#define IDB_KT_TILE_BADGES 17278          // the tile board's badges, 10 of 15 x 15: refresh, asterisk, green,
                                          // yellow and red indicators, e-mail, pause, play, disabled, error
#define IDB_KT_BADGES 17327               // 12 x 12: a dot, the counts 1 to 9 cut out of it, "more"
#define IDB_KT_COMMAND_LINK_ARROWS 17328  // 16 x 16: the command link's arrow pointing left, then right, then the
                                          // explorer toolbar's glyphs: extra A, up, refresh, extra B
#define IDB_KT_WIZARD_BACK_SMALL 17110    // the wizard's back button, 25 x 25: disabled, normal, hot, pressed; then
                                          // the explorer toolbar's forward, extra A, up, refresh, extra B alike
#define IDB_KT_WIZARD_BACK_BITMAP 17112   // the same for low colour depths, keyed on the button face
#define IDB_KT_WIZARD_BACK_LARGE 17114    // 32 x 32
#define IDB_KT_EXPLORER_NAV_BACK_SMALL 17111  // 76 x 29: behind back, forward and the history arrow: no history,
                                              // normal, arrow hot, history menu open
#define IDB_KT_EXPLORER_NAV_BACK_LARGE 17115  // 87 x 36
#define IDB_KT_EXPLORER_FLAT_NAV_SMALL 17284        // the flat look's navigation buttons, 25 x 25: left, right,
                                                   // home, up, refresh, stop, each disabled, normal, hot, pressed
#define IDB_KT_EXPLORER_FLAT_NAV_FRAME_SMALL 17285  // 76 x 29: the flat look's history arrow, states as above
#define IDB_KT_EXPLORER_FLAT_NAV_LARGE 17286        // 32 x 32; also the tile board's navigation glyphs
#define IDB_KT_EXPLORER_FLAT_NAV_FRAME_LARGE 17287  // 87 x 36
#define IDB_KT_EDIT_LIST_NEW 17053         // the edit list box's buttons, 16 x 16 PNG: new, delete, up, down
#define IDB_KT_EDIT_LIST_DELETE 17054
#define IDB_KT_EDIT_LIST_UP 17055
#define IDB_KT_EDIT_LIST_DOWN 17057
#define IDB_KT_EDIT_LIST_NEW_16 16929      // the same as bitmaps for low colour depths, keyed on magenta
#define IDB_KT_EDIT_LIST_DELETE_16 16930
#define IDB_KT_EDIT_LIST_UP_16 16931
#define IDB_KT_EDIT_LIST_DOWN_16 16932
#define IDB_KT_PRINT_BUTTON 17149         // the backstage print page's Print button, 32 x 32
#define IDB_KT_PRINT_COLLATE 17150        // its collation pictures, 32 x 32: collated, uncollated
#define IDB_KT_PRINT_ORIENTATION 17152    // its orientation pictures, 32 x 32: portrait, landscape
#define IDB_KT_PRINT_PAGES 17153          // its page-range pictures, 32 x 32: all, selection, current, custom
#define IDB_KT_PRINT_PAPERS 17154         // its paper pictures, 32 x 32: other, Letter, Tabloid, Legal, Executive, A3, A4, A5
#define IDB_KT_PRINT_PREVIEW_SHADOW 17151  // the print preview's page frame and shadow, 42 x 41: others, current
#define IDB_KT_FONT_TYPES 17294          // the font combo's font types, 16 x 15: device, TrueType, PS OpenType, TT OpenType, Type 1
#define IDB_KT_FONT_TYPES_16 17000       // the same for low colour depths, keyed on white
#define IDB_KT_CAPTION_GLOW 17329
#define IDB_KT_RIBBON_GLYPHS 17330        // plus, chevron, dots, lines
#define IDB_KT_CALCULATOR_KEYS 17140      // the calculator key faces, 36 of 25 x 20, black on transparent
#define IDB_KT_GRID_SORT 17299            // 12 x 12 grey sort glyphs: none, up, down, then hollow
#define IDB_KT_GRID_SORT_BITMAP 17298     // the same for low colour depths
#define IDB_KT_GRID_GLYPHS 17303          // 14 x 14: collapse, expand, filter, drop-down
#define IDB_KT_FILE_TOOLBAR_IMAGES 17394  // SVG: the file dialog toolbar's images
#define IDB_KT_FILE_VIEW_STYLES 17391     // SVG: the file view modes icon, report, small icon, list
#define IDB_KT_EDIT_BROWSE_BITMAP 17032   // browse images for low colour depths
#define IDB_KT_EDIT_BROWSE 17049          // browse images: folder, file, calculator, password (16 x 15)
#define IDB_KT_EDIT_CLEAR_BITMAP 17138    // 9 x 9
#define IDB_KT_EDIT_CLEAR 17139           // 12 x 12, RGB(0x52, 0x6F, 0x99) re-tinted by code
#define IDB_KT_INFO_TIPS_16 17312         // info-tip glyphs, the eight standard drawings per strip
#define IDB_KT_INFO_TIPS_20 17313
#define IDB_KT_INFO_TIPS_24 17314
#define IDB_KT_INFO_TIPS_32 17315
#define IDB_KT_INFO_TIPS_BITMAP 17317
#define IDB_KT_EDIT_BROWSE_TINT 17323     // the browse images in black, re-tinted by code
#define IDB_KT_MENU_GLYPHS_BITMAP 16129   // menu glyphs, 9 x 9, black on magenta
#define IDB_KT_MENU_GLYPHS 17080          // menu glyphs, 9 x 9, black with alpha
#define IDB_KT_MENU_GLYPHS_11 17304       // the same at 11 x 11
#define IDB_KT_MENU_GLYPHS_13 17305       // 13 x 13
#define IDB_KT_MENU_GLYPHS_18 17308       // 18 x 18
#define IDB_KT_MENU_GLYPHS_SVG 17322      // SVG: the scalable strip, one nested document per glyph
#define IDB_KT_PROPERTY_MARKER 17333      // SVG, 12 x 14: the property list's bookmark, white outlined in black
// Smart-docking markers. Style 1: 29 x 29, keyed magenta.
#define IDB_KT_SD_TOP 17033
#define IDB_KT_SD_BOTTOM 17034
#define IDB_KT_SD_LEFT 17035
#define IDB_KT_SD_CENTRE 17036
#define IDB_KT_SD_RIGHT 17037
// Style 2: 36 x 36 with alpha, normal and highlighted; the central group's background.
#define IDB_KT_SD2_TOP 17125
#define IDB_KT_SD2_BOTTOM 17126
#define IDB_KT_SD2_LEFT 17127
#define IDB_KT_SD2_CENTRE 17128
#define IDB_KT_SD2_RIGHT 17129
#define IDB_KT_SD2_TOP_HOT 17130
#define IDB_KT_SD2_BOTTOM_HOT 17131
#define IDB_KT_SD2_LEFT_HOT 17132
#define IDB_KT_SD2_CENTRE_HOT 17133
#define IDB_KT_SD2_RIGHT_HOT 17134
#define IDB_KT_SD2_GROUP 17135
// Styles 3 and 4: 38 x 38 with alpha; their central groups' backgrounds.
#define IDB_KT_SD3_TOP 17141
#define IDB_KT_SD3_BOTTOM 17142
#define IDB_KT_SD3_LEFT 17143
#define IDB_KT_SD3_CENTRE 17144
#define IDB_KT_SD3_RIGHT 17145
#define IDB_KT_SD3_GROUP 17146
#define IDB_KT_SD4_TOP 17288
#define IDB_KT_SD4_BOTTOM 17289
#define IDB_KT_SD4_LEFT 17290
#define IDB_KT_SD4_CENTRE 17291
#define IDB_KT_SD4_RIGHT 17292
#define IDB_KT_SD4_GROUP 17293

// ---- The application looks' menu texts: prompt, newline, menu text ----
#define IDS_KT_LOOK_FIRST 17348        // 17348-17363: looks 0-15, 17364-17380: looks 19-35
#define IDS_KT_LOOK_SECOND 17364
#define IDS_KT_LOOK_LAST_FIRST 17416   // 17416-17419: looks 36-39
