/*
 * Adds the local player's effects to the base panel: a counter pulse and a background that follows
 * the rank.
 */
#include "match/UIUserScoreElement.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "match/MatchSprites.h"
#include "ui/UIServices.h"

void UIUserScoreElement::SetScore(int score) {
    UserScore = score;
    engine::Text* counter = _parts.medalsCount;
    if (!counter) return;
    engine::Node& node = counter->GetNode();
    engine::TweenManager& tweens = UIServices::Tweens();
    // Stops a pulse still running before the next one scales the same node.
    engine::KillTweens(node);
    engine::TweenScale(tweens, node, 1.2f, 0.15).OnComplete([&tweens, &node, counter, score] {
        // The new number appears at the peak of the pulse, 0.15 s after the call.
        counter->SetText(std::to_string(score));
        engine::TweenScale(tweens, node, 1.0f, 0.15);
    });
}

void UIUserScoreElement::SetRank(int newRank) {
    UIScoreElement::SetRank(newRank);
    const std::string& sprite = newRank == 0 ? _userWinBackgroundSprite : _userLoseBackgroundSprite;
    if (_leagueEnabled) {
        // `rank` still holds the previous value, as the base keeps its own `_rank`. It starts at
        // 0, so a first rank of 0 is silent.
        if (newRank != rank) UIServices::PlaySound("leader_swap");
        rank = newRank;
        if (_parts.background) MatchSprites::Apply(*_parts.background, sprite);
    } else if (_nonLeagueBg) {
        MatchSprites::Apply(*_nonLeagueBg, sprite);
    }
}
