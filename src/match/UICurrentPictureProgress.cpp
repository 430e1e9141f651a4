/*
 * Keeps the number of differences left, its dot row and the win or lose background in step with
 * the finds of a picture. Setup has to hand over the widgets before Set can draw, and Set starts a
 * picture by resetting the counter, the dots and the background. A find enters through the
 * three-argument overload, which compares totals in the live data and passes the verdict to the
 * four-argument one that changes the view.
 */
#include "match/UICurrentPictureProgress.h"

#include "core/Entry.h"
#include "data/DynamicData.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/tween/NodeTweens.h"
#include "match/GameData.h"
#include "match/MatchSprites.h"
#include "match/UIStageProgress.h"
#include "ui/UIServices.h"

void UICurrentPictureProgress::Setup(engine::Text* differencesLeftLabel, engine::Image* image,
                                     UIStageProgress* progress, std::string winSprite,
                                     std::string loseSprite) {
    _differencesLeftLabel = differencesLeftLabel;
    _image = image;
    _progress = progress;
    _winSprite = std::move(winSprite);
    _loseSprite = std::move(loseSprite);
}

void UICurrentPictureProgress::ShowBackground(bool lose) {
    _showsLose = lose;
    if (_image) MatchSprites::Apply(*_image, lose ? _loseSprite : _winSprite);
}

void UICurrentPictureProgress::Set(int count) {
    ShowBackground(false);
    _differencesLeft = count;
    if (_differencesLeftLabel) _differencesLeftLabel->SetText(std::to_string(count));
    if (_progress) _progress->Initialize(count);
    // The host is created on first use because it needs a scheduler. Without one the count and
    // dots are still shown, only the widening is skipped.
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    if (!_host || !_image || !_progress) return;
    // The dots' row has its size once laid out: widen the background a frame later.
    _host->Delay(0, [this] {
        engine::Node& background = _image->GetNode();
        // The size delta ignores the row's own scale, so it is multiplied in: a row 200 wide at
        // scale 0.8 gives 160 + 140 = 300.
        const float dots = _progress->GetNode().SizeDelta().x * _progress->GetNode().LocalScale().x;
        background.SetSizeDelta({dots + TEXT_WIDTH, background.SizeDelta().y});
    });
}

void UICurrentPictureProgress::ReceiveDifferenceFounded(int userID, int stageID, int diffID) {
    bool behind = false;
    const ::DynamicData* live = Entry::DynamicData();
    if (live && live->GameData && !live->GameData->Users.empty()) {
        const int mine = live->GameData->Users.front().DifferencesFoundedTotal();
        // A tie does not count as behind, so 3 against 3 keeps the win sprite, as does missing
        // match data.
        for (const GameUser& user : live->GameData->Users)
            if (user.DifferencesFoundedTotal() > mine) behind = true;
    }
    ReceiveDifferenceFounded(userID, stageID, diffID, behind);
}

void UICurrentPictureProgress::ReceiveDifferenceFounded(int userID, int, int diffID, bool behind) {
    ShowBackground(behind);
    // The background is already updated here, since an opponent's find can change who leads; the
    // rest concerns the local player alone.
    if (userID != 0) return;
    _differencesLeft -= 1;
    if (_differencesLeftLabel) {
        _differencesLeftLabel->SetText(std::to_string(_differencesLeft));
        engine::Node& label = _differencesLeftLabel->GetNode();
        engine::TweenManager& tweens = UIServices::Tweens();
        engine::KillTweens(label);
        engine::TweenScale(tweens, label, 1.2f, 0.15).OnComplete([&tweens, &label] {
            engine::TweenScale(tweens, label, 1.0f, 0.15);
        });
    }
    if (_progress) _progress->SetFounded(diffID);
}
