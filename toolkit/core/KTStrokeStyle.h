// Caps, joins and dash pattern of outlines. Back ends that cannot make a
// native stroke style read the fields for each pen instead.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/core/KTGraphicsResource.h"

class CKTStrokeStyle : public CKTGraphicsResource {
    DECLARE_DYNAMIC(CKTStrokeStyle)

public:
    enum Cap { kFlatCap = 0, kSquareCap = 1, kRoundCap = 2, kTriangleCap = 3 };
    enum Join { kMiterJoin = 0, kBevelJoin = 1, kRoundJoin = 2, kMiterOrBevelJoin = 3 };
    enum DashStyle { kSolid = 0, kDash = 1, kDot = 2, kDashDot = 3, kDashDotDot = 4, kCustomDash = 5 };
    static constexpr float kDefaultMiterLimit = 10.0f;
    // Most custom dashes a stroke style keeps (also when read from an archive).
    static constexpr int kMaxDashes = 1024;

    // Flat caps, miter join, miter limit 10, solid.
    CKTStrokeStyle() = default;
    CKTStrokeStyle(int startCap, int endCap, int dashCap, int lineJoin, float miterLimit, int dashStyle,
                   float dashOffset);
    CKTStrokeStyle(const CKTStrokeStyle& other);
    CKTStrokeStyle& operator=(const CKTStrokeStyle& other);
    ~CKTStrokeStyle() override;

    void Destroy(BOOL unregister) override;

    void SetStartCap(int cap);
    void SetEndCap(int cap);
    void SetDashCap(int cap);
    void SetLineJoin(int join);
    void SetDashOffset(float offset);
    void SetDashStyle(int style, float offset = 0.0f);
    // Dash style 5 with a copy of the dashes (at most kMaxDashes kept).
    void SetCustomDashes(const std::vector<float>& dashes);

    // Scalars compared exactly, dash arrays byte for byte.
    BOOL IsEqual(const CKTStrokeStyle& other) const;
    void CopyFrom(const CKTStrokeStyle& other);
    void SerializeFromArchive(CArchive& archive) override;

    int GetStartCap() const { return m_startCap; }
    int GetEndCap() const { return m_endCap; }
    int GetDashCap() const { return m_dashCap; }
    int GetLineJoin() const { return m_lineJoin; }
    float GetMiterLimit() const { return m_miterLimit; }
    int GetDashStyle() const { return m_dashStyle; }
    float GetDashOffset() const { return m_dashOffset; }
    const std::vector<float>& GetDashes() const { return m_dashes; }

private:
    template <class T>
    void SetField(T& field, T value);
    // Thin dotted lines with flat dash caps would vanish: square caps.
    void ApplyDashCapRule();

    int m_startCap = kFlatCap;
    int m_endCap = kFlatCap;
    int m_dashCap = kFlatCap;
    int m_lineJoin = kMiterJoin;
    float m_miterLimit = kDefaultMiterLimit;
    int m_dashStyle = kSolid;
    float m_dashOffset = 0.0f;
    std::vector<float> m_dashes;
};
