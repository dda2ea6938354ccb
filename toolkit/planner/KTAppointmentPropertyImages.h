// A property holding a list of image indexes.
#pragma once

#include "platform/mfc/List.h"
#include "toolkit/planner/KTAppointmentBaseProperty.h"

using CKTAppointmentImageList = CList<int, int>;

class CKTAppointmentPropertyImages : public CKTAppointmentBaseProperty {
    DECLARE_SERIAL(CKTAppointmentPropertyImages)
public:
    CKTAppointmentPropertyImages() = default;
    explicit CKTAppointmentPropertyImages(const CKTAppointmentImageList& images);

    BOOL IsValid() const override { return TRUE; }
    CKTAppointmentBaseProperty& CopyFrom(const CKTAppointmentBaseProperty& other) override;
    // The same indexes in the same order.
    BOOL IsEqual(const CKTAppointmentBaseProperty& other) const override;
    void Serialize(CArchive& archive) override;

    // Empties images, then copies the indexes into it.
    void GetImages(CKTAppointmentImageList& images) const;

private:
    CKTAppointmentImageList m_images{10};
};

// Replaces target's indexes by those of source.
void PlannerCopyImages(CKTAppointmentImageList& target, const CKTAppointmentImageList& source);
