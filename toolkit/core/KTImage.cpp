/*
 * Keeps the description of an image and has its manager release the native image when a new
 * resource or requested size makes it stale. CopyFrom serves both copy construction and
 * assignment: it drops the target's native image and handles, takes the fields over, duplicates
 * owned handles and then has a manager copy the native image. Brightness is one number split into
 * three ranges.
 */
#include "toolkit/core/KTImage.h"

#include <algorithm>
#include <cmath>

#include "platform/res/ResourceBitmaps.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNAMIC(CKTImage, CKTGraphicsResource)

namespace {

constexpr double kLightenBase = 1.0;
constexpr double kLightnessBase = 2.0;

SIZE IconSize(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return {0, 0};
    BITMAP bm{};
    SIZE size{0, 0};
    if (info.hbmColor != nullptr && GetObject(info.hbmColor, sizeof bm, &bm) != 0) {
        size = {bm.bmWidth, bm.bmHeight};
    } else if (info.hbmMask != nullptr && GetObject(info.hbmMask, sizeof bm, &bm) != 0) {
        // An icon without a colour bitmap stacks its two masks in one bitmap, so a 32 by 64 mask
        // means a 32 by 32 icon.
        size = {bm.bmWidth, bm.bmHeight / 2};
    }
    // GetIconInfo creates both bitmaps for the caller, so they would leak if not deleted here.
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    return size;
}

}  // namespace

CKTImage::CKTImage(UINT resourceId, LPCSTR resourceType, BOOL scaleWithDpi)
    : m_resourceId(resourceId), m_resourceType(resourceType), m_scaleWithDpi(scaleWithDpi)
{
}

CKTImage::CKTImage(HBITMAP bitmap, BOOL bitmapFlag, BOOL owns)
    : m_bitmap(bitmap), m_bitmapFlag(bitmapFlag), m_ownsHandles(owns && bitmap != nullptr)
{
}

CKTImage::CKTImage(HICON icon, BOOL hasAlpha, BOOL owns)
    : m_icon(icon), m_iconSize(IconSize(icon)), m_iconAlpha(hasAlpha), m_ownsHandles(owns && icon != nullptr)
{
}

CKTImage::CKTImage(const CKTImage& other) : CKTGraphicsResource()
{
    CopyFrom(other);
}

CKTImage& CKTImage::operator=(const CKTImage& other)
{
    CopyFrom(other);
    return *this;
}

CKTImage::~CKTImage()
{
    // Must run here, because the base destructor can no longer reach this class's Destroy. The
    // handles go after the native image.
    Destroy(TRUE);
    DestroyOwnedHandles();
}

BOOL CKTImage::IsEmpty() const
{
    return (m_resourceId == 0 && m_icon == nullptr && m_bitmap == nullptr && m_path.IsEmpty()) ? TRUE : FALSE;
}

void CKTImage::Destroy(BOOL unregister)
{
    if (CKTGraphicsManager* manager = ManagerToDestroyWith(unregister)) manager->DestroyImage(*this);
}

void CKTImage::DestroyOwnedHandles()
{
    if (!m_ownsHandles) return;
    if (m_icon != nullptr) DestroyIcon(m_icon);
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    m_icon = nullptr;
    m_bitmap = nullptr;
    m_ownsHandles = FALSE;
}

