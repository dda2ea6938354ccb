// How collection elements travel through an archive: objects with their
// class information, anything with archive operators (numbers, strings,
// dates) through them, other plain structures as their bytes (this platform
// is little-endian, as the stored format). Element types with no archive form
// throw CNotSupportedException* when a collection of them is archived.
#pragma once

#include <bit>
#include <type_traits>

#include "platform/mfc/Archive.h"

static_assert(std::endian::native == std::endian::little, "archived plain values are little-endian");

template <class TYPE>
void SerializeElements(CArchive& archive, TYPE* elements, INT_PTR count)
{
    using Pointee = std::remove_cv_t<std::remove_pointer_t<TYPE>>;
    if constexpr (std::is_pointer_v<TYPE> && std::is_base_of_v<CObject, Pointee>) {
        for (INT_PTR i = 0; i < count; ++i) {
            if (archive.IsStoring()) {
                archive.WriteObject(elements[i]);
            } else {
                CObject* object = archive.ReadObject(nullptr);
                elements[i] = dynamic_cast<TYPE>(object);
                if (object != nullptr && elements[i] == nullptr) AfxThrowArchiveException(CArchiveException::badClass);
            }
        }
    } else if constexpr (std::is_pointer_v<TYPE>) {
        // Addresses mean nothing in another process.
        (void)archive, (void)elements, (void)count;
        AfxThrowNotSupportedException();
    } else if constexpr (requires(CArchive& a, TYPE& e) { a << e; a >> e; }) {
        for (INT_PTR i = 0; i < count; ++i) {
            if (archive.IsStoring()) {
                archive << elements[i];
            } else {
                archive >> elements[i];
            }
        }
    } else if constexpr (std::is_trivially_copyable_v<TYPE>) {
        const UINT bytes = static_cast<UINT>(count) * static_cast<UINT>(sizeof(TYPE));
        if (archive.IsStoring()) {
            archive.Write(elements, bytes);
        } else if (archive.Read(elements, bytes) != bytes) {
            AfxThrowArchiveException(CArchiveException::endOfFile);
        }
    } else {
        (void)archive, (void)elements, (void)count;
        AfxThrowNotSupportedException();
    }
}

// Elements read per step when loading a counted collection, so that a
// corrupt count fails at the end of the data, not in one huge allocation.
inline constexpr INT_PTR kArchiveLoadStep = 4096;
