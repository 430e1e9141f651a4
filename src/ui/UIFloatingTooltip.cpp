/*
 * Shows a text on a background fitted to it, then lifts, fades and destroys the whole node. Init
 * sets the text and the life time and has to come before Show, which starts ShowRoutine on the
 * component's own host. The routine measures first, breaks and measures again if the result is too
 * wide, and only then starts the tweens and the timer for the fade-out.
 */
#include "ui/UIFloatingTooltip.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "core/AsyncUtil.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UIServices.h"

std::string UIFloatingTooltip::BreakIntoLines(const std::string& text, float width, float screenWidth) {
    std::vector<std::string> items;
    std::istringstream words(text);
    // Two spaces in a row give an empty item, which counts as a word and restores the double space
    // when joined.
    for (std::string word; std::getline(words, word, ' ');) items.push_back(word);
    // On a screen 1080 wide the limit is 864, so a width of 1200 gives n = 2. Seven words then
    // have k = 3 and one break after the third. A text with fewer words than n stays unbroken.
    const int n = static_cast<int>(std::ceil(width / (MAX_WIDTH_FACTOR * screenWidth)));
    if (n > 1 && items.size() >= static_cast<std::size_t>(n)) {
        const std::size_t k = items.size() / static_cast<std::size_t>(n);
        std::size_t at = k;
        for (int i = 0; i < n - 1 && at <= items.size(); ++i, at += k)
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), "\n");
    }
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) joined += ' ';
        joined += items[i];
    }
    return joined;
}

// Null while there is no scheduler; Show then only sets its flag and nothing animates.
engine::RoutineHost* UIFloatingTooltip::Host() {
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    return _host.get();
}

void UIFloatingTooltip::Setup(engine::Image* background, engine::Text* mainText,
                              engine::CanvasGroup* fadeGroup) {
    _background = background;
    _mainText = mainText;
    _fadeGroup = fadeGroup;
}

void UIFloatingTooltip::Init(const std::string& text, float lifeTime) {
    if (_mainText) _mainText->SetText(text);
    _lifeTime = lifeTime;
    // Already at full scale, so the scale tween to 1 in ShowRoutine changes nothing visible and
    // the fade alone makes the text appear.
    if (_background) _background->GetNode().SetLocalScale(1.0f);
    if (_fadeGroup) _fadeGroup->SetAlpha(0);
}

void UIFloatingTooltip::Show() {
    _shown = true;
    if (engine::RoutineHost* host = Host()) AsyncUtil::Execute(ShowRoutine(), *host);
}

// Outside a scene a fixed width stands in, so the line breaking still has a limit to work with.
float UIFloatingTooltip::ScreenWidth() const {
    engine::Scene* scene = GetNode().GetScene();
    return scene ? scene->CanvasSize().x : 1080.0f;
}

void UIFloatingTooltip::SizeBackground() {
    if (!_background || !_mainText) return;
    // The padding counts on both sides: a text of 300 by 40 gets a background of 340 by 80.
    _background->GetNode().SetSize(
        {_mainText->PreferredWidth() + 2 * PADDING, _mainText->PreferredHeight() + 2 * PADDING});
}

engine::Routine UIFloatingTooltip::ShowRoutine() {
    co_await engine::Wait::EndOfFrame();
    SizeBackground();
    if (_background && _mainText) {
        const float width = _background->GetNode().Size().x;
        const float screenWidth = ScreenWidth();
        if (width > MAX_WIDTH_FACTOR * screenWidth) {
            _mainText->SetText(BreakIntoLines(_mainText->GetText(), width, screenWidth));
            // The background still has the size of the unbroken text, so it is measured again a
            // frame later.
            co_await engine::Wait::EndOfFrame();
            SizeBackground();
        }
    }
    engine::TweenManager& tweens = UIServices::Tweens();
    const double t = _lifeTime * 0.2;
    if (_background) {
        engine::Node& bg = _background->GetNode();
        engine::TweenScale(tweens, bg, 1.0f, t).SetUpdate(engine::TimeStream::Real);
        // The goal is relative to where the node stands now, so it has to be placed before Show.
        engine::TweenAnchoredY(tweens, bg, bg.AnchoredPosition().y + DISTANCE, _lifeTime)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TimeStream::Real);
    }
    if (_fadeGroup) engine::TweenAlpha(tweens, *_fadeGroup, 1.0f, t).SetUpdate(engine::TimeStream::Real);
    // The timer belongs to `_host`, which this component owns, so the captured `this` is not used
    // after the component is gone. With a life of 3 it fires at 2.4 and the fade takes the
    // remaining 0.6; without a group the node goes at 2.4.
    Host()->Delay(
        _lifeTime * 0.8,
        [this, t] {
            engine::TweenManager& m = UIServices::Tweens();
            if (!_fadeGroup) {
                GetNode().Destroy();
                return;
            }
            engine::TweenAlpha(m, *_fadeGroup, 0.0f, t)
                .SetUpdate(engine::TimeStream::Real)
                .OnComplete([this] { GetNode().Destroy(); });
        },
        engine::TimeStream::Real);
}