void CKTImage::CopyFrom(const CKTImage& other)
{
    if (&other == this) return;
    // Runs before any field changes, so the manager still sees the old description.
    if (GetNativeObject() != nullptr && GetManager() != nullptr) GetManager()->DestroyImage(*this);
    DestroyOwnedHandles();
    m_resourceId = other.m_resourceId;
    m_resourceType = other.m_resourceType;
    m_path = other.m_path;
    m_icon = other.m_icon;
    m_iconSize = other.m_iconSize;
    m_iconAlpha = other.m_iconAlpha;
    m_bitmap = other.m_bitmap;
    m_bitmapFlag = other.m_bitmapFlag;
    m_effect = other.m_effect;
    m_imageListOption = other.m_imageListOption;
    m_colorize = other.m_colorize;
    m_requestedSize = other.m_requestedSize;
    m_scaleWithDpi = other.m_scaleWithDpi;
    m_ownsHandles = other.m_ownsHandles;
    if (m_ownsHandles) {
        // Each image owns its own handles: a failed copy leaves none here.
        if (m_icon != nullptr) m_icon = CopyIcon(other.m_icon);
        if (m_bitmap != nullptr)
            m_bitmap = static_cast<HBITMAP>(CopyImage(other.m_bitmap, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    }
    // Also covers a failed duplication, keeping the rule that an image without handles owns
    // nothing.
    if (m_icon == nullptr && m_bitmap == nullptr) m_ownsHandles = FALSE;
    // The native image went with DestroyImage above (or with its manager).
    if (other.GetNativeObject() == nullptr) return;
    // A target that still remembers a manager keeps it; a newly constructed copy has none and uses
    // the source's.
    CKTGraphicsManager* const manager = GetManager() != nullptr ? GetManager() : other.GetManager();
    if (manager != nullptr) manager->CopyImage(other, *this, CKTRect());
}

void CKTImage::SetResource(UINT resourceId, LPCSTR resourceType)
{
    // The native image was made from the old resource, so it is released first; FALSE keeps the
    // registration.
    Destroy(FALSE);
    m_resourceId = resourceId;
    m_resourceType = resourceType;
}

void CKTImage::SetRequestedSize(const CKTSize& size)
{
    // Both comparisons are false for NaN, so it becomes 0, as do -5 and 40000, while 32767 is
    // kept.
    const auto side = [](double value) { return value >= 0.0 && value <= kLargestSide ? value : 0.0; };
    const CKTSize fitted(side(size.cx), side(size.cy));
    if (fitted == m_requestedSize) return;
    m_requestedSize = fitted;
    Destroy(FALSE);
}

// An amount that is not a number leaves the image as it is (clamping would keep the NaN).
void CKTImage::SetDarkenEffect(double amount)
{
    if (std::isnan(amount)) amount = kNeutralEffect;
    m_effect = std::clamp(amount, 0.0, kNeutralEffect);
}

void CKTImage::SetLightenEffect(double amount)
{
    if (std::isnan(amount)) amount = 0.0;
    // Stored in the range 1 to 2: an amount of 0.25 becomes 1.25, and 4 is held at 2.
    m_effect = std::clamp(kLightenBase + amount, kLightenBase, kLightnessBase);
}

void CKTImage::SetLightnessEffect(double amount)
{
    constexpr double kLightnessTop = 3.0;
    if (std::isnan(amount)) amount = 0.0;
    m_effect = std::clamp(kLightnessBase + amount, kLightnessBase, kLightnessTop);
}

void CKTImage::SetEffectValue(double value)
{
    if (std::isnan(value)) value = kNeutralEffect;
    // Takes off the offset that the chosen setter adds again, so 1.25 reaches SetLightenEffect as
    // 0.25 and is stored as 1.25. The setters clamp what lies outside: -1 is stored as 0 and 5 as
    // 3.
    if (value <= kLightenBase)
        SetDarkenEffect(value);
    else if (value <= kLightnessBase)
        SetLightenEffect(value - kLightenBase);
    else
        SetLightnessEffect(value - kLightnessBase);
}

void CKTImage::ResetEffects()
{
    m_colorize = CKTColor();
    m_effect = kNeutralEffect;
}

CKTSize CKTImage::GetSize(CKTGraphicsManager* manager) const
{
    if (manager == nullptr) manager = GetManager();
    if (manager == nullptr) return CKTSize();
    return manager->GetImageSize(*this);
}

bool CKTImage::operator==(const CKTImage& other) const
{
    // Handles are compared by value, so an image and a copy holding duplicated handles are not
    // equal.
    return m_resourceId == other.m_resourceId && m_resourceType == other.m_resourceType &&
           m_path == other.m_path && m_icon == other.m_icon && m_iconAlpha == other.m_iconAlpha &&
           m_bitmap == other.m_bitmap && m_bitmapFlag == other.m_bitmapFlag && m_effect == other.m_effect &&
           m_colorize == other.m_colorize && m_requestedSize == other.m_requestedSize;
}
