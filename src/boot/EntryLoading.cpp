#include "boot/EntryLoading.h"

#include "boot/GameInitialLoader.h"
#include "collection/UIMainScreenController.h"
#include "core/AsyncUtil.h"
#include "core/Entry.h"
#include "core/IAdsManager.h"
#include "core/IQuestManager.h"
#include "core/IShopManager.h"
#include "core/ISoundManager.h"
#include "core/IUIPopupManager.h"
#include "data/Content.h"
#include "data/LocalizationManager.h"
#include "platform/IFBManager.h"
#include "platform/PushManager.h"
#include "server/ServerManager.h"
#include "ui/UIManager.h"

namespace {
GameInitialLoader* Loader() {
    Entry* entry = Entry::Instance();
    return entry ? entry->loader : nullptr;
}
}  // namespace

void EntryLoading::StartLoading() {
    if (auto* content = Entry::Content()) {
        content->Profile->LeagueEnabled = false;
        Content::InitializeParsers(*content);
    }
    // The splash is heard: the sound service starts now, on the sound records the application
    // carries (the loading theme and the click), with the player's sound and music switches
    // applied. The completed load initialises it again, which does nothing more.
    if (auto* sound = Entry::Sound()) sound->Init();
    if (auto* content = Entry::Content()) content->ParsePlayerSettings();
    if (auto* loader = Loader())
        loader->Load([](float currentTime) { Entry::OnCompleteLoading(currentTime); });
}

void EntryLoading::ReInit() {
    if (auto* s = Entry::Server()) s->Clear();
    if (auto* loader = Loader())
        loader->Load([](float currentTime) { Entry::OnCompleteLoading(currentTime); });
}

void EntryLoading::StartSignIn() {
    if (auto* loader = Loader()) loader->StartSignIn();
}

void EntryLoading::OnServerConnected(const ConnectResponse& response) {
    if (auto* loader = Loader()) loader->OnServerConnected(response);
}

void EntryLoading::OnCompleteLoading(float /*currentTime*/) {
    if (auto* fb = Entry::FB()) fb->SendEvent("finishLoadingResources");
    if (auto* popups = Entry::Popups()) popups->HideAll();
    if (auto* sound = Entry::Sound()) sound->Init();
    if (auto* c = Entry::Content()) c->ParsePlayerSettings();
    if (auto* ads = Entry::Ads()) ads->Init();
    if (auto* shop = Entry::Shop()) shop->Init();
    if (auto* quests = Entry::Quests()) quests->Init();
    // The push token is not used; an opened notification needs nothing of the game.
    if (auto* push = Entry::Pushes()) push->Init([](const std::string&) {}, {});
    if (auto* localization = dynamic_cast<LocalizationManager*>(Entry::Locale())) {
        AsyncUtil::Execute(localization->UpdateLocalization());
    }
    if (auto* ui = Entry::UI()) {
        ui->HideAllWindows();
        ui->GetWindow<UIMainScreenController>();
        ui->HideLoadscreen();
    }
    if (auto* server = Entry::Server()) server->StartServerSync();
    Entry::Log(LogErrorType::Info, "Game was succesfully loaded");
    Entry::SetIsGameLoaded(true);
}

void EntryLoading::OnReturnFromBackground() {
    if (auto* fb = Entry::FB()) fb->InitFB({});
}
