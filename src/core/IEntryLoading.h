#pragma once
// The steps that take the registered services through a load, as Entry runs them: the first load,
// the completion of a load, a re-initialisation, and the sign-in (started by the splash screen's
// Play, answered through Entry::OnServerConnected). They act on the concrete
// services, so the boot defines them (boot/EntryLoading.h) and the application wires them into
// Entry; core only knows this contract.

struct ConnectResponse;

class IEntryLoading {
  public:
    virtual ~IEntryLoading() = default;

    // Prepares the profile and the parsers, then starts the loader with OnCompleteLoading as its
    // completion callback.
    virtual void StartLoading() = 0;
    // Runs the whole boot again (Entry has already marked the game as not loaded).
    virtual void ReInit() = 0;
    // Play was pressed: the boot's sign-in stage.
    virtual void StartSignIn() = 0;
    virtual void OnServerConnected(const ConnectResponse& response) = 0;
    // Initialises the services once the boot has finished; the last step marks the game loaded.
    virtual void OnCompleteLoading(float currentTime) = 0;
    // The game came back from the background (Entry::OnApplicationFocus tells when).
    virtual void OnReturnFromBackground() {}
};
