#pragma once
// One line of the result's score list: a title ("Picture 1: ") and a value. Initialize plays
// "loot_add", shows the line with both labels at half opacity and sets the score; SetScore pops
// the line to 1.3 and back over ANIMATION_TIME each way, the labels turning opaque as it grows.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class UIResultScoreElement : public engine::Component {
  public:
    static constexpr float ANIMATION_TIME = 0.15f;

    void Setup(engine::Text* scoreLabel, engine::Text* pictureLabel) {
        _scoreLabel = scoreLabel;
        _pictureLabel = pictureLabel;
    }
    void Initialize(const std::string& title, int value);
    void SetScore(int value);

    engine::Text* ScoreLabel() const { return _scoreLabel; }
    engine::Text* PictureLabel() const { return _pictureLabel; }

  private:
    engine::Text* _scoreLabel = nullptr;
    engine::Text* _pictureLabel = nullptr;
};
