/*
 * Keeps an ordered list of image indexes as a property that can be copied, compared and archived.
 * The constructor, CopyFrom and GetImages share PlannerCopyImages, which replaces the target's
 * contents. In an archive the list is a DWORD count followed by one LONG per index.
 */
#include "toolkit/planner/KTAppointmentPropertyImages.h"

#include "platform/mfc/Archive.h"
#include "toolkit/planner/KTPlannerArchive.h"

IMPLEMENT_SERIAL(CKTAppointmentPropertyImages, CKTAppointmentBaseProperty, VERSIONABLE_SCHEMA | 1)

void PlannerCopyImages(CKTAppointmentImageList& target, const CKTAppointmentImageList& source)
{
    // Copying a list to itself has to stop here, because RemoveAll would empty the source before
    // it is read.
    if (&target == &source) return;
    target.RemoveAll();
    for (POSITION pos = source.GetHeadPosition(); pos != nullptr;) target.AddTail(source.GetNext(pos));
}

CKTAppointmentPropertyImages::CKTAppointmentPropertyImages(const CKTAppointmentImageList& images)
{
    PlannerCopyImages(m_images, images);
}

CKTAppointmentBaseProperty& CKTAppointmentPropertyImages::CopyFrom(const CKTAppointmentBaseProperty& other)
{
    if (other.GetRuntimeClass() == GetRuntimeClass())
        PlannerCopyImages(m_images, static_cast<const CKTAppointmentPropertyImages&>(other).m_images);
    return *this;
}

BOOL CKTAppointmentPropertyImages::IsEqual(const CKTAppointmentBaseProperty& other) const
{
    if (this == &other) return TRUE;
    if (other.GetRuntimeClass() != GetRuntimeClass()) return FALSE;
    const CKTAppointmentImageList& images = static_cast<const CKTAppointmentPropertyImages&>(other).m_images;
    // With equal counts the loop need test just one position, as theirs cannot run out before
    // mine. Order matters: 1, 2 differs from 2, 1.
    if (images.GetCount() != m_images.GetCount()) return FALSE;
    POSITION mine = m_images.GetHeadPosition();
    POSITION theirs = images.GetHeadPosition();
    while (mine != nullptr) {
        if (m_images.GetNext(mine) != images.GetNext(theirs)) return FALSE;
    }
    return TRUE;
}

void CKTAppointmentPropertyImages::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << static_cast<DWORD>(m_images.GetCount());
        for (POSITION pos = m_images.GetHeadPosition(); pos != nullptr;) archive << static_cast<LONG>(m_images.GetNext(pos));
        return;
    }
    DWORD count = 0;
    archive >> count;
    // The count comes from the stream, so it is checked against the size of one stored index
    // before it drives the loop.
    PlannerCheckCount(archive, count, sizeof(LONG));
    for (DWORD i = 0; i < count; ++i) {
        LONG index = 0;
        archive >> index;
        m_images.AddTail(static_cast<int>(index));
    }
}

void CKTAppointmentPropertyImages::GetImages(CKTAppointmentImageList& images) const { PlannerCopyImages(images, m_images); }
