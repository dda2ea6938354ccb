// The transition curves and the transition library.
#include "platform/anim/Transition.h"

#include <cmath>

namespace marlevo::anim {

namespace {

// Computes how an animated value moves over time and hands out COM objects that describe such
// moves. The library methods pack their arguments into a parameter block and wrap it in a
// transition object; TransitionOf gets that object back from an interface pointer through this
// private IID. A curve needs the block plus a start value, and only then is a parabolic duration
// fixed. GetDuration builds a temporary curve for its answer, so it follows the same rules as
// ValueAt.
const IID kTransitionObjectIid = {0x6d61726c, 0x6576, 0x6f61, {0x6e, 0x69, 0x6d, 0x74, 0x72, 0x61, 0x00, 0x01}};

// Seconds a parabolic transition needs to cover the distance, arriving at the
// final speed while slowing at the given rate.
double ParabolicDuration(double distance, double finalSpeed, double acceleration)
{
    if (distance == 0) return 0;
    // Without acceleration the speed is constant. If the final speed is zero too, no finite time
    // covers the distance, and 0 makes the curve jump straight to its final value.
    if (acceleration == 0) return finalSpeed == 0 ? 0 : distance / finalSpeed;
    // Positive root of distance = finalSpeed * T + acceleration * T^2 / 2; the inputs must be
    // magnitudes. Distance 2, speed 3 and acceleration 4 give (-3 + sqrt(9 + 16)) / 4 = 0.5 s, and
    // 3 * 0.5 + 4 * 0.25 / 2 is 2 again.
    return (-finalSpeed + std::sqrt(finalSpeed * finalSpeed + 2 * acceleration * distance)) / acceleration;
}

}  // namespace

TransitionCurve::TransitionCurve(const TransitionParameters& parameters, double initialValue)
    : m_p(parameters), m_initial(initialValue), m_duration(parameters.duration)
{
    if (m_p.kind == TransitionKind::Instantaneous) m_duration = 0;
    // Replaces the unused duration field. Signs are dropped here, and ValueAt takes the direction
    // from the start and final values alone.
    if (m_p.kind == TransitionKind::Parabolic)
        m_duration = ParabolicDuration(std::fabs(m_p.finalValue - m_initial), std::fabs(m_p.finalVelocity),
                                       std::fabs(m_p.acceleration));
}

double TransitionCurve::ValueAt(double t) const
{
    // Must come before the test for t <= 0: a curve of zero length is at its final value even at t
    // = 0, and the divisions by D below need D > 0.
    if (t >= m_duration - kTimeEpsilon || m_duration <= 0) return m_p.finalValue;
    if (t <= 0) return m_initial;
    const double D = m_duration;
    const double delta = m_p.finalValue - m_initial;
    switch (m_p.kind) {
    case TransitionKind::Instantaneous: return m_p.finalValue;
    case TransitionKind::Linear: return m_initial + delta * t / D;
    case TransitionKind::AccelerateDecelerate: {
        // Even acceleration for a share of the time, steady speed, even deceleration to rest.
        const double ta = m_p.accelerationRatio * D;
        const double td = m_p.decelerationRatio * D;
        // The speed ramps cover half the distance of steady travel, hence the halves. With D = 10,
        // ratios 0.2 and 0.3 and delta 75, ta is 2, td is 3 and peak is 75 / 7.5 = 10 per second.
        const double peak = delta / (D - ta / 2 - td / 2);
        // A ratio of zero cannot divide by zero: t is above 0 here, so ta = 0 fails this test, and
        // td = 0 is caught by the steady part below.
        if (t < ta) return m_initial + peak * t * t / (2 * ta);
        const double afterAcceleration = m_initial + peak * ta / 2;
        if (t <= D - td) return afterAcceleration + peak * (t - ta);
        const double left = D - t;
        // Measured back from the end, so it meets the steady part without a jump: in the example
        // above, t = 7 gives 75 - 10 * 9 / 6 = 60, the same as 10 + 10 * 5.
        return m_p.finalValue - peak * left * left / (2 * td);
    }
    case TransitionKind::Cubic: {
        // x(t) = x0 + b t^2 + c t^3: at rest at the start, at the final value and velocity at D.
        const double c = (m_p.finalVelocity - 2 * delta / D) / (D * D);
        // Solved from b D^2 + c D^3 = delta and 2 b D + 3 c D^2 = finalVelocity. With D = 2, delta
        // 8 and final velocity 0, c is -2 and b is 6, so x(2) - x0 = 24 - 16 = 8.
        const double b = (delta - c * D * D * D) / (D * D);
        return m_initial + b * t * t + c * t * t * t;
    }
    case TransitionKind::SmoothStop: {
        // The polynomial has zero slope at s = 0 and s = 1, so the value starts and ends at rest;
        // halfway through it has covered exactly half of delta.
        const double s = t / D;
        return m_initial + delta * s * s * (3 - 2 * s);
    }
    case TransitionKind::Parabolic: {
        // Approaching the final value and slowing evenly to the final speed.
        const double direction = delta < 0 ? -1.0 : 1.0;
        const double left = D - t;
        // At t = 0 this equals the full distance when the duration came from the quadratic
        // formula, so the curve begins at the initial value.
        const double travelLeft = std::fabs(m_p.finalVelocity) * left + std::fabs(m_p.acceleration) * left * left / 2;
        return m_p.finalValue - direction * travelLeft;
    }
    }
    return m_p.finalValue;
}

STDMETHODIMP TransitionObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // The pointer stored is a TransitionObject*, which is the type TransitionOf casts back to;
    // storing an interface pointer here would break that cast.
    if (iid == kTransitionObjectIid) {
        *object = this;  // internal view, no reference
        return S_OK;
    }
    if (iid != IID_IUnknown && iid != IID_IUIAnimationTransition) return E_NOINTERFACE;
    *object = static_cast<IUIAnimationTransition*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP TransitionObject::SetInitialValue(DOUBLE value)
{
    m_haveInitial = true;
    m_initial = value;
    return S_OK;
}

STDMETHODIMP TransitionObject::SetInitialVelocity(DOUBLE) { return S_OK; }  // transitions start at rest

STDMETHODIMP TransitionObject::IsDurationKnown()
{
    // A parabolic duration depends on the distance, so it stays unknown until SetInitialValue has
    // been called.
    return m_parameters.kind != TransitionKind::Parabolic || m_haveInitial ? S_OK : S_FALSE;
}

STDMETHODIMP TransitionObject::GetDuration(UI_ANIMATION_SECONDS* duration)
{
    if (duration == nullptr) return E_POINTER;
    *duration = TransitionCurve(m_parameters, m_initial).Duration();
    // The duration has been written by now even when the call fails; it is then computed from a
    // start value of 0.
    return IsDurationKnown() == S_OK ? S_OK : UI_E_INVALID_TRANSITION;
}

TransitionObject* TransitionOf(IUIAnimationTransition* transition)
{
    // The result is borrowed: callers must not release it, and it lives only as long as the
    // transition passed in.
    void* object = nullptr;
    if (transition == nullptr || FAILED(transition->QueryInterface(kTransitionObjectIid, &object))) return nullptr;
    return static_cast<TransitionObject*>(object);
}

namespace {

class TransitionLibrary final : public RefCounted<IUIAnimationTransitionLibrary> {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IUIAnimationTransitionLibrary) return E_NOINTERFACE;
        return Give(static_cast<IUIAnimationTransitionLibrary*>(this), object);
    }

