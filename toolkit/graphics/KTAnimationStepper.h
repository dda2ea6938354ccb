// Runs the animations of one thread without a clock. While a stepper is
// installed, CKTAnimationManager::StartAnimation is accepted and the
// animation moves only when the stepper's owner calls Step with the fraction
// of the way (0 the start value, 1 the end value, linear in between); the
// step that reaches 1 ends it. The transition kinds shape time on the
// animation subsystem's clock, which a stepper stands in for, so they are
// recorded but not applied. Installing nests: the destructor puts back the
// stepper that was installed before. Thread contract: the installing thread.
#pragma once

#include <vector>

class CKTAnimationManager;

class CKTAnimationStepper {
public:
    CKTAnimationStepper();
    ~CKTAnimationStepper();
    CKTAnimationStepper(const CKTAnimationStepper&) = delete;
    CKTAnimationStepper& operator=(const CKTAnimationStepper&) = delete;

    static CKTAnimationStepper* GetCurrent();

    // Moves every running animation to the fraction (clamped to 0..1; not a
    // number moves nothing) and ends those that reach 1. Callbacks may start,
    // stop or delete animations: each is stepped once, only while it runs.
    void Step(double fraction);
    void Finish() { Step(1.0); }
    int GetRunningCount() const { return static_cast<int>(m_running.size()); }

private:
    friend class CKTAnimationManager;
    void Add(CKTAnimationManager* animation);
    void Remove(CKTAnimationManager* animation);
    bool Contains(const CKTAnimationManager* animation) const;

    std::vector<CKTAnimationManager*> m_running;
    CKTAnimationStepper* m_pPrevious = nullptr;
};
