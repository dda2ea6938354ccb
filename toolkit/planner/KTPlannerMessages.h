// The planner window's notifications to its owner, registered by name.
// Which step sends each, its wParam and lParam, whether it is sent or
// posted and what the owner's answer does are listed with the planner
// window's notification operations.
#pragma once

#include "toolkit/core/KTRegisteredMessage.h"

extern KTRegisteredMessage DAVI_PLANNER_ADD_APPOINTMENT;
extern KTRegisteredMessage DAVI_PLANNER_BEFORE_UPDATE_APPOINTMENT;
extern KTRegisteredMessage DAVI_PLANNER_UPDATE_APPOINTMENT;
extern KTRegisteredMessage DAVI_PLANNER_UPDATED_ALL_APPOINTMENTS;
extern KTRegisteredMessage DAVI_PLANNER_REMOVE_APPOINTMENT;
extern KTRegisteredMessage DAVI_PLANNER_REMOVE_ALL_APPOINTMENTS;
extern KTRegisteredMessage DAVI_PLANNER_BEFORE_SELECT_APPOINTMENT;
extern KTRegisteredMessage DAVI_PLANNER_SELECT_APPOINTMENT;
extern KTRegisteredMessage DAVI_PLANNER_TYPE_CHANGED;
extern KTRegisteredMessage DAVI_PLANNER_DATE_CHANGED;
extern KTRegisteredMessage DAVI_PLANNER_RESOURCEID_CHANGED;
extern KTRegisteredMessage DAVI_PLANNER_LBUTTONDBLCLK;
extern KTRegisteredMessage DAVI_PLANNER_KEYDOWN;
extern KTRegisteredMessage DAVI_PLANNER_ICONUPDOWN_CLICK;
extern KTRegisteredMessage DAVI_PLANNER_DAYCAPTION_CLICK;
extern KTRegisteredMessage DAVI_PLANNER_WEEKCAPTION_CLICK;
extern KTRegisteredMessage DAVI_PLANNER_DROP_APPOINTMENTS;
extern KTRegisteredMessage DAVI_PLANNER_DRAG_APPOINTMENTS;
extern KTRegisteredMessage DAVI_PLANNER_BEGIN_CHANGE_OPERATION;
extern KTRegisteredMessage DAVI_PLANNER_END_CHANGE_OPERATION;