    STDMETHODIMP CreateInstantaneousTransition(DOUBLE finalValue, IUIAnimationTransition** transition) override
    {
        TransitionParameters p;
        p.kind = TransitionKind::Instantaneous;
        p.finalValue = finalValue;
        return Make(p, transition);
    }
    STDMETHODIMP CreateLinearTransition(UI_ANIMATION_SECONDS duration, DOUBLE finalValue,
                                        IUIAnimationTransition** transition) override
    {
        TransitionParameters p;
        p.kind = TransitionKind::Linear;
        p.duration = duration;
        p.finalValue = finalValue;
        return duration < 0 ? Refuse(transition) : Make(p, transition);
    }
    STDMETHODIMP CreateAccelerateDecelerateTransition(UI_ANIMATION_SECONDS duration, DOUBLE finalValue,
                                                      DOUBLE accelerationRatio, DOUBLE decelerationRatio,
                                                      IUIAnimationTransition** transition) override
    {
        // Ratios adding up to at most 1 keep the ramps from overlapping and the divisor of the
        // peak speed at D / 2 or more.
        if (duration < 0 || accelerationRatio < 0 || decelerationRatio < 0 ||
            accelerationRatio + decelerationRatio > 1)
            return Refuse(transition);
        TransitionParameters p;
        p.kind = TransitionKind::AccelerateDecelerate;
        p.duration = duration;
        p.finalValue = finalValue;
        p.accelerationRatio = accelerationRatio;
        p.decelerationRatio = decelerationRatio;
        return Make(p, transition);
    }
    STDMETHODIMP CreateCubicTransition(UI_ANIMATION_SECONDS duration, DOUBLE finalValue, DOUBLE finalVelocity,
                                       IUIAnimationTransition** transition) override
    {
        TransitionParameters p;
        p.kind = TransitionKind::Cubic;
        p.duration = duration;
        p.finalValue = finalValue;
        p.finalVelocity = finalVelocity;
        return duration < 0 ? Refuse(transition) : Make(p, transition);
    }
    STDMETHODIMP CreateSmoothStopTransition(UI_ANIMATION_SECONDS maximumDuration, DOUBLE finalValue,
                                            IUIAnimationTransition** transition) override
    {
        TransitionParameters p;
        p.kind = TransitionKind::SmoothStop;
        p.duration = maximumDuration;
        p.finalValue = finalValue;
        return maximumDuration < 0 ? Refuse(transition) : Make(p, transition);
    }
    STDMETHODIMP CreateParabolicTransitionFromAcceleration(DOUBLE finalValue, DOUBLE finalVelocity,
                                                           DOUBLE acceleration,
                                                           IUIAnimationTransition** transition) override
    {
        TransitionParameters p;
        p.kind = TransitionKind::Parabolic;
        p.finalValue = finalValue;
        p.finalVelocity = finalVelocity;
        p.acceleration = acceleration;
        return Make(p, transition);
    }

private:
    ~TransitionLibrary() override = default;

    static HRESULT Make(const TransitionParameters& p, IUIAnimationTransition** transition)
    {
        // The new object's first reference goes to the caller, so there is no AddRef.
        if (transition == nullptr) return E_POINTER;
        *transition = new TransitionObject(p);
        return S_OK;
    }
    static HRESULT Refuse(IUIAnimationTransition** transition)
    {
        // Clears the output so that a caller ignoring the error does not use a stale pointer.
        if (transition != nullptr) *transition = nullptr;
        return E_INVALIDARG;
    }
};

}  // namespace

HRESULT CreateTransitionLibrary(REFIID iid, void** object)
{
    auto* library = new TransitionLibrary();
    const HRESULT hr = library->QueryInterface(iid, object);
    // Drops the creation reference. After a successful query the caller's reference keeps the
    // library alive; after a failed one the library is destroyed here.
    library->Release();
    return hr;
}

}  // namespace marlevo::anim
