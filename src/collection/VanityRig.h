#pragma once
// An animated look on the estate (the builders' repair kit, the pet): the clips of one animation
// asset played on the node's children, each part being the child of the same name. The asset is a
// text resource loaded on first use; the clips run on real time from the frame loop and stop with
// the node. Without the asset nothing plays: Load() says whether there is one, and Play() on a rig
// without it calls nothing back.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/scene/NodeParts.h"
#include "engine/scene/Component.h"

class VanityRig : public engine::Component {
  public:
    VanityRig();
    ~VanityRig() override;

    void SetAssetId(std::string id) { _assetId = std::move(id); }
    const std::string& AssetId() const { return _assetId; }
    // Loads the asset once; false when it cannot be had (logged once).
    bool Load();
    void SetAsset(std::shared_ptr<const engine::AnimationAsset> asset);
    engine::AnimationState* State() const { return _state.get(); }

    // Plays `clip` once on track 0 and calls `onComplete` when it ends.
    void Play(std::string_view clip, std::function<void()> onComplete = {});
    // The clip now playing (empty when none).
    std::string Current() const;

  private:
    std::string _assetId;
    bool _tried = false;
    std::unique_ptr<engine::NodeParts> _parts;
    std::unique_ptr<engine::AnimationState> _state;
};
