/*
 * Plays a simulated rewarded video as a timed, animated overlay. After Initialize, a frame handler
 * counts down a load, then Show uses up that load and builds the overlay, and the same handler
 * advances playback until the reward is reported. Close tears the overlay down and starts the next
 * load, so showing again has to wait for it. The flags for loaded, showing and finished decide
 * what a frame does.
 */
#include "platform/LocalRewardedVideo.h"

#include <algorithm>
#include <cmath>

#include "core/Entry.h"
#include "engine/input/InputSystem.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Image.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Text.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

Node& Centred(Node& parent, const char* name, Vec2 size, Vec2 position = {}) {
    Node& node = parent.CreateChild(name);
    // With every anchor at one half, the position is an offset from the parent's centre.
    node.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return node;
}

engine::Image& Picture(Node& node, const char* sprite, Color fallback) {
    auto& image = node.AddComponent<engine::Image>();
    engine::Scene* scene = node.GetScene();
    // A node outside a scene, a scene without a registry and an unknown sprite all end in the
    // plain fallback colour.
    engine::SpritePtr found = scene && scene->Sprites() ? scene->Sprites()->TryFind(sprite) : nullptr;
    if (found) {
        image.SetSprite(found);
        image.SetPreserveAspect(true);
    } else {
        image.SetColor(fallback);
    }
    // Pictures let touches through to the overlay behind them; the close button turns this back on
    // for itself.
    image.SetRaycastTarget(false);
    return image;
}

