/*
 * Builds the splash window's node tree and runs its logic. The template creates the nodes and
 * passes them to Setup; Initialize then wires the buttons and starts ShowProgress, which swaps the
 * loading block for the menu when the download is complete. From there both buttons end in OnPlay.
 * Setup must run before Initialize, because the buttons are wired only if they are already known.
 */
#include "ui/UISplashScreen.h"

#include "bundles/AssetBundleManagerDovetide.h"
#include "core/Entry.h"
#include "core/IEntryLoading.h"
#include "core/ISoundManager.h"
#include "data/Content.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "server/ServerManager.h"
#include "ui/SimpleButton.h"
#include "ui/UIManager.h"
#include "ui/UIProgressBar.h"
#include "ui/UIServices.h"
#include "ui/UISplashScreenController.h"

UISplashScreen::~UISplashScreen() {
    // Ends ShowProgress, which works on this window's members, before any of them is destroyed.
    _host.reset();
}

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
    // The guarded callbacks do nothing once the window is gone, so capturing `this` does not
    // outlive it.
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
            // The answer can come long after the click, when the window may already be destroyed,
            // hence a second guard. Its bool is ignored: a failed sign-in still leads to OnPlay.
            server->AuthFB(_lifetime.Guard([this](bool) { OnPlay(); }));
        }));
    // Without a scheduler nothing switches the blocks, and the template's first state stays:
    // loading block visible, menu hidden.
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
    // Captures nothing and looks the root up when it runs, so the window manager may call it after
    // this window has gone.
    auto signIn = [] {
        if (Entry* entry = Entry::Instance())
            if (entry->loading) entry->loading->StartSignIn();
    };
    if (UIManager* ui = Entry::UI()) {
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
    // Both ends are included, so there are eleven possible labels.
    std::uniform_int_distribution<int> draw(0, 10);
    const std::string firstKey = key(draw(Entry::Random()));
    const std::string first = UIServices::Localize(firstKey);
    std::string secondKey = firstKey;
    // Compares the texts, not the keys, since two labels may read the same. The keys start equal,
    // so at least one draw is made. The limit matters because the loop never yields: if all labels
    // had one text, it would freeze the frame.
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
        // Fetched every frame, so a manager that appears later is picked up; until then progress
        // counts as 0.
        IAssetBundleManager* bundles = Entry::Bundles();
        const float p = bundles ? bundles->LoadProgress() : 0.0f;
        progressBar->SetProgress(p);
        // Truncation never shows a percent too early: 0.005 gives 0 and keeps the first text,
        // 0.256 gives 25.
        const int n = static_cast<int>(p * 100);
        progressBar->SetText(
            n <= 0 ? UIServices::Localize(firstKey)
                   : UIServices::Format("{0}: {1}%", {UIServices::Localize(secondKey), std::to_string(n)}));
        // Checked after the bar and text are set, so the full state is written before the blocks
        // are swapped.
        if (p >= 1.0f) {
            showMenu();
            co_return;
        }
        co_await engine::Wait::NextFrame();
    }
}

// --- the template --------------------------------------------------------------------------------

