#pragma once
// The two controls an installation reports through: the phase line and the progress bar.
#include <string>

namespace tamrel {

class IPhaseDisplay {
public:
    virtual ~IPhaseDisplay() = default;
    virtual void SetPhaseText(const std::string& text) = 0;
};

class IProgressDisplay {
public:
    virtual ~IProgressDisplay() = default;
    virtual void SetRange(int high) = 0; // range 0..high (high at most 65535)
    virtual void SetPosition(int position) = 0;
    virtual void Step() = 0; // position + 1
    virtual void Show(bool visible) = 0;
};

} // namespace tamrel