engine::Image& Fill(Node& node, Color color) {
    auto& image = node.AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// The colours the "video" cycles through: a sunny meadow under a changing sky.
constexpr Color SKY[] = {{0.36f, 0.7f, 0.95f, 1}, {0.98f, 0.62f, 0.4f, 1}, {0.5f, 0.4f, 0.85f, 1}};

// A t of 0 gives a and 1 gives b; the result is opaque whatever the inputs' alpha.
Color Blend(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

LocalRewardedVideo::LocalRewardedVideo(engine::FrameLoop& loop, Node* parent, double videoSeconds)
    : _loop(loop), _parent(parent ? parent->Ref() : engine::NodeRef()), _videoSeconds(videoSeconds) {}

LocalRewardedVideo::~LocalRewardedVideo() {
    // Frames stop first, then the overlay goes, because both the frame handler and the close
    // button's handler hold a pointer to this object.
    _frame.Reset();
    if (Node* overlay = _overlay.Get()) overlay->Destroy();
}

void LocalRewardedVideo::Initialize(const std::string& appKey) {
    if (_initialized) return;
    _initialized = true;
    // Only the first six characters of the key reach the log.
    Entry::Log(LogErrorType::Info, "Rewarded video: initialised for application " +
                                       appKey.substr(0, std::min<std::size_t>(appKey.size(), 6)) + "…");
    _loadLeft = LOAD_SECONDS;
    _frame = _loop.On(engine::FramePhase::Update, [this](const engine::FrameContext& f) { OnFrame(f); });
}

void LocalRewardedVideo::Show(const std::string& placement) {
    // A request during playback or before loading has finished fails at once and leaves the
    // current state untouched.
    if (!_loaded || _showing) {
        if (onFailed) onFailed();
        return;
    }
    _loaded = false;
    _showing = true;
    _finished = false;
    _placement = placement;
    // Set before BuildOverlay, which prints the remaining time as its first countdown text.
    _left = _videoSeconds;
    _played = 0;
    BuildOverlay();
    if (onShown) onShown();
}

void LocalRewardedVideo::Close() {
    // Makes a second close harmless: onClosed runs once per shown video.
    if (!_showing) return;
    _showing = false;
    if (Node* overlay = _overlay.Get()) overlay->Destroy();
    _overlay = {};
    _close = {};
    _picture = {};
    // This plain pointer refers to a component inside the destroyed overlay, so it must be dropped
    // with it.
    _countdown = nullptr;
    _loadLeft = LOAD_SECONDS;
    const bool finished = _finished;
    if (onClosed) onClosed(finished);
}

void LocalRewardedVideo::OnFrame(const engine::FrameContext& frame) {
    const double dt = frame.unscaledDelta;
    // Once the remaining time reaches zero this branch stays shut until Close sets it again, so
    // onLoaded runs once per load.
    if (!_loaded && !_showing && _loadLeft > 0) {
        _loadLeft -= dt;
        if (_loadLeft <= 0) {
            _loaded = true;
            if (onLoaded) onLoaded(false);
        }
    }
    // Tested after the load step, so a Show made from onLoaded starts playing in this same frame.
    if (!_showing) return;
    // Going back works at any moment; before the end it closes the video with finished false, and
    // no reward has been reported.
    if (_input && _input->BackReleasedThisFrame()) {
        Close();
        return;
    }
    _played += dt;
    if (!_finished) {
        _left = std::max(0.0, _videoSeconds - _played);
        // Rounded up, so 3.8 seconds left shows 4, and 0 appears only at the end.
        if (_countdown) _countdown->SetText(std::to_string(static_cast<int>(std::ceil(_left))));
        if (_left <= 0) {
            // Set before onFinished so that the reward is reported once, at the end of playback
            // and not at closing.
            _finished = true;
            if (Node* close = _close.Get()) close->SetActive(true);
            if (Node* counter = _overlay ? _overlay->Find("Countdown") : nullptr) counter->SetActive(false);
            if (onFinished) onFinished(1, "coins");
        }
    }
    // If onFinished closed the video, the picture reference is already empty and Animate returns
    // at once. Otherwise the picture keeps moving until the player closes it.
    Animate(_played);
}

void LocalRewardedVideo::BuildOverlay() {
    Node* parent = _parent.Get();
    // Without a parent nothing is drawn, but the video still runs by time and reports its
    // callbacks.
    if (!parent) return;
    Node& overlay = parent->CreateChild(OVERLAY_NAME);
    overlay.Stretch();
    overlay.AddComponent<engine::Canvas>().SetSortingOrder(OVERLAY_SORTING_ORDER);
    // The black frame catches every touch: nothing under the video can be pressed.
    overlay.AddComponent<engine::Image>().SetColor({0.02f, 0.02f, 0.04f, 1});
    overlay.AddComponent<engine::PointerHandlers>().onClick = [](const engine::PointerEvent&) {};

    Node& picture = Centred(overlay, "Picture", {1040, 1300});
    Fill(picture, SKY[0]);
    Node& sun = Centred(picture, "Sun", {240, 240}, {260, 380});
    Picture(sun, "button_round_yellow", {1, 0.85f, 0.2f, 1});
    Node& hill = Centred(picture, "Hill", {1040, 420}, {0, -440});
    Fill(hill, {0.42f, 0.72f, 0.3f, 1});
    Node& coin = Centred(picture, "Coin", {260, 260}, {0, 0});
    Picture(coin, "icon_soft", {1, 0.76f, 0.03f, 1});
    Node& bar = picture.CreateChild("Progress");
    // The bar starts with no width at the lower left corner; Animate widens it.
    bar.SetRect({0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 18});
    Fill(bar, {1, 0.8f, 0.1f, 1});
    _picture = picture.Ref();

    Node& counter = overlay.CreateChild("Countdown");
    counter.SetRect({1, 1}, {1, 1}, {1, 1}, {-40, -60}, {130, 130});
    Picture(counter, "button_round_grey", {0.3f, 0.3f, 0.3f, 1});
    Node& number = counter.CreateChild("Value");
    number.Stretch();
    auto& text = number.AddComponent<engine::Text>(std::to_string(static_cast<int>(std::ceil(_left))));
    text.SetFont("DejaVuSans-Bold");
    text.SetFontSize(64);
    text.SetWrap(false);
    text.SetRaycastTarget(false);
    _countdown = &text;

    Node& close = overlay.CreateChild("Close");
    // The same place as the countdown: the button replaces it when the video finishes.
    close.SetRect({1, 1}, {1, 1}, {1, 1}, {-40, -60}, {130, 130});
    auto& closeImage = Picture(close, "icon_close", {0.9f, 0.22f, 0.21f, 1});
    closeImage.SetRaycastTarget(true);
    close.AddComponent<engine::PointerHandlers>().onClick = [this](const engine::PointerEvent&) { Close(); };
    close.SetActive(false);
    _close = close.Ref();
    _overlay = overlay.Ref();
    // Puts the moving parts in their starting positions before the first frame update.
    Animate(0);
}

void LocalRewardedVideo::Animate(double t) {
    Node* picture = _picture.Get();
    if (!picture) return;
    // Each colour change takes 3 seconds and the cycle 9. At t = 7.5 the phase is 2.5, so the sky
    // is halfway from the third colour back to the first.
    const double phase = std::fmod(t / 3.0, 3.0);
    const int from = static_cast<int>(phase);
    const float blend = static_cast<float>(phase - from);
    if (auto* sky = picture->GetComponent<engine::Image>())
        sky->SetColor(Blend(SKY[from], SKY[(from + 1) % 3], blend));
    if (Node* coin = picture->Find("Coin")) {
        // The absolute sine makes the coin bounce: its height runs from -180 to 180 and never dips
        // below.
        const double bounce = std::abs(std::sin(t * 3.0));
        coin->SetAnchoredPosition(
            {static_cast<float>(std::sin(t * 1.3) * 300), static_cast<float>(-180 + bounce * 360)});
        // The coin spins: its width follows the cosine of its turn.
        coin->SetLocalScale(
            engine::Vec3{static_cast<float>(std::max(0.15, std::abs(std::cos(t * 4.0)))), 1, 1});
    }
    if (Node* sun = picture->Find("Sun")) sun->SetLocalRotation(static_cast<float>(t * 40));
    if (Node* bar = picture->Find("Progress")) {
        // Two seconds into a five-second video gives 0.4, a width of 416. A length of zero counts
        // as done, which avoids dividing by it.
        const double done = _videoSeconds > 0 ? std::min(1.0, t / _videoSeconds) : 1.0;
        bar->SetSizeDelta({static_cast<float>(1040 * done), 18});
    }
}
