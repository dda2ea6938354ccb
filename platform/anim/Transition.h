// One transition of the animation manager: a curve from the variable's value
// when the transition starts (at rest) to its final value. Private to platform/anim.
#pragma once

#include "platform/anim/Animation.h"
#include "platform/com/RefCounted.h"

namespace marlevo::anim {

// Times this close to a transition's end count as the end (seconds come from millisecond clocks).
constexpr double kTimeEpsilon = 1e-9;

enum class TransitionKind { Instantaneous, Linear, AccelerateDecelerate, Cubic, SmoothStop, Parabolic };

struct TransitionParameters {
    TransitionKind kind = TransitionKind::Linear;
    double duration = 0;          // seconds; the maximum for smooth stop; unused for parabolic
    double finalValue = 0;
    double accelerationRatio = 0; // accelerate-decelerate
    double decelerationRatio = 0;
    double finalVelocity = 0;     // cubic, parabolic
    double acceleration = 0;      // parabolic
};

// The curve once its start value is known.
class TransitionCurve {
public:
    TransitionCurve(const TransitionParameters& parameters, double initialValue);

    double Duration() const { return m_duration; }
    // The value t seconds after the start; the final value exactly from the duration on.
    double ValueAt(double t) const;

private:
    TransitionParameters m_p;
    double m_initial;
    double m_duration;
};

class TransitionObject final : public RefCounted<IUIAnimationTransition> {
public:
    explicit TransitionObject(const TransitionParameters& parameters) : m_parameters(parameters) {}
    TransitionObject(const TransitionObject&) = delete;
    TransitionObject& operator=(const TransitionObject&) = delete;

    const TransitionParameters& Parameters() const { return m_parameters; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP SetInitialValue(DOUBLE value) override;
    STDMETHODIMP SetInitialVelocity(DOUBLE velocity) override;
    STDMETHODIMP IsDurationKnown() override;
    STDMETHODIMP GetDuration(UI_ANIMATION_SECONDS* duration) override;

private:
    ~TransitionObject() override = default;

    TransitionParameters m_parameters;
    bool m_haveInitial = false;
    double m_initial = 0;
};

// The object behind a transition pointer of ours, or null.
TransitionObject* TransitionOf(IUIAnimationTransition* transition);

HRESULT CreateTransitionLibrary(REFIID iid, void** object);

}  // namespace marlevo::anim
