/*
 * Holds the two copies of one picture and keeps their finds in step. Initialize builds both from
 * the same layout and gives them one find handler, so a find reported by either copy opens the
 * area in both, is counted once and is then passed on to the match. The count decides when the
 * picture is done, which also ends the first-match hint loop. That loop and OnFound share
 * timeToNextTutorialHint, which counts idle passes upwards.
 */
#include "match/UIPictureHolder.h"

#include "data/DynamicData.h"
#include "match/GameData.h"
#include "ui/UIMedalEffect.h"
#include "vfx/VisualEffect.h"

#include "core/Entry.h"
#include "data/Content.h"
#include "data/IResourceManager.h"
#include "data/TemplateResource.h"
#include "engine/scene/Node.h"
#include "engine/scene/tween/NodeTweens.h"
#include "match/UIDifference.h"
#include "match/UIPicture.h"
#include "match/UIPictureZoom.h"
#include "ui/UIServices.h"
#include "vfx/IVFXManger.h"

void UIPictureHolder::Setup(engine::Node* withDifferencesSpawnPoint,
                            engine::Node* withoutDifferencesSpawnPoint) {
    _picWithDifferencesSpawnPoint = withDifferencesSpawnPoint;
    _picWithoutDifferencesSpawnPoint = withoutDifferencesSpawnPoint;
}

// Null when the spawn point, the resources, the layout or its UIPicture is lacking; callers check
// for it.
UIPicture* UIPictureHolder::MakeCopy(engine::Node* spawnPoint) {
    IResourceManager* resources = Entry::Resources();
    if (!spawnPoint || !resources) return nullptr;
    auto layout = resources->GetResource<TemplateResource>(_data.ResourceID);
    if (!layout) return nullptr;
    engine::Node* copy = layout->Instantiate(*spawnPoint);
    if (!copy) return nullptr;
    copy->SetAsFirstSibling();
    const engine::Vec2 size = copy->SizeDelta();
    const engine::Vec2 room = spawnPoint->Size();
    // The smaller ratio fits the whole copy in the room with its proportions kept: 1000 x 500 in
    // 500 x 500 gives min(0.5, 1) = 0.5. A copy with no size keeps its scale.
    if (size.x > 0 && size.y > 0) copy->SetLocalScale(std::min(room.x / size.x, room.y / size.y));
    return copy->GetComponent<UIPicture>();
}

UIPictureHolder& UIPictureHolder::Initialize(const PictureData& picData, FoundCallback onDifferenceFound,
                                             std::function<void()> onMissclick) {
    _data = picData;
    _id = picData.ResourceID;
    _onDifferenceFound = std::move(onDifferenceFound);
    _picWithDifferences = MakeCopy(_picWithDifferencesSpawnPoint);
    _picWithoutDifferences = MakeCopy(_picWithoutDifferencesSpawnPoint);
    const int count = _picWithDifferences ? _picWithDifferences->TotalDifferencesCount() : 0;
    // One slot per area, 0 meaning not found yet.
    _foundedDifferences.assign(count, 0);
    _order = picData.Order;
    auto onFound = [this](UIDifference& area) { OnFound(area); };
    for (UIPicture* copy : {_picWithDifferences, _picWithoutDifferences}) {
        if (!copy) continue;
        copy->Initialize(copy == _picWithDifferences, onFound, [this, copy, onMissclick] {
            _lastMissWorld = copy->LastMissWorld();
            if (onMissclick) onMissclick();
        });
        // _zoom is read at the tap, not here, so it may be set later; while it is null, taps pass
        // through.
        copy->SetTapFilter([this](engine::Vec2 world) { return _zoom && _zoom->TakeTap(world); });
    }
    _totalDifferencesCount = count;
    // A picture without areas is never in progress.
    _inProgress = count > 0;
    return *this;
}

