#pragma once
// A SimpleButton whose width follows another rectangle (its label): when it first runs it gives
// that rectangle a horizontal preferred-size fitter (if it has no fitter), and 1.1 frame times
// later takes the width followed * 1.1 + the additional value (height unchanged), then records its
// initial look.

#include <memory>

#include "engine/routine/Scheduler.h"
#include "engine/scene/Node.h"
#include "ui/SimpleButton.h"

class FitToTransformButton : public SimpleButton {
  public:
    static constexpr float WIDTH_FACTOR = 1.1f;
    static constexpr double FRAME_DELAY = 1.1;

    void Setup(engine::Node* fitTo, float additionalValue) {
        _fitTo = fitTo ? fitTo->Ref() : engine::NodeRef{};
        _additionalValue = additionalValue;
    }
    // Sets the width from the followed rectangle now.
    void Fit();
    bool Fitted() const { return _fitted; }

  protected:
    void OnEnable() override;

  private:
    float _additionalValue = 0;
    engine::NodeRef _fitTo;
    bool _scheduled = false;
    bool _fitted = false;
    std::unique_ptr<engine::RoutineHost> _host;
};
