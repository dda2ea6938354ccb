// Ids of the shell's own resources ("shell32.dll").
#pragma once

#define IDD_BROWSE_FOR_FOLDER 1079
#define IDC_BROWSE_STATUS 14145
#define IDC_BROWSE_TITLE 14146
#define IDC_BROWSE_TREE 14147
#define IDC_BROWSE_EDIT 14148
#define IDC_BROWSE_NEW_FOLDER 14150