namespace {

// Both anchors are the same point, so the node keeps its fixed size when the parent is resized.
engine::Node& Child(engine::Node& parent, const char* name, engine::Vec2 size, engine::Vec2 position,
                    engine::Vec2 anchor = {0.5f, 0.5f}) {
    engine::Node& node = parent.CreateChild(name);
    node.SetRect(anchor, anchor, {0.5f, 0.5f}, position, size);
    return node;
}

engine::Image& Picture(engine::Node& node, const char* sprite, engine::Color fallback, bool sliced = true) {
    auto& image = node.AddComponent<engine::Image>();
    engine::Scene* scene = node.GetScene();
    // A missing scene, sprite registry or sprite all end in the plain fallback colour, so the
    // template also builds without art. Slicing needs a border, so a sprite without one is drawn
    // as Simple.
    engine::SpritePtr found = scene && scene->Sprites() ? scene->Sprites()->TryFind(sprite) : nullptr;
    if (found) {
        image.SetSprite(found);
        image.SetType(sliced && found->border.Any() ? engine::ImageType::Sliced : engine::ImageType::Simple);
    } else {
        image.SetColor(fallback);
    }
    return image;
}

engine::Text& Label(engine::Node& node, int size, std::string text = {}) {
    auto& t = node.AddComponent<engine::Text>(std::move(text));
    t.SetFontSize(size);
    t.SetColor(engine::Color::White());
    t.SetAlignment(engine::TextAnchor::MiddleCenter);
    // Lets a click on a caption reach the button beneath it.
    t.SetRaycastTarget(false);
    return t;
}

SimpleButton& Button(engine::Node& parent, const char* name, const char* sprite, engine::Color fallback,
                     engine::Vec2 position, const char* captionKey) {
    engine::Node& node = Child(parent, name, {520, 150}, position);
    Picture(node, sprite, fallback);
    engine::Node& caption = node.CreateChild("Label");
    caption.Stretch();
    UIServices::Localized(Label(caption, 56), captionKey);
    return node.AddComponent<SimpleButton>();
}

void BuildSplash(engine::Node& root) {
    root.Stretch();
    engine::Node& background = root.CreateChild("Background");
    background.Stretch();
    Picture(background, "splash_background", {0.22f, 0.29f, 0.67f, 1}, false);
    engine::Node& logo = Child(root, "Logo", {420, 420}, {0, 380});
    Picture(logo, "logo", {1, 0.97f, 0.88f, 1}, false).SetPreserveAspect(true);

    // Shares its position with the menu block below, which takes its place when loading ends.
    engine::Node& loading = Child(root, "LoadingBlock", {900, 200}, {0, -420});
    engine::Node& bar = Child(loading, "ProgressBar", {800, 56}, {0, 0});
    Picture(bar, "progress_bar_bg", {0.1f, 0.1f, 0.2f, 1});
    engine::Node& fill = Child(bar, "Fill", {800, 56}, {0, 0});
    engine::Image& fillImage = Picture(fill, "progress_bar_fill", {0.35f, 0.8f, 0.3f, 1});
    engine::Node& text = Child(loading, "Text", {900, 70}, {0, 80});
    engine::Text& progressText = Label(text, 40);
    auto& progress = bar.AddComponent<UIProgressBar>();
    // Applies the initial progress 0 at once, so the fill starts with zero width.
    progress.Setup(&fillImage, &progressText, ProgressBarType::SCALE_IMAGE);

    engine::Node& menu = Child(root, "MenuBlock", {900, 500}, {0, -420});
    // The buttons are 150 high with centres at 90 and -90, which leaves a gap of 180 - 150 = 30
    // between them.
    SimpleButton& play =
        Button(menu, "PlayButton", "button_green", {0.26f, 0.63f, 0.28f, 1}, {0, 90}, "play");
    SimpleButton& fb =
        Button(menu, "FacebookButton", "button_blue", {0.23f, 0.35f, 0.6f, 1}, {0, -90}, "login_facebook");
    // ShowProgress activates it later.
    menu.SetActive(false);
    // Comes last because Setup needs pointers to the finished parts; they all belong to this same
    // tree.
    root.AddComponent<UISplashScreen>().Setup(&logo, &loading, &menu, &fb, &play, &progress);
}

}  // namespace

// The paths run from the root, "" being the root itself, and repeat the names used in BuildSplash.
// Renaming or moving a node there means changing its path here too.
void UISplashScreen::RegisterTemplate(engine::TemplateRegistry& registry) {
    registry.Register(UISplashScreenController::WINDOW_PATH, [](engine::Node& root) { BuildSplash(root); })
        .Requires<UISplashScreen>("", "UISplashScreen")
        .Requires<UIProgressBar>("LoadingBlock/ProgressBar", "UIProgressBar")
        .Requires<SimpleButton>("MenuBlock/PlayButton", "SimpleButton")
        .Requires<SimpleButton>("MenuBlock/FacebookButton", "SimpleButton")
        .Requires("Logo");
}
