#pragma once
// Entry's loading steps over the concrete services (see core/IEntryLoading.h). Stateless: each step
// reads the services from Entry when it runs.
//
// StartLoading: the profile's league switch off, the content parsers, the sound's Init and the
//   player settings (so the splash's theme and clicks are heard, with the player's switches), then
//   the loader's Load with OnCompleteLoading as its completion callback.
// OnCompleteLoading, in this order: the "finishLoadingResources" event, all popups hidden, the
//   sound's Init, the player settings, advertising, push notifications (a callback that ignores
//   the token, none for opened notifications), the localization update (a routine on the shared host, not
//   awaited), all windows hidden, the main screen opened, the loading screen hidden, the server
//   sync, "Game was succesfully loaded" (Info), IsGameLoaded true. The shop and quests join after
//   advertising as they are built.
// ReInit (after Entry has marked the game as not loaded): the server session cleared, then the
//   loader's Load as above; the loader takes its reload path when its previous load completed.

#include "core/IEntryLoading.h"

class EntryLoading : public IEntryLoading {
  public:
    void StartLoading() override;
    void ReInit() override;
    void StartSignIn() override;
    void OnServerConnected(const ConnectResponse& response) override;
    void OnCompleteLoading(float currentTime) override;
    // The social SDK is initialised again: an app activation.
    void OnReturnFromBackground() override;
};
