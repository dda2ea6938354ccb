// Resource ids of the application's own resource module (the executable's).
// The numbers are fixed: the application loads them by number.
#pragma once

// ---- The main frame: title, icon and keyboard shortcuts share id 128 ----
#define IDR_MAINFRAME 128

// ---- Menus ----
#define IDR_STYLE_MENU 136          // the ribbon's "Style" drop-down
#define IDR_LOG_MENU 160            // log pane context menu
#define IDR_INPUTS_MENU 163         // inputs pane context menu
#define IDR_HELP_MENU 170           // the ribbon's "Help" drop-down
#define IDR_OUTPUTS_MENU 190        // outputs pane context menu

// ---- Toolbars of the panes ----
#define IDR_INPUTS_TOOLBAR 165
#define IDR_LOG_TOOLBAR 183
#define IDR_OUTPUTS_TOOLBAR 184

// ---- Images ----
#define IDB_PANE_ICONS 147          // docking pane icons, 16 x 16, magenta transparent
#define IDB_RIBBON_PANEL_IMAGES 154 // ribbon panel images, 16 x 16
#define IDB_RIBBON_MAIN_SMALL 155   // main category, 16 x 16
#define IDB_RIBBON_MAIN_LARGE 156   // main category, 32 x 32
#define IDB_RIBBON_HOME_SMALL 157   // "Home" category, 16 x 16
#define IDB_RIBBON_HOME_LARGE 158   // "Home" category, 32 x 32
#define IDB_RIBBON_APP_BUTTON 159   // application button, 45 x 45
#define IDB_LOG_ROW_ICONS 161       // log rows: message, active error, cleared error
#define IDB_TREE_IMAGES 167         // inputs and outputs trees, 16-pixel images
#define IDB_TREE_STATE_IMAGES 168   // their state images
#define IDB_PREFERENCES_HEADERS 180 // preferences page headers, seven 48 x 48 images (PNG)
#define IDB_LOG_TOOLBAR 186         // log toolbar images
#define IDB_PANE_TOOLBARS 187       // inputs and outputs toolbar images
#define IDB_LOGIN 213               // picture of the login dialog
#define IDB_TRADEMARK_1 250         // pictures of the trademarks dialog
#define IDB_TRADEMARK_2 251
#define IDI_AUDIO_LEVEL_CONTROLLER 259 // header band icon of the audio level controller dialog
#define IDB_SPLASH 270              // splash picture (PNG), 612 x 380 with alpha
#define IDB_PIN_RED 256             // the PID filter button without a filter
#define IDB_PIN_GREEN 267           // and with one
#define IDC_COLOR_PICKER_CURSOR 16145 // the colour dialog's pick-from-screen cursor

// ---- Dialogs ----
#define IDD_INPUT_SETTINGS 162
#define IDD_SETTINGS_APPLICATION 173
#define IDD_INPUT_BUFFERS 198
#define IDD_LOGIN 214
#define IDD_TRADEMARKS 249
#define IDD_OUTPUT_SETTINGS 257
#define IDD_ALC_SETTINGS 258
#define IDD_ALC_SELECT_SERVICES 260
#define IDD_SETTINGS_BACKUP 261
#define IDD_SUBTITLE_SETTINGS 262
#define IDD_RECORDER_SETTINGS 263
#define IDD_RECORDER_PID_FILTER 264

// ---- Dialog controls ----
#define IDC_TELEVISION_STANDARD 1023
#define IDC_INPUT_NAME 1042
#define IDC_INPUT_PLUGIN 1043
#define IDC_INPUT_CONFIGURE 1044
#define IDC_BROWSE_LOG_FOLDER 1047
#define IDC_ALC_LIST 1049
#define IDC_INPUT_ID 1052
#define IDC_SORT_ON_ERROR 1052
#define IDC_PASSWORD 1061            // the login dialog's password
#define IDC_MULTICAST_ADDRESS 1061
#define IDC_PING_HOSTS 1061
#define IDC_ALC_ADJUSTMENT 1061
#define IDC_MULTICAST_PORT 1062
#define IDC_DISABLE_SCREEN_SAVER 1069
#define IDC_SHOW_PIDS_HEX 1071
#define IDC_ENABLED 1074
#define IDC_NETWORK_INTERFACE 1076
#define IDC_SAVE_TO_DISK 1077
#define IDC_LOG_OUTPUT_PATH 1080
#define IDC_NEW_FILE_EVERYDAY 1082
#define IDC_ALC_SERVICES_TREE 1115
#define IDC_CLEAR_LOG_ON_RESTART 1123
#define IDC_CLEAR_LOG_FILES_DAYS 1126
#define IDC_AUTO_START_INPUTS 1145
#define IDC_SUPPRESS_START_ERRORS 1146
#define IDC_START_FULLSCREEN 1148
#define IDC_INPUT_BUFFERS_LIST 1197
#define IDC_TELETEXT_REALTIME_CLOCK 1225
#define IDC_ALC_PID 1227
#define IDC_INPUT_LOST_TIMEOUT 1227
#define IDC_USE_CONFIG_PASSWORD 1229
#define IDC_CONFIG_PASSWORD 1230
#define IDC_OUTPUT_NAME 1238
#define IDC_OUTPUT_ID 1239
#define IDC_OUTPUT_PLUGIN 1240
#define IDC_OUTPUT_CONFIGURE 1241
#define IDC_ALC_ADD 1245
#define IDC_ALC_UPDATE 1246
#define IDC_ALC_DELETE 1247
#define IDC_ALC_CLEAR 1248
#define IDC_ALC_ADD_SERVICES 1249
#define IDC_REC_NAME 1300            // the recorder dialog
#define IDC_REC_BUFFER 1301
#define IDC_REC_PID_FILTER 1302
#define IDC_REC_LIST 1303
#define IDC_REC_ENABLED 1304
#define IDC_REC_ITEM_NAME 1305
#define IDC_REC_SINGLE 1306          // schedule types: four radio buttons in a row of ids
#define IDC_REC_DAY_OF_WEEK 1307
#define IDC_REC_DAILY 1308
#define IDC_REC_ALWAYS 1309
#define IDC_REC_DATE 1310
#define IDC_REC_TIME 1311
#define IDC_REC_MONDAY 1312          // the day boxes: Monday .. Sunday in a row of ids
#define IDC_REC_SUNDAY 1318
#define IDC_REC_BY_DURATION 1319
#define IDC_REC_DURATION 1320
#define IDC_REC_BY_SIZE 1321
#define IDC_REC_FILE_SIZE 1322
#define IDC_REC_SINGLE_FILE 1323
#define IDC_REC_MULTIPLE_FILES 1324
#define IDC_REC_TOTAL_FILES 1325
#define IDC_REC_AUTO_ERASE 1326
#define IDC_REC_OUTPUT_PATH 1327
#define IDC_REC_BROWSE 1328
#define IDC_REC_ADD 1329
#define IDC_REC_UPDATE 1330
#define IDC_REC_DELETE 1331
#define IDC_REC_CLEAR 1332
#define IDC_PID_DROP_NULL 1340       // the PID filter dialog
#define IDC_PID_POSITIVE 1341
#define IDC_PID_FILTER_TEXT 1342

