// Ids of the shipped plug-ins' dialog templates and their controls, shared by
// the resource scripts and the code.
#pragma once

#define IDD_UDP_INPUT 100
#define IDD_UDP_OUTPUT 101
#define IDD_FILE_INPUT 102
#define IDD_FILE_OUTPUT 103

#define IDC_PLUGIN_ADDRESS 1001
#define IDC_PLUGIN_PORT 1002
#define IDC_PLUGIN_INTERFACE 1003
#define IDC_PLUGIN_PACKETS 1004
#define IDC_PLUGIN_FILE 1005
#define IDC_PLUGIN_LOOP 1006
#define IDC_PLUGIN_FIXED_BITRATE 1007
#define IDC_PLUGIN_BITRATE 1008
#define IDC_PLUGIN_BROWSE 1009
