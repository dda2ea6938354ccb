/*
 * Ends the reading of a bad archive by exception; the count check divides, because count times
 * bytesEach could overflow.
 */
#include "toolkit/planner/KTPlannerArchive.h"

void PlannerCheckCount(CArchive& archive, ULONGLONG count, ULONGLONG bytesEach)
{
    const ULONGLONG left = archive.GetBytesLeft();
    if (bytesEach != 0 && count > left / bytesEach) AfxThrowArchiveException(CArchiveException::badIndex);
}

void PlannerThrowBadArchive() { AfxThrowArchiveException(CArchiveException::badSchema); }
