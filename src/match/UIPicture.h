#pragma once
// One copy of a picture, made from the picture's layout: the image, a miss receiver covering it and
// the difference areas placed in it (see PictureLayout.h for how the layout becomes this node).
//
// - Initialize(enableDifferences, onDifferenceFounded, onMissclick): the miss receiver's tap (no
//   press animation) calls onMissclick; every area is initialised and entered under its id.
// - OpenDifference(id): opens the area with that id (a found area stays as it is).
// - OpenHint(): a hint on the first area that is neither found nor hinted, easy areas first (areas
//   of one type in layout order). CanOpenHint() tells whether there is such an area.
// - OpenTutorialHint(): nothing while an area is hinted; otherwise the same choice.

#include <functional>
#include <map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "ui/SimpleButton.h"

class UIDifference;

// A button of a copy (its miss receiver, each difference area): it remembers where it was last
// pressed (world space), and a tap on it is first offered to the copy's tap filter, which may take
// it (the second tap of a double tap zooms and is neither a find nor a miss).
class UIPictureTapButton : public SimpleButton {
  public:
    void OnPointerDown(const engine::PointerEvent& event) override {
        LastPressWorld = event.world;
        SimpleButton::OnPointerDown(event);
    }
    void OnPointerClick(const engine::PointerEvent& event) override {
        if (interactable() && TakeTap && TakeTap(event.world)) return;
        SimpleButton::OnPointerClick(event);
    }
    engine::Vec2 LastPressWorld;
    std::function<bool(engine::Vec2 world)> TakeTap;
};

// The miss receiver of a copy; the miss effect spawns where it was pressed.
class UIPictureMissButton : public UIPictureTapButton {};

class UIPicture : public engine::Component {
  public:
    void Setup(UIPictureMissButton* missReceiver, std::vector<UIDifference*> differences);

    int TotalDifferencesCount() const { return static_cast<int>(_cachedDifferences.size()); }
    void Initialize(bool enableDifferences, std::function<void(UIDifference&)> onDifferenceFounded,
                    std::function<void()> onMissclick);
    void OpenDifference(int id);
    bool CanOpenHint() const { return NextHintTarget() != nullptr; }
    void OpenHint();
    void OpenTutorialHint();
    // Offers every tap on the copy (the miss receiver's and the areas', found or not) to `takeTap`
    // first; a tap it takes goes no further.
    void SetTapFilter(const std::function<bool(engine::Vec2 world)>& takeTap);

    UIDifference* Difference(int id) const;
    const std::vector<UIDifference*>& Differences() const { return _cachedDifferences; }
    UIPictureMissButton* MissReceiver() const { return _missReceiver; }
    engine::Vec2 LastMissWorld() const {
        return _missReceiver ? _missReceiver->LastPressWorld : engine::Vec2{};
    }

  private:
    UIDifference* NextHintTarget() const;

    UIPictureMissButton* _missReceiver = nullptr;
    std::vector<UIDifference*> _cachedDifferences;
    std::map<int, UIDifference*> _differences;
};
