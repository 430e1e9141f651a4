/*
 * Runs a counting routine between the appearing and the leaving of the base effect. The count runs
 * on the base's routine host, and its completion starts the flight.
 */
#include "ui/UIMedalConversionEffect.h"

#include "engine/scene/Text.h"
#include "ui/UIServices.h"

float UIMedalConversionEffect::Step(int convertAmount, float time) {
    // Avoids dividing by zero; the zero step makes Convert skip its loop.
    if (convertAmount <= 0) return 0;
    const float factor = convertAmount < 10 ? 1.0f : 10.0f;
    return factor * 7 * time / static_cast<float>(convertAmount);
}

engine::Routine UIMedalConversionEffect::Convert(int convertAmount, float time, Tick onTick) {
    const float amount = static_cast<float>(convertAmount);
    const float step = Step(convertAmount, time);
    float total = 0;
    // The test on the step prevents an endless loop when the time is zero or negative. With amount
    // 5 and time 1 the step is 1.4: the text shows 1, 2, 4, and then 5 from the line after the
    // loop.
    while (step > 0 && total < amount - step) {
        total += step;
        if (_text) _text->SetText(std::to_string(static_cast<int>(total)));
        if (onTick) onTick(total);
        co_await engine::Wait::Seconds(UIServices::FrameTime() * step);
    }
    if (_text) _text->SetText(std::to_string(convertAmount));
    if (onTick) onTick(amount);
    co_await engine::Wait::Seconds(1);
}

void UIMedalConversionEffect::Play(int convertAmount, float conversionTime, Tick onTick,
                                   EndPosition endPosition, std::function<void()> onCompleteMove) {
    Appear("+0",
           [this, convertAmount, conversionTime, onTick = std::move(onTick),
            endPosition = std::move(endPosition), onCompleteMove = std::move(onCompleteMove)]() mutable {
               engine::RoutineHost* host = Host();
               // Without a host neither the count nor Leave runs, so onCompleteMove is not called.
               if (!host) return;
               _count = host->Start(
                   Convert(convertAmount, (conversionTime - 0.7f) * 0.5f, std::move(onTick)),
                   [this, endPosition = std::move(endPosition),
                    onCompleteMove = std::move(onCompleteMove)]() mutable {
                       Leave(std::move(endPosition), std::move(onCompleteMove));
                   },
                   "MedalCount");
           });
}
