/*
 * Animates a small group of icon, text and background in two stages: Appear fades and slides the
 * parts in, then Leave fades the text and background and hands the node to a flight routine.
 * Tweens move the parts inside the node, while the flight moves the node itself, so the two can
 * overlap. Pauses and the flight run on a routine host owned by the effect. The parts must be set,
 * by OnAttach or Setup, before anything is played.
 */
#include "ui/UIMedalEffect.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "ui/UILook.h"
#include "ui/UIServices.h"

UIMedalEffect::UIMedalEffect() = default;

// The flight is killed before the host that runs it is released; the flight and the host's delayed
// calls both work on this object.
UIMedalEffect::~UIMedalEffect() {
    _tween.Kill();
    _host.reset();
}

// Any part may be null, and the later steps check for that. Alpha 0 is the state from which Appear
// fades in. The casts give the list one common element type.
void UIMedalEffect::Setup(engine::Image* icon, engine::Text* text, engine::Image* bg) {
    _icon = icon;
    _text = text;
    _bg = bg;
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(_icon), static_cast<engine::Graphic*>(_text),
                               static_cast<engine::Graphic*>(_bg)})
        if (g) g->SetAlpha(0);
}

void UIMedalEffect::OnAttach() {
    engine::Node& root = GetNode();
    // The effect document's own image becomes the icon; the rest is made here.
    auto* icon = root.FindComponent<engine::Image>("Image");
    engine::Node& bgNode = root.CreateChild("Bg");
    bgNode.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {150, 64});
    // Placed first among the siblings so that it is drawn behind the icon and the text.
    bgNode.SetAsFirstSibling();
    auto& bg = UILookBuild::AddImage(
        bgNode, UISpriteLook{"button_green", engine::Color::White(), {0.26f, 0.63f, 0.28f, 1}, true, false},
        false);
    engine::Node& textNode = root.CreateChild("Text");
    // The text starts at y 60 - 40 = 20, and Appear raises it by 40 to its place at 60.
    textNode.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60 + SLIDE_FROM}, {150, 64});
    auto& text = textNode.AddComponent<engine::Text>("+0");
    text.SetFont("DejaVuSans-Bold");
    text.SetFontSize(44);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    if (icon) {
        icon->GetNode().SetSize({84, 84});
        // Starts 40 below the centre; Appear brings it to y 0.
        icon->GetNode().SetAnchoredPosition({0, SLIDE_FROM});
    }
    Setup(icon, &text, &bg);
}

// Made on first use, and tried again on a later call if there was no scheduler yet. Callers have
// to handle null.
engine::RoutineHost* UIMedalEffect::Host() {
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    return _host.get();
}

// The four weights add up to 1: t = 0 gives p0, t = 1 gives p3, and t = 0.5 weighs the points 1/8,
// 3/8, 3/8, 1/8.
engine::Vec3 UIMedalEffect::CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                                      engine::Vec3 p2, engine::Vec3 p3) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// For a flight from (0, 0) up to (100, 200), the start is below the target, so the points are (50,
// 50) and (200, 270).
std::pair<engine::Vec3, engine::Vec3> UIMedalEffect::ControlPoints(engine::Vec3 p0, engine::Vec3 p3) {
    const bool above = p0.y > p3.y;
    return {p0 + engine::Vec3{BEND, above ? -BEND : BEND, 0},
            p3 + engine::Vec3{2 * BEND, above ? -1.4f * BEND : 1.4f * BEND, 0}};
}

void UIMedalEffect::Appear(const std::string& caption, std::function<void()> then) {
    engine::TweenManager& tweens = UIServices::Tweens();
    if (_text) {
        _text->SetText(caption);
        engine::TweenAlpha(tweens, *_text, 1.0f, 0.3);
        // Relative to where the text is now, so a text placed elsewhere through Setup ends 40
        // above its own start, while the icon goes to the fixed y 0.
        engine::TweenAnchoredY(tweens, _text->GetNode(), _text->GetNode().AnchoredPosition().y - SLIDE_FROM,
                               0.3);
    }
    if (_bg) engine::TweenAlpha(tweens, *_bg, 1.0f, 0.3);
    if (!_icon) {
        // Keeps the timing of the path with an icon: 0.15 delay + 0.3 slide + 0.5 pause = 0.95.
        if (engine::RoutineHost* host = Host()) host->Delay(0.95, std::move(then));
        return;
    }
    engine::TweenAlpha(tweens, *_icon, 1.0f, 0.3).SetDelay(0.15);
    engine::TweenAnchoredY(tweens, _icon->GetNode(), 0, 0.3)
        .SetDelay(0.15)
        .OnComplete([this, then = std::move(then)] {
            if (engine::RoutineHost* host = Host()) host->Delay(0.5, then);
        });
}

void UIMedalEffect::Leave(EndPosition endPosition, std::function<void()> onCompleteMove) {
    engine::TweenManager& tweens = UIServices::Tweens();
    if (_text) engine::TweenAlpha(tweens, *_text, 0.0f, 0.3);
    if (_bg) engine::TweenAlpha(tweens, *_bg, 0.0f, 0.15);
    if (_icon && _text) {
        // With the icon at y 0 and the text at y 60, the icon goes to y 30.
        const engine::Vec2 a = _icon->GetNode().AnchoredPosition(), b = _text->GetNode().AnchoredPosition();
        engine::TweenAnchoredPosition(tweens, _icon->GetNode(), (a + b) * 0.5f, 0.3);
    }
    MoveTo(std::move(endPosition), std::move(onCompleteMove));
}

void UIMedalEffect::Play(int scoreToAdd, EndPosition endPosition, std::function<void()> onCompleteMove) {
    Appear("+" + std::to_string(scoreToAdd), [this, endPosition = std::move(endPosition),
                                              onCompleteMove = std::move(onCompleteMove)]() mutable {
        Leave(std::move(endPosition), std::move(onCompleteMove));
    });
}

void UIMedalEffect::MoveTo(EndPosition endPosition, std::function<void()> onCompleteMove) {
    UIServices::PlaySound("medal");
    // Ends a flight still under way, so that two routines never move the node at once.
    _tween.Kill();
    if (engine::RoutineHost* host = Host())
        _tween = host->Start(Flight(std::move(endPosition), std::move(onCompleteMove)), {}, "MedalFlight");
}

engine::Routine UIMedalEffect::Flight(EndPosition endPosition, std::function<void()> onCompleteMove) {
    engine::Node& node = GetNode();
    // The start is read once; reading it in the loop would bend the curve from the already moved
    // node.
    const engine::Vec3 p0 = node.Position();
    double elapsed = 0;
    for (;;) {
        // Capped at 1, so a long last frame still lands exactly on the target: 1.03 s elapsed
        // gives t = 1.
        const float t = static_cast<float>(std::min(1.0, elapsed / ANIMATION_TIME));
        // Without a target function the curve leaves the start and comes back to it.
        const engine::Vec3 p3 = endPosition ? endPosition() : p0;
        const auto [p1, p2] = ControlPoints(p0, p3);
        node.SetPosition(CalculateCubicBezierPoint(t, p0, p1, p2, p3));
        // The alpha drops from 1 to about 0.44 just past t = 0.75, and reaches 0 at the end.
        if (_icon) _icon->SetAlpha(t > 0.75f ? 1 - t * t : 1);
        if (t >= 1) break;
        co_await engine::Wait::NextFrame();
        elapsed += UIServices::FrameTime();
    }
    // Deactivated before the callback, which is the last step, so the effect touches nothing of
    // its own afterwards.
    node.SetActive(false);
    if (onCompleteMove) onCompleteMove();
}