// ---- Commands ----
#define ID_LOG_SHOW_ALL 116
#define ID_VIEW_LOG 32804
#define ID_VIEW_APPLOOK_OFF_2007_BLUE 32831
#define ID_VIEW_APPLOOK_OFF_2007_BLACK 32832
#define ID_VIEW_APPLOOK_OFF_2007_SILVER 32833
#define ID_VIEW_APPLOOK_OFF_2007_AQUA 32834
#define ID_VIEW_APPLOOK_VS_2010 32836
#define ID_VIEW_APPLOOK_VS_2012_LIGHT 32837
#define ID_VIEW_APPLOOK_VS_2012_DARK 32838
#define ID_VIEW_APPLOOK_VS_2012_BLUE 32839
#define ID_VIEW_APPLOOK_OFF_2010_BLUE 32840
#define ID_VIEW_APPLOOK_OFF_2010_SILVER 32841
#define ID_VIEW_APPLOOK_OFF_2010_BLACK 32842
#define ID_LOG_COPY 32850
#define ID_LOG_CLEAR 32852
#define ID_INPUT_CONFIGURE 32853
#define ID_START_PROCESSOR 32856
#define ID_STOP_PROCESSOR 32857
#define ID_INPUT_ADD 32860
#define ID_INPUT_DELETE 32861
#define ID_VIEW_INPUT_TOOLBAR 32862
#define ID_VIEW_INPUTS 32869
#define ID_PREFERENCES 32871
#define ID_HELP_MANUAL 32877
#define ID_HELP_ABOUT 32879
#define ID_LOG_SHOW_MESSAGES 32889
#define ID_LOG_SHOW_ERRORS 32890
#define ID_LOG_EXTENDED_BAR 32908
#define ID_INPUT_MOVE_UP 32911
#define ID_INPUT_MOVE_DOWN 32912
#define ID_INPUT_BUFFER_OVERVIEW 32918
#define ID_INPUT_EXPAND_ALL 32939
#define ID_INPUT_COLLAPSE_ALL 32940
#define ID_LOGIN 32946
#define ID_LOGOUT 32947
#define ID_HELP_TRADEMARKS 32951
#define ID_VIEW_OUTPUTS 32957
#define ID_OUTPUT_ADD 32958
#define ID_OUTPUT_DELETE 32959
#define ID_OUTPUT_MOVE_UP 32960
#define ID_OUTPUT_MOVE_DOWN 32961
#define ID_OUTPUT_CONFIGURE 32962
#define ID_PROCESSOR_DELETE 32964
#define ID_PROCESSOR_ADD_ALC 32965
#define ID_PROCESSOR_ADD_RAI 32966
#define ID_PROCESSOR_ADD_TELETEXT 32967
#define ID_PROCESSOR_ADD_PSI 32968
#define ID_PROCESSOR_ADD_EPG 32969
#define ID_PROCESSOR_ADD_TEST_IMAGE 32970
#define ID_PROCESSOR_ADD_RECORDER 32971
#define ID_PROCESSOR_ADD_SDT 32972
#define ID_OUTPUT_MONITOR 32973
#define ID_OUTPUT_EXPAND_LIST 32974
#define ID_OUTPUT_COLLAPSE_LIST 32975
#define ID_INPUT_EXPAND_LIST 32978
#define ID_INPUT_COLLAPSE_LIST 32979
#define ID_PROCESSOR_ADD_SUBTITLE 32982
