// Ids of the dialog classes' own resources in the class library's module:
// the data exchange prompts and the property sheet's button texts.
#pragma once

#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115
#define AFX_IDP_PARSE_BYTE 0xF116
#define AFX_IDP_PARSE_UINT 0xF117

#define AFX_IDS_PS_OK 0xF130
#define AFX_IDS_PS_CANCEL 0xF131
#define AFX_IDS_PS_APPLY_NOW 0xF132
#define AFX_IDS_PS_HELP 0xF133
#define AFX_IDS_PS_BACK 0xF134
#define AFX_IDS_PS_NEXT 0xF135
#define AFX_IDS_PS_FINISH 0xF136
#define AFX_IDS_PS_CLOSE 0xF137
