// The identity of a diagram member: an id number (-1 = none) and whether it
// names a connector. Items and connectors are numbered in separate tables of
// their container, so the pair is the identity.
#pragma once

#include <afx.h>

struct CKTDiagramItemID {
    int m_nId = -1;
    BOOL m_bConnector = FALSE;

    CKTDiagramItemID() = default;
    CKTDiagramItemID(int id, BOOL connector) : m_nId(id), m_bConnector(connector) {}

    BOOL IsNull() const { return m_nId == -1; }
    bool operator==(const CKTDiagramItemID& other) const
    {
        return m_nId == other.m_nId && (m_bConnector != FALSE) == (other.m_bConnector != FALSE);
    }
};
