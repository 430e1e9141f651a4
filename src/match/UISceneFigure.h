#pragma once
// An animated figure of the result scenes: the figure's node and its children are the parts of its
// animation asset (a part named like the node drives the node itself, any other name the child of
// that name). Play replaces the running clip; the first frame is applied at once. The animation
// runs on real time and dies with the figure. Without an asset (missing content) Play does
// nothing and returns null, so callers that wait for a clip's end must not rely on it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/scene/NodeParts.h"
#include "engine/scene/Component.h"

class UISceneFigure : public engine::Component {
  public:
    UISceneFigure();
    ~UISceneFigure() override;

    // The asset's text resource id (loaded on first use).
    void Setup(std::string assetId) { _assetId = std::move(assetId); }
    // For tests and tools: an asset given directly.
    void SetAsset(std::shared_ptr<const engine::AnimationAsset> asset);

    std::shared_ptr<engine::TrackEntry> Play(std::string_view clip, bool loop);
    // Brings the running clip up to date without advancing it.
    void Apply();
    // Called for each event of the running clips.
    std::function<void(const engine::AnimationEvent&)> OnEvent;

    bool HasAsset();
    const std::string& CurrentClip() const;

  private:
    bool Load();
    std::string _assetId;
    bool _loaded = false;
    std::unique_ptr<engine::NodeParts> _parts;
    std::unique_ptr<engine::AnimationState> _state;
};
