/*
 * Writes a participant's name and avatar into one side of the duel popup, using widgets stored
 * earlier by Setup; an absent name or avatar widget is skipped.
 */
#include "match/UIDuelUserView.h"

#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "match/MatchSprites.h"

void UIDuelUserView::Setup(engine::Text* playerName, engine::Text* playerLevel, engine::Image* playerAvatar) {
    _playerName = playerName;
    _playerLevel = playerLevel;
    _playerAvatar = playerAvatar;
}

void UIDuelUserView::Initialize(const std::string& nickname, const std::string& iconId) {
    if (_playerName) _playerName->SetText(nickname);
    if (_playerAvatar) MatchSprites::Apply(*_playerAvatar, iconId);
}