void UIPictureHolder::OnFound(UIDifference& area) {
    const int id = area.ID();
    if (_picWithDifferences) _picWithDifferences->OpenDifference(id);
    if (_picWithoutDifferences) _picWithoutDifferences->OpenDifference(id);
    if (id >= 1 && id <= static_cast<int>(_foundedDifferences.size()))
        _foundedDifferences[id - 1] = _foundedDifferencesCount + 1;
    _foundedDifferencesCount += 1;
    if (_foundedDifferencesCount >= _totalDifferencesCount) _inProgress = false;

    const int score = ScoreForDifference ? ScoreForDifference(_order, id - 1, area.Type()) : 0;
    bool leagues = false;
    // The LeagueEnabled callback, when set, overrules the profile in the content.
    if (LeagueEnabled)
        leagues = LeagueEnabled();
    else if (const ::Content* content = Entry::Content())
        leagues = content->Profile && content->Profile->LeagueEnabled;
    if (score > 0 && leagues)
        if (IVFXManger* vfx = Entry::VFX())
            if (VisualEffect* effect =
                    vfx->SpawnFX("medal_effect", area.GetNode().Position(), engine::Color::White()))
                effect->GetNode().AddComponent<UIMedalEffect>().Play(score, MedalCounterPosition,
                                                                     ShakeMedalCounter);

    // Reported after the count and _inProgress are updated, so the listener sees the state with
    // this find included.
    if (_onDifferenceFound) _onDifferenceFound(_order, id - 1, area.Type());
    // A find restarts the idle count, putting off the next tutorial hint.
    timeToNextTutorialHint = 0;
    if (!_inProgress && _zoom) _zoom->Reset();
}

// Gives the zero vector when there is no match, no user or no view that is a component.
engine::Vec3 UIPictureHolder::MedalCounterPosition() {
    // The local player's score panel, where the medals go; asked at every step of the flight.
    ::DynamicData* live = Entry::DynamicData();
    GameData* match = live ? live->GameData.get() : nullptr;
    if (match && !match->Users.empty())
        if (auto* view = dynamic_cast<engine::Component*>(match->User().View))
            return view->GetNode().Position();
    return {};
}

void UIPictureHolder::ShakeMedalCounter() {
    ::DynamicData* live = Entry::DynamicData();
    GameData* match = live ? live->GameData.get() : nullptr;
    if (match && !match->Users.empty())
        if (auto* view = dynamic_cast<engine::Component*>(match->User().View))
            engine::ShakeScale(UIServices::Tweens(), view->GetNode(), 0.15, 0.05f, 10, 90, true);
}

bool UIPictureHolder::CanOpenHint() const {
    return _picWithDifferences && _picWithoutDifferences && _picWithDifferences->CanOpenHint() &&
           _picWithoutDifferences->CanOpenHint();
}

// Each copy picks its own target; the picks agree because both copies share a layout and have had
// the same finds and hints.
void UIPictureHolder::OpenHint() {
    if (_picWithDifferences) _picWithDifferences->OpenHint();
    if (_picWithoutDifferences) _picWithoutDifferences->OpenHint();
}

void UIPictureHolder::OpenTutorialHint() {
    if (_picWithDifferences) _picWithDifferences->OpenTutorialHint();
    if (_picWithoutDifferences) _picWithoutDifferences->OpenTutorialHint();
}

// Makes one pass a second until the match is no longer the first, this isn't picture 1 or the
// picture is done; then it reports the end and stops.
engine::Routine UIPictureHolder::FirstMatchHints() {
    for (;;) {
        const bool firstMatch = IsFirstMatch && IsFirstMatch();
        if (!firstMatch || _order != 1 || !_inProgress) {
            if (OnFirstMatchHintsEnded) OnFirstMatchHintsEnded();
            co_return;
        }
        if (IsIntroShown && IsIntroShown()) {
            // The player is not asked to find yet: the count waits.
        } else if (timeToNextTutorialHint >= FIRST_MATCH_HINT_IDLE) {
            timeToNextTutorialHint = 0;
            OpenTutorialHint();
        } else {
            timeToNextTutorialHint += 1;
        }
        co_await engine::Wait::RealSeconds(1);
    }
}

void UIPictureHolder::Enable(bool enabled) {
    GetNode().SetActive(enabled);
}
