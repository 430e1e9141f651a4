#include "collection/UIMainScreenController.h"

#include <random>
#include <string>

#include "collection/UIMainScreen.h"
#include "core/Entry.h"
#include "core/IGameplayManager.h"
#include "core/ISoundManager.h"
#include "core/ITutorialManager.h"
#include "ui/UIData.h"

namespace {

void StopAmbient() {
    if (ISoundManager* sound = Entry::Sound()) sound->ClearAmbient();
}

}  // namespace

void UIMainScreenController::InitWindow(engine::Node& window) {
    InitWindowAs<UIMainScreen>(window, this);
}

void UIMainScreenController::AfterWindowShowen() {
    // After a match that asked for it the next one starts at once, also when the window was
    // still kept from before the match; a running tutorial leads the player instead.
    if (InstantNewGame) {
        InstantNewGame = false;
        const ITutorialManager* tutorial = Entry::Tutorial();
        if (IGameplayManager* game = Entry::Game(); game && !(tutorial && tutorial->IsTutorialActive()))
            game->StartMatch();
    }
    ISoundManager* sound = Entry::Sound();
    if (!sound) return;
    std::uniform_int_distribution<int> ambient(1, AMBIENT_COUNT);
    std::uniform_int_distribution<int> music(1, MUSIC_COUNT);
    sound->PlayAmbient("amb_" + std::to_string(ambient(Entry::Random())));
    sound->PlayMusic("map_theme_" + std::to_string(music(Entry::Random())));
}

void UIMainScreenController::OnHideWindow() {
    StopAmbient();
}

void UIMainScreenController::OnDestroyWindow() {
    StopAmbient();
}

void UIMainScreenController::SendData(const std::vector<std::any>& args) {
    InstantNewGame = false;
    const std::string first = UIData::Text(UIData::Argument(args, 0), "UIMainScreenController").value_or("");
    if (!first.empty()) InstantNewGame = first == INSTANT_GAME;
}
