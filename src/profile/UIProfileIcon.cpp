/*
 * Shows an avatar sprite by resource id and, for the player's own icon, keeps it in step with the
 * profile. Setup draws it at once and subscribes to the Update phase, where a string comparison
 * decides whether Initialize has to run again.
 */
#include "profile/UIProfileIcon.h"

#include "core/Entry.h"
#include "data/Content.h"
#include "data/IResourceManager.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {
const std::string* ProfileIcon() {
    ::Content* content = Entry::Content();
    return content && content->Profile ? &content->Profile->Icon : nullptr;
}
}  // namespace

void UIProfileIcon::Setup(engine::Image* img, bool isEnemy, engine::CanvasGroup* group) {
    image = img;
    enemy = isEnemy;
    fadeGroup = group;
    // An enemy icon takes no subscription; its picture changes when Initialize is called.
    if (enemy) return;
    FollowProfile();
    if (Entry* root = Entry::Instance())
        _frame = root->Runtime().Loop().On(engine::FramePhase::Update,
                                           [this](const engine::FrameContext&) { FollowProfile(); });
}

void UIProfileIcon::Initialize(const std::string& resourceID) {
    if (resourceID.empty() || !image) return;
    engine::SpritePtr sprite;
    if (IResourceManager* resources = Entry::Resources())
        sprite = resources->GetResource<engine::Sprite>(resourceID, true);
    // The scene's sprite registry is the fallback when the resource manager is absent or has no
    // such sprite.
    if (!sprite)
        if (engine::Scene* scene = GetNode().GetScene(); scene && scene->Sprites())
            sprite = scene->Sprites()->TryFind(resourceID);
    // Recorded even when no sprite was found, so FollowProfile doesn't repeat a failed lookup
    // every frame.
    _shown = resourceID;
    if (!sprite) return;
    image->SetSprite(sprite);
    image->SetColor(engine::Color::White());
    image->SetPreserveAspect(true);
}

void UIProfileIcon::FollowProfile() {
    const std::string* icon = ProfileIcon();
    if (icon && *icon != _shown) Initialize(*icon);
}
