/*
 * Fills and wires the bubble at once in Init, but leaves measuring to the LayOut routine, which
 * runs at the end of the frame. LayOut fits the texts, works out the background's final size, and
 * starts one tween to grow it and, if needed, another to slide it. Size and correction are stored
 * for the getters before those tweens finish. Without a scheduler there is no host and LayOut does
 * not start.
 */
#include "ui/UITooltip.h"

#include <algorithm>

#include "core/AsyncUtil.h"
#include "core/Entry.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Image.h"
#include "engine/scene/LayoutGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/SimpleButton.h"
#include "ui/UIManager.h"
#include "ui/UIServices.h"

namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once and the wrap limit does not depend on the script.
std::size_t CodePoints(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

engine::ContentSizeFitter& FitterOf(engine::Text& text) {
    engine::Node& node = text.GetNode();
    if (engine::ContentSizeFitter* fitter = node.FitterComponent()) return *fitter;
    return node.AddComponent<engine::ContentSizeFitter>();
}
}  // namespace

engine::RoutineHost* UITooltip::Host() {
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    return _host.get();
}

void UITooltip::Init(const std::string& text, engine::Node& target, std::function<void()> callback) {
    if (_parts.mainText) {
        engine::ContentSizeFitter& fitter = FitterOf(*_parts.mainText);
        // 35 characters still stay on one line; 36 wrap. A wrapping text leaves its width
        // unconstrained by the fitter and grows only in height.
        const bool wraps = CodePoints(text) > WRAP_LENGTH;
        fitter.horizontalFit = wraps ? engine::FitMode::Unconstrained : engine::FitMode::PreferredSize;
        fitter.verticalFit = engine::FitMode::PreferredSize;
        _parts.mainText->SetWrap(wraps);
        _parts.mainText->SetText(text);
    }
    _closeCallback = std::move(callback);
    if (_parts.mainRect) _parts.mainRect->SetPosition(target.Position());
    if (_parts.closeButton) _parts.closeButton->Initialize([this] { Close(); });
    if (_parts.linkButton)
        _parts.linkButton->Initialize([this] {
            if (engine::DeviceInfo* device = Entry::Device()) device->OpenUrl(_parts.linkAddress);
        });
    GetNode().GetOrAddComponent<engine::Canvas>().SetSortingOrder(UIManager::TOOLTIPS_SORTING_ORDER);
    if (engine::RoutineHost* host = Host()) AsyncUtil::Execute(LayOut(), *host);
}

void UITooltip::Close() {
    // Moved to a local first, so that calling it after Destroy does not read a member of this
    // component. An empty callback is skipped.
    auto callback = std::move(_closeCallback);
    GetNode().Destroy();
    if (callback) callback();
}

// Tests only the corner on the same side as the rectangle's centre; a centre at 0 takes the
// minimum side. On a screen 1080 wide, a rectangle from x = 300 to 700 has its centre at 500, so
// the corner is 700; it is clamped to 540 and the move is -160.
engine::Vec2 UITooltip::KeepOnScreen(engine::Vec2 rectMin, engine::Vec2 rectMax, engine::Vec2 screenSize) {
    const engine::Vec2 centre = (rectMin + rectMax) * 0.5f;
    const engine::Vec2 corner{centre.x > 0 ? rectMax.x : rectMin.x, centre.y > 0 ? rectMax.y : rectMin.y};
    const engine::Vec2 half = screenSize * 0.5f;
    const engine::Vec2 clamped{std::clamp(corner.x, -half.x, half.x), std::clamp(corner.y, -half.y, half.y)};
    return clamped - corner;
}

engine::Routine UITooltip::LayOut() {
    co_await engine::Wait::EndOfFrame();
    if (!_parts.background || !_parts.mainText) co_return;
    engine::Node& root = GetNode();
    root.SetActive(false);
    root.SetActive(true);
    // Applied here because the next lines read the size that the fitter gives the text.
    FitterOf(*_parts.mainText).Apply();
    float width = _parts.mainText->GetNode().Size().x;
    float height = _parts.mainText->GetNode().Size().y;
    const bool hasLink =
        _parts.linkText && _parts.linkText->GetNode().ActiveSelf() && !_parts.linkText->GetText().empty();
    // A link that is hidden or empty takes no room. Otherwise the texts are stacked: a 300x40
    // text, a 200x20 link and offsets of 20 and 10 give a target of 320x70.
    if (hasLink) {
        engine::ContentSizeFitter& linkFitter = FitterOf(*_parts.linkText);
        linkFitter.horizontalFit = engine::FitMode::PreferredSize;
        linkFitter.verticalFit = engine::FitMode::PreferredSize;
        linkFitter.Apply();
        width = std::max(width, _parts.linkText->GetNode().Size().x);
        height += _parts.linkText->GetNode().Size().y;
    }
    _targetSize = {width + _parts.offsetX, height + _parts.offsetY};

    engine::Node& background = _parts.background->GetNode();
    engine::TweenManager& tweens = UIServices::Tweens();
    engine::TweenSize(tweens, background, _targetSize, GROW_TIME)
        .SetDelay(2 * UIServices::FrameTime())
        .SetUpdate(engine::TimeStream::Real);

    // Keep it on screen: where the grown background will lie, in the interface's space.
    const engine::Vec2 scale = background.LossyScale();
    // Uses the target size, not the current one, because the background has yet to grow. The pivot
    // share lies before the position: a scaled width of 200 with pivot 0.5 at x = 100 spans 0 to
    // 200.
    const engine::Vec2 size = _targetSize * scale;
    const engine::Vec2 pivotWorld = background.Position().XY();
    const engine::Vec2 rectMin = pivotWorld - size * background.Pivot();
    engine::Scene* scene = root.GetScene();
    const engine::Vec2 screen = scene ? scene->CanvasSize() : engine::Vec2{1080, 1920};
    _correction = KeepOnScreen(rectMin, rectMin + size, screen);
    // Means that size and correction are known, not that the animation is over. It stays false if
    // the background or main text is missing.
    _laidOut = true;
    if (_correction.x != 0 || _correction.y != 0)
        engine::TweenPosition(tweens, background, background.Position() + engine::Vec3(_correction),
                              SLIDE_TIME)
            .SetUpdate(engine::TimeStream::Real);
}
