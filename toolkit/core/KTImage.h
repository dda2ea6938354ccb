// An image to draw: a resource (by id, optionally typed), a file, an icon
// or a bitmap, with a brightness effect and a colourising colour that the
// back end applies when it makes the native image.
//
// Handles: an image that owns its handles destroys them with itself, and a
// copy of such an image owns duplicates of its own, so destroying either
// leaves the other's handles valid. The effect and colourise setters keep
// a native image made before the change until it is released.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/core/KTGraphicsResource.h"

class CKTImage : public CKTGraphicsResource {
    DECLARE_DYNAMIC(CKTImage)

public:
    static constexpr double kNeutralEffect = 1.0;

    CKTImage() = default;
    // A null type lets the back end try "SVG", "PNG" and bitmap resources in turn.
    CKTImage(UINT resourceId, LPCSTR resourceType, BOOL scaleWithDpi = FALSE);
    // owns takes effect only for a non-null bitmap.
    CKTImage(HBITMAP bitmap, BOOL bitmapFlag, BOOL owns);
    // An icon image of the icon's own size; owns takes effect only for a
    // non-null icon.
    CKTImage(HICON icon, BOOL hasAlpha, BOOL owns);
    CKTImage(const CKTImage& other);
    CKTImage& operator=(const CKTImage& other);
    ~CKTImage() override;

    // No resource id, no icon, no bitmap and an empty path.
    BOOL IsEmpty() const override;
    void Destroy(BOOL unregister) override;

    void CopyFrom(const CKTImage& other);
    // Assigning an empty image.
    void Clear() { CopyFrom(CKTImage()); }

    void SetResource(UINT resourceId, LPCSTR resourceType);
    void SetPathString(LPCSTR path) { m_path = path; }
    // The size the back ends make the bitmap at; 0 in a side means the
    // image's own. Each side is a number of pixels up to kLargestSide: a
    // negative side, one that is not a number or one past that counts as 0,
    // so that no back end is asked for a bitmap it cannot make.
    static constexpr double kLargestSide = 32767.0;
    void SetRequestedSize(const CKTSize& size);
    // The colour the image is recoloured towards (strength alpha * 100 %).
    void SetColorTheme(const CKTColor& color) { m_colorize = color; }
    // 0..1: 1 is neutral, lower darkens.
    void SetDarkenEffect(double amount);
    // 0..1 added to the neutral value.
    void SetLightenEffect(double amount);
    // 0..1 above the lighten range.
    void SetLightnessEffect(double amount);
    // One number for all three ranges: up to 1 darkens, up to 2 lightens,
    // above that sets the lightness.
    void SetEffectValue(double value);
    void ResetEffects();
    void SetImageListOption(int option) { m_imageListOption = option; }

    // Through the given manager, else the image's own; (0, 0) with neither.
    CKTSize GetSize(CKTGraphicsManager* manager = nullptr) const;

    UINT GetResourceId() const { return m_resourceId; }
    LPCSTR GetResourceType() const { return m_resourceType; }
    const CString& GetPath() const { return m_path; }
    HICON GetIcon() const { return m_icon; }
    SIZE GetIconSize() const { return m_iconSize; }
    BOOL HasIconAlpha() const { return m_iconAlpha; }
    HBITMAP GetBitmap() const { return m_bitmap; }
    BOOL GetBitmapFlag() const { return m_bitmapFlag; }
    double GetEffectValue() const { return m_effect; }
    int GetImageListOption() const { return m_imageListOption; }
    const CKTColor& GetColorTheme() const { return m_colorize; }
    const CKTSize& GetRequestedSize() const { return m_requestedSize; }
    BOOL IsScaledWithDpi() const { return m_scaleWithDpi; }
    BOOL OwnsHandles() const { return m_ownsHandles; }

    bool operator==(const CKTImage& other) const;

private:
    void DestroyOwnedHandles();

    UINT m_resourceId = 0;
    LPCSTR m_resourceType = nullptr;  // not owned; may be an integer resource type
    CString m_path;
    HICON m_icon = nullptr;
    SIZE m_iconSize{0, 0};
    BOOL m_iconAlpha = FALSE;
    HBITMAP m_bitmap = nullptr;
    BOOL m_bitmapFlag = FALSE;
    double m_effect = kNeutralEffect;
    int m_imageListOption = 0;
    CKTColor m_colorize;
    CKTSize m_requestedSize;
    BOOL m_scaleWithDpi = FALSE;
    BOOL m_ownsHandles = FALSE;
};
