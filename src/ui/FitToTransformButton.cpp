/*
 * Schedules a single fit the first time the button is enabled with a scheduler available, then
 * records the fitted size as the resting size for the press animation.
 */
#include "ui/FitToTransformButton.h"

#include "engine/scene/LayoutGroup.h"
#include "ui/UIServices.h"

void FitToTransformButton::OnEnable() {
    if (_scheduled) return;
    engine::Scheduler* scheduler = UIServices::Scheduler();
    if (!scheduler) return;
    _scheduled = true;
    _host = std::make_unique<engine::RoutineHost>(*scheduler);
    _host->Delay(
        FRAME_DELAY * UIServices::FrameTime(), [this] { Fit(); }, engine::TimeStream::Real);
}

void FitToTransformButton::Fit() {
    if (engine::Node* fitTo = _fitTo.Get()) {
        engine::ContentSizeFitter* fitter = fitTo->FitterComponent();
        if (!fitter) {
            fitter = &fitTo->AddComponent<engine::ContentSizeFitter>();
            fitter->horizontalFit = engine::FitMode::PreferredSize;
        }
        // Applied before the width is read: a fitted width of 100 with an additional value of 20
        // gives 130.
        fitter->Apply();
        GetNode().SetWidth(fitTo->Size().x * WIDTH_FACTOR + _additionalValue);
    }
    _fitted = true;
    RecordInitialLook();
}
