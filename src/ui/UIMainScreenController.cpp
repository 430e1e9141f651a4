/*
 * Picks one ambient sound and one music track at random once the main screen has been shown, and
 * clears the ambient when the window is hidden or destroyed.
 */
#include "ui/UIMainScreenController.h"

#include <random>
#include <string>

#include "core/Entry.h"
#include "core/ISoundManager.h"
#include "ui/UIData.h"
#include "ui/UIMainScreen.h"

namespace {

// Clears the ambient alone; the music is not touched here.
void StopAmbient() {
    if (ISoundManager* sound = Entry::Sound()) sound->ClearAmbient();
}

}  // namespace

void UIMainScreenController::InitWindow(engine::Node& window) {
    InitWindowAs<UIMainScreen>(window, this);
}

void UIMainScreenController::AfterWindowShowen() {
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
    // Reset first, so a missing or empty argument cannot leave the value from an earlier call. A
    // non-empty text sets the flag by comparison with INSTANT_GAME.
    InstantNewGame = false;
    const std::string first = UIData::Text(UIData::Argument(args, 0), "UIMainScreenController").value_or("");
    if (!first.empty()) InstantNewGame = first == INSTANT_GAME;
}
