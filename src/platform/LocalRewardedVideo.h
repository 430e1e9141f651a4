#pragma once
// The rewarded-video service of a desktop: a stand-in for the phone's advertising mediation that
// behaves like one. Once initialised it "loads" a video (LOAD_SECONDS of real time), and Show plays
// it as a full-screen overlay over everything: a moving picture with a countdown, and a close
// button that appears when the countdown ends. Closing before the end (Close, or the back key) is
// closing early.
//
// Callbacks, in the order a mediation sends them: onShown when the overlay appears; at the end of
// the countdown onFinished(amount, name); onClosed(finished) when the overlay goes; onFailed when a
// video was asked for with none loaded. After a show the next video loads again.
//
// Rules:
// - Real time (unscaled), read from the frame the loop hands over: the countdown does not follow
//   the game's speed and a test steps it by hand.
// - The overlay lives under `parent` (the scene's root) and is destroyed with this object; so are
//   its frame subscription and callbacks.
// - Main thread only.

#include <functional>
#include <string>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/Node.h"

namespace engine {
class InputSystem;
class Text;
}  // namespace engine

class LocalRewardedVideo {
  public:
    static constexpr double LOAD_SECONDS = 1.0;
    static constexpr double DEFAULT_VIDEO_SECONDS = 8.0;
    static constexpr int OVERLAY_SORTING_ORDER = 5000;
    static constexpr const char* OVERLAY_NAME = "RewardedVideo";

    std::function<void()> onShown;
    std::function<void(double amount, const std::string& name)> onFinished;
    std::function<void(bool finished)> onClosed;
    std::function<void()> onFailed;
    std::function<void(bool precache)> onLoaded;

    // `loop` drives the countdown; `parent` receives the overlay (may be null: nothing is drawn, the
    // video still runs its course).
    LocalRewardedVideo(engine::FrameLoop& loop, engine::Node* parent,
                       double videoSeconds = DEFAULT_VIDEO_SECONDS);
    ~LocalRewardedVideo();
    LocalRewardedVideo(const LocalRewardedVideo&) = delete;
    LocalRewardedVideo& operator=(const LocalRewardedVideo&) = delete;

    // Starts loading the first video; later calls do nothing.
    void Initialize(const std::string& appKey);
    bool IsInitialized() const { return _initialized; }
    bool IsLoaded() const { return _loaded; }
    bool IsShowing() const { return _showing; }
    // Plays the loaded video at `placement`; without one, onFailed.
    void Show(const std::string& placement);
    // Closes the overlay: early when the countdown still runs.
    void Close();
    // The back key closes the overlay like its close button (optional).
    void SetInput(engine::InputSystem* input) { _input = input; }

    double SecondsLeft() const { return _left; }
    const std::string& Placement() const { return _placement; }
    engine::Node* Overlay() const { return _overlay.Get(); }
    engine::Node* CloseButton() const { return _close.Get(); }

  private:
    void OnFrame(const engine::FrameContext& frame);
    void BuildOverlay();
    void Animate(double t);

    engine::FrameLoop& _loop;
    engine::NodeRef _parent;
    double _videoSeconds;
    engine::InputSystem* _input = nullptr;
    engine::FrameSubscription _frame;
    bool _initialized = false;
    bool _loaded = false;
    bool _showing = false;
    bool _finished = false;
    double _loadLeft = 0;
    double _left = 0;
    double _played = 0;
    std::string _placement;
    engine::NodeRef _overlay;
    engine::NodeRef _close;
    engine::NodeRef _picture;
    engine::Text* _countdown = nullptr;
};
