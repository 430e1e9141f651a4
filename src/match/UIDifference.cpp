/*
 * Runs one difference area from hidden to found. Initialize keeps the found handler and wires the
 * tap, a tap reports the area and then calls Open, and both hint entries go through StartHint.
 * WasFounded is the gate for all of them: once Open has set it, the area no longer reacts to taps,
 * hints or another Open. The hint effect's pointer and uid are kept from StartHint until Open,
 * which removes the effect.
 */
#include "match/UIDifference.h"

#include "core/Entry.h"
#include "data/DynamicData.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/tween/NodeTweens.h"
#include "match/GameData.h"
#include "match/HintEffect.h"
#include "match/MatchSprites.h"
#include "match/UIGameScreen.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"
#include "vfx/IVFXManger.h"
#include "vfx/VisualEffect.h"

void UIDifference::Setup(int id, DifferenceType type, engine::Image* image, engine::Image* frame,
                         engine::Image* mask, SimpleButton* button) {
    _id = id;
    _differenceType = type;
    _image = image;
    _frame = frame;
    _mask = mask;
    _button = button;
}

int UIDifference::Initialize(bool enableDifferences, std::function<void(UIDifference&)> onFound) {
    _onFound = std::move(onFound);
    if (_image) _image->SetColor({1, 1, 1, enableDifferences ? 1.0f : 0.0f});
    if (_frame) _frame->SetColor({1, 1, 1, 0});
    if (_button) {
        _button->EnableAnimations(false);
        _button->Initialize([this] {
            if (WasFounded) return;
            UIServices::PlaySound("tap_click");
            // The handler runs before Open, so it still sees WasFounded false and WasfoundedAsHint
            // as a hint left it. Open clears that flag.
            if (_onFound) _onFound(*this);
            Open();
        });
    }
    return _id;
}

void UIDifference::Open() {
    if (WasFounded) return;
    RemoveHintEffect();
    WasFounded = true;
    WasfoundedAsHint = false;
    if (!_frame) return;
    engine::Node& ring = _frame->GetNode();
    // The glow from StartHint loops without end and would keep pulling at the alpha, so it has to
    // stop before the ring is made opaque.
    engine::KillTweens(ring);
    if (auto sprite = MatchSprites::Find(ring, "diff_frame")) _frame->SetSprite(sprite);
    _frame->SetColor(engine::Color::White());
    // Without a separate mask the ring image is its own mask and the radial fill is applied to it
    // directly.
    engine::Image* mask = _mask ? _mask : _frame;
    mask->SetType(engine::ImageType::Filled);
    mask->SetFillMethod(engine::FillMethod::Radial360);
    mask->SetFillOrigin(2);
    mask->SetFillAmount(0);
    engine::TweenFillAmount(UIServices::Tweens(), *mask, 1.0f, RING_TIME).SetDelay(RING_DELAY);
}

bool UIDifference::StartHint(bool fromHintButton) {
    if (WasFounded) {
        Entry::Log(LogErrorType::NotCriticalError, FOUND_HINT_MESSAGE);
        return false;
    }
    WasfoundedAsHint = true;
    if (IVFXManger* vfx = Entry::VFX()) {
        // A bought hint flies from the hint button; a tutorial hint (or one without a button on
        // screen to come from) plays where the difference is.
        engine::Node* button = nullptr;
        if (::DynamicData* live = Entry::DynamicData(); fromHintButton && live && live->GameData)
            if (auto* screen = dynamic_cast<UIGameScreen*>(live->GameData->UIGameScreen))
                button = screen->HintButtonTransform();
        if (button && !button->ActiveInHierarchy()) button = nullptr;
        const HintEffect::Area target = HintEffect::Of(GetNode());
        const HintEffect::Area from = button ? HintEffect::Of(*button) : target;
        _effect = vfx->SpawnFX("hint_effect", engine::Vec3{from.position.x, from.position.y, 0},
                               engine::Color::White());
        // -1 stands for no effect; RemoveHintEffect acts on uids from 0 up.
        _effectUid = _effect ? _effect->Uid : -1;
        if (_effect) {
            auto& hint = _effect->GetNode().GetOrAddComponent<HintEffect>();
            hint.Follow(GetNode());
            if (button)
                hint.Move(from, target);
            else
                hint.Play(target);
        }
    }
    // The glow is the fallback for a hint that got no effect. It swings between alpha 0.45 and
    // 0.15, 0.6 s each way, so one full pulse takes 1.2 s.
    if (_frame && !_effect) {
        engine::Node& ring = _frame->GetNode();
        if (auto sprite = MatchSprites::Find(ring, "diff_frame")) _frame->SetSprite(sprite);
        _frame->SetColor({1, 1, 1, HINT_RING_ALPHA});
        engine::TweenAlpha(UIServices::Tweens(), *_frame, 0.15f, 0.6)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(engine::TimeStream::Real);
    }
    return true;
}

void UIDifference::OpenHint() {
    StartHint(true);
}

void UIDifference::OpenTutorialHint() {
    StartHint(false);
}

void UIDifference::RemoveHintEffect() {
    // With no hint running the uid is -1 and nothing is removed, so Open can call this
    // unconditionally.
    if (_effectUid >= 0)
        if (IVFXManger* vfx = Entry::VFX()) vfx->RemoveEffectByUid(_effectUid);
    _effect = nullptr;
    _effectUid = -1;
}
