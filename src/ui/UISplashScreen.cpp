/*
 * Builds the splash node tree and drives it from loading to menu. BuildSplash creates the nodes
 * with the menu block inactive and hands them to the component through Setup; Initialize then
 * wires both buttons and starts ShowProgress, which polls the bundle progress and swaps the
 * loading block for the menu. Setup has to come before Initialize, which skips a button that is
 * still null. Both buttons end in OnPlay, which gives the sign-in to the load screen, or starts it
 * directly when there is no UI manager.
 */
#include "ui/UISplashScreen.h"

#include "bundles/AssetBundleManagerDovetide.h"
#include "core/Entry.h"
#include "core/IEntryLoading.h"
#include "core/ISoundManager.h"
#include "data/Content.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "server/ServerManager.h"
#include "ui/SimpleButton.h"
#include "ui/UIBuild.h"
#include "ui/UIManager.h"
#include "ui/UIProgressBar.h"
#include "ui/UIServices.h"
#include "ui/UISplashScreenController.h"

// ShowProgress works through `this`, so its host goes before any member the routine reads.
UISplashScreen::~UISplashScreen() {
    _host.reset();
}

// Keeps raw pointers into the window's own tree. The buttons, the two blocks and the bar are
// tested for null before use, so a partial template still runs.
void UISplashScreen::Setup(engine::Node* logoNode, engine::Node* loading, engine::Node* menu,
                           SimpleButton* fb, SimpleButton* play, UIProgressBar* bar) {
    logo = logoNode;
    loadingBlock = loading;
    menuBlock = menu;
    fbButton = fb;
    playButton = play;
    progressBar = bar;
}

void UISplashScreen::Initialize(UISplashScreenController* controller) {
    UIBaseWindow<UISplashScreenController>::Initialize(controller);
    if (ISoundManager* sound = Entry::Sound()) sound->PlayMusic(LOADING_MUSIC);
    // The guard binds the handler to _lifetime: a click delivered after the window has gone does
    // nothing instead of reaching a dead `this`.
    if (playButton)
        playButton->Initialize(_lifetime.Guard([this] {
            PlayClick();
            OnPlay();
        }));
    if (fbButton)
        fbButton->Initialize(_lifetime.Guard([this] {
            PlayClick();
            ServerManager* server = Entry::Server();
            if (!server) return OnPlay();
            // The answer may come after the window is destroyed, so the inner callback needs a
            // guard of its own.
            server->AuthFB(_lifetime.Guard([this](bool) { OnPlay(); }));
        }));
    if (engine::Scheduler* scheduler = UIServices::Scheduler()) {
        _host = std::make_unique<engine::RoutineHost>(*scheduler);
        _host->Start(ShowProgress(), {}, "UISplashScreen.ShowProgress");
    }
}

void UISplashScreen::PlayClick() {
    ::Content* content = Entry::Content();
    if (content && content->Settings.IsSoundsEnabled())
        if (ISoundManager* sound = Entry::Sound()) sound->PlaySound(CLICK_SOUND);
}

void UISplashScreen::OnPlay() {
    // Captures nothing and looks Entry up again when it runs, so it stays valid if the load screen
    // calls it after this window is gone.
    auto signIn = [] {
        if (Entry* entry = Entry::Instance())
            if (entry->loading) entry->loading->StartSignIn();
    };
    if (UIManager* ui = Entry::UI()) {
        // The load screen now owns the sign-in; the return keeps it from also being started below.
        ui->ShowLoadscreen(signIn, {}, LOADSCREEN_SHOW_MODE::IN);
        return;
    }
    signIn();
}

