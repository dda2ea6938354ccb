// The base of everything the toolkit animates: a value runs from a start to
// an end value and the derived class hears of every new value and of the
// end. Animations run on the animation subsystem, which is not part of the
// toolkit yet: until it is, a start is refused (and the request kept for
// inspection), so users take their documented fallback, unless a
// CKTAnimationStepper is installed on the thread: then the start is accepted
// and the stepper's owner moves the value. Derived classes that move the
// value themselves call OnAnimationValueChanged directly.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTAnimationStepper;

class CKTAnimationManager {
public:
    // What the last StartAnimation asked for.
    struct Request {
        double start = 0;
        double end = 0;
        double seconds = 0;
        int kind = 0;
        double parameters[4] = {0, 0, 0, 0};
        double delay = 0;
    };

    CKTAnimationManager() = default;
    // Stops a running animation without notification.
    virtual ~CKTAnimationManager();
    CKTAnimationManager(const CKTAnimationManager&) = delete;
    CKTAnimationManager& operator=(const CKTAnimationManager&) = delete;

    // Transition kinds 0-5; parameters points at four doubles (or is null).
    // FALSE when the animation cannot start.
    BOOL StartAnimation(double start, double end, double seconds, int kind, const double* parameters,
                        double delay = 0);
    // Clears the running state; calls OnAnimationFinished when notify is set.
    void StopAnimation(BOOL notify);
    BOOL IsAnimationRunning() const { return m_running; }
    // The value the running animation last reached (its start value until it moves).
    double GetAnimationValue() const { return m_value; }

    int GetStartRequestCount() const { return m_startRequests; }
    const Request& GetLastRequest() const { return m_lastRequest; }

protected:
    virtual void OnAnimationValueChanged(double previous, double current);
    virtual void OnAnimationFinished();
    virtual void OnAnimationProgress();

private:
    friend class CKTAnimationStepper;

    BOOL m_running = FALSE;
    double m_start = 0;
    double m_end = 0;
    double m_value = 0;
    CKTAnimationStepper* m_pStepper = nullptr;  // the stepper that moves it, while it runs
    int m_startRequests = 0;
    Request m_lastRequest;
};
