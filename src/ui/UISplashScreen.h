#pragma once
// The splash window: plays the loading music, shows the progress of the first bundle download with
// two rotating hint texts, then offers Play and the social sign-in.
//
// Progress display (one step per frame): waits for the main configuration; draws a number 0..10 and
// takes "loading_label_{n}" as the first text, then draws until a different text comes as the
// second (after MAX_TEXT_DRAWS draws without one, the first text serves as both); without a
// progress bar it shows the menu at once; otherwise each frame it sets the bar to the bundle
// progress p and shows the first text while p * 100 (truncated) is 0, else "{second}: {n}%", and
// shows the menu once p reaches 1.
// Play: the click sound (when sounds are on), the loading curtain in mode IN, then the sign-in
// (the boot's sign-in through Entry's loading steps, which hands the answer to Entry::OnServerConnected). The
// social button signs in with the social network first and then does what Play does, whatever the
// answer. Routines run on the window's own host and die with it.

#include <memory>
#include <string>

#include "engine/loop/Lifetime.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "ui/UIBaseWindow.h"

namespace engine {
class Node;
class TemplateRegistry;
}  // namespace engine

class SimpleButton;
class UIProgressBar;
class UISplashScreenController;

class UISplashScreen : public UIBaseWindow<UISplashScreenController> {
  public:
    static constexpr int MAX_TEXT_DRAWS = 64;
    static constexpr const char* LOADING_MUSIC = "loading_theme";
    static constexpr const char* CLICK_SOUND = "tap_click";

    ~UISplashScreen() override;

    void Setup(engine::Node* logo, engine::Node* loadingBlock, engine::Node* menuBlock,
               SimpleButton* fbButton, SimpleButton* playButton, UIProgressBar* progressBar);
    void Initialize(UISplashScreenController* controller) override;
    void Refresh() override {}
    void Close() override {}

    engine::Node* LoadingBlock() const { return loadingBlock; }
    engine::Node* MenuBlock() const { return menuBlock; }
    SimpleButton* PlayButton() const { return playButton; }
    SimpleButton* FacebookButton() const { return fbButton; }
    UIProgressBar* ProgressBar() const { return progressBar; }

    // The splash template (logo, loading block with the progress bar, menu block with the two
    // buttons), registered under UISplashScreenController::WINDOW_PATH.
    static void RegisterTemplate(engine::TemplateRegistry& registry);

  private:
    engine::Routine ShowProgress();
    void OnPlay();
    void PlayClick();

    engine::Node* logo = nullptr;
    engine::Node* loadingBlock = nullptr;
    engine::Node* menuBlock = nullptr;
    SimpleButton* fbButton = nullptr;
    SimpleButton* playButton = nullptr;
    UIProgressBar* progressBar = nullptr;
    engine::Lifetime _lifetime;  // what this hands out goes quiet when it goes
    std::unique_ptr<engine::RoutineHost> _host;
};
