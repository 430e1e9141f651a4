#pragma once
// A progress bar of one of two styles. SCALE_IMAGE stretches a sliced image horizontally by the
// progress (clamped to [0, 1]) from its left edge (Setup moves the image's pivot there, keeping its
// rectangle); FILL_IMAGE fills a horizontally filled image, tweening the fill from
// where it is to the progress in FILL_TIME seconds of real time.
//
// Setup gives the parts and sets the image up for its style, then applies the last progress.

#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "engine/tween/Tween.h"
#include "ui/ProgressBarType.h"

class UIProgressBar : public engine::Component {
  public:
    static constexpr double FILL_TIME = 0.5;

    void Setup(engine::Image* progressImage, engine::Text* progressText, ProgressBarType barType);
    void SetProgress(float value);
    void SetText(const std::string& text);

    float LastProgress() const { return _lastProgress; }
    ProgressBarType BarType() const { return _barType; }

  private:
    engine::Image* _progressImage = nullptr;
    engine::Text* _progressText = nullptr;
    ProgressBarType _barType = ProgressBarType::FILL_IMAGE;
    float _lastProgress = 0;
    engine::Tween _tween;
};
