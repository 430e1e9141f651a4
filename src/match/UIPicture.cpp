/*
 * Drives one copy of a picture: it wires the tap areas and picks which area a hint goes to. Setup
 * hands over the parts, then Initialize builds the id lookup that Difference and OpenDifference
 * rely on, so an id finds nothing before it. The hint methods share one choice, NextHintTarget,
 * which walks the areas in layout order.
 */
#include "match/UIPicture.h"

#include "match/UIDifference.h"
#include "ui/SimpleButton.h"

void UIPicture::Setup(UIPictureMissButton* missReceiver, std::vector<UIDifference*> differences) {
    _missReceiver = missReceiver;
    _cachedDifferences = std::move(differences);
}

void UIPicture::Initialize(bool enableDifferences, std::function<void(UIDifference&)> onDifferenceFounded,
                           std::function<void()> onMissclick) {
    if (_missReceiver) {
        _missReceiver->EnableAnimations(false);
        _missReceiver->Initialize([onMissclick = std::move(onMissclick)] {
            if (onMissclick) onMissclick();
        });
    }
    _differences.clear();
    for (UIDifference* difference : _cachedDifferences) {
        const int id = difference->Initialize(enableDifferences, onDifferenceFounded);
        // The id comes from the area's own Initialize; if two areas gave the same id, the later
        // one would hold the entry.
        _differences[id] = difference;
    }
}

void UIPicture::SetTapFilter(const std::function<bool(engine::Vec2 world)>& takeTap) {
    if (_missReceiver) _missReceiver->TakeTap = takeTap;
    for (UIDifference* difference : _cachedDifferences)
        if (auto* button = dynamic_cast<UIPictureTapButton*>(difference->Button())) button->TakeTap = takeTap;
}

UIDifference* UIPicture::Difference(int id) const {
    auto it = _differences.find(id);
    return it == _differences.end() ? nullptr : it->second;
}

void UIPicture::OpenDifference(int id) {
    if (UIDifference* difference = Difference(id)) difference->Open();
}

UIDifference* UIPicture::NextHintTarget() const {
    UIDifference* best = nullptr;
    for (UIDifference* d : _cachedDifferences) {
        if (d->WasFounded || d->WasfoundedAsHint) continue;
        // The lowest type value wins, and the strict < keeps the earlier area on a tie: types 1,
        // 0, 0 give the second area.
        if (!best || static_cast<int>(d->Type()) < static_cast<int>(best->Type())) best = d;
    }
    return best;
}

void UIPicture::OpenHint() {
    if (UIDifference* target = NextHintTarget()) target->OpenHint();
}

void UIPicture::OpenTutorialHint() {
    for (UIDifference* d : _cachedDifferences)
        if (d->WasfoundedAsHint && !d->WasFounded) return;
    if (UIDifference* target = NextHintTarget()) target->OpenTutorialHint();
}
