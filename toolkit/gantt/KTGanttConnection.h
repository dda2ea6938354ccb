// A link between two items of a Gantt storage (the storage keeps them).
#pragma once

class CKTGanttItem;

class CKTGanttConnection {
public:
    CKTGanttItem* m_pSource = nullptr;
    CKTGanttItem* m_pDestination = nullptr;
    int m_nType = 0;
};