engine::Routine UISplashScreen::ShowProgress() {
    while (!Entry::Config()) co_await engine::Wait::NextFrame();

    // Two loading labels drawn by key; their texts are looked up on every frame, so a language
    // change shows at once.
    auto key = [](int n) { return "loading_label_" + std::to_string(n); };
    // Both bounds are inclusive, which makes eleven possible keys.
    std::uniform_int_distribution<int> draw(0, 10);
    const std::string firstKey = key(draw(Entry::Random()));
    const std::string first = UIServices::Localize(firstKey);
    std::string secondKey = firstKey;
    // Compares the texts, not the keys, so two keys with the same wording count as equal. The keys
    // start out the same, so at least one draw is made; the cap ends the loop when all labels read
    // alike.
    for (int i = 0; i < MAX_TEXT_DRAWS && UIServices::Localize(secondKey) == first; ++i)
        secondKey = key(draw(Entry::Random()));

    auto showMenu = [this] {
        if (loadingBlock) loadingBlock->SetActive(false);
        if (menuBlock) menuBlock->SetActive(true);
    };
    if (!progressBar) {
        showMenu();
        co_return;
    }
    for (;;) {
        // Fetched again on each pass: a missing manager counts as progress 0, and one that appears
        // later is picked up.
        IAssetBundleManager* bundles = Entry::Bundles();
        const float p = bundles ? bundles->LoadProgress() : 0.0f;
        progressBar->SetProgress(p);
        // For example, p = 0.009 gives 0 and keeps the first text, while p = 0.256 gives 25 and
        // shows the second with "25%".
        const int n = static_cast<int>(p * 100);
        progressBar->SetText(
            n <= 0 ? UIServices::Localize(firstKey)
                   : UIServices::Format("{0}: {1}%", {UIServices::Localize(secondKey), std::to_string(n)}));
        // Tested after the bar and text are set, so they have reached 100% before the menu
        // replaces them.
        if (p >= 1.0f) {
            showMenu();
            co_return;
        }
        co_await engine::Wait::NextFrame();
    }
}

// --- the template --------------------------------------------------------------------------------

namespace {

using namespace UIBuild;

SimpleButton& Button(Node& parent, const char* name, const char* sprite, engine::Color fallback,
                     engine::Vec2 position, const char* captionKey) {
    Node& node = Child(parent, name, {520, 150}, position);
    AddImage(node, Sprite(sprite, fallback, true));
    Node& caption = Stretched(node, "Label");
    UIServices::Localized(AddWrappedText(caption, 56, engine::Color::White(), false), captionKey);
    return node.AddComponent<SimpleButton>();
}

void BuildSplash(Node& root) {
    root.Stretch();
    Node& background = Stretched(root, "Background");
    AddImage(background, Sprite("splash_background", DEEP_BLUE));
    Node& logo = Child(root, "Logo", {420, 420}, {0, 380});
    AddImage(logo, Sprite("logo", CREAM)).SetPreserveAspect(true);

    Node& loading = Child(root, "LoadingBlock", {900, 200}, {0, -420});
    Node& bar = Child(loading, "ProgressBar", {800, 56}, {0, 0});
    AddImage(bar, Sprite("progress_bar_bg", {0.1f, 0.1f, 0.2f, 1}, true));
    Node& fill = Child(bar, "Fill", {800, 56}, {0, 0});
    engine::Image& fillImage = AddImage(fill, Sprite("progress_bar_fill", {0.35f, 0.8f, 0.3f, 1}, true));
    Node& text = Child(loading, "Text", {900, 70}, {0, 80});
    engine::Text& progressText = AddWrappedText(text, 40, engine::Color::White(), false);
    auto& progress = bar.AddComponent<UIProgressBar>();
    // Setup applies the last progress, 0 on a new component, so the bar starts empty.
    progress.Setup(&fillImage, &progressText, ProgressBarType::SCALE_IMAGE);

    // Sits at the same position as LoadingBlock, since the one replaces the other.
    Node& menu = Child(root, "MenuBlock", {900, 500}, {0, -420});
    SimpleButton& play = Button(menu, "PlayButton", "button_green", GREEN, {0, 90}, "play");
    SimpleButton& fb =
        Button(menu, "FacebookButton", "button_blue", {0.23f, 0.35f, 0.6f, 1}, {0, -90}, "login_facebook");
    menu.SetActive(false);
    // Added last because it needs pointers to everything above. The order is fb, then play; both
    // have the same type, so the compiler would not notice a swap.
    root.AddComponent<UISplashScreen>().Setup(&logo, &loading, &menu, &fb, &play, &progress);
}

}  // namespace

// The paths repeat the node names given in BuildSplash, so renaming a node there means changing
// its path here.
void UISplashScreen::RegisterTemplate(engine::TemplateRegistry& registry) {
    registry.Register(UISplashScreenController::WINDOW_PATH, [](engine::Node& root) { BuildSplash(root); })
        .Requires<UISplashScreen>("", "UISplashScreen")
        .Requires<UIProgressBar>("LoadingBlock/ProgressBar", "UIProgressBar")
        .Requires<SimpleButton>("MenuBlock/PlayButton", "SimpleButton")
        .Requires<SimpleButton>("MenuBlock/FacebookButton", "SimpleButton")
        .Requires("Logo");
}
