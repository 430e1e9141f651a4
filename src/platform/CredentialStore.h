#pragma once
// The anonymous sign-in credentials the device keeps, one per identity service (by the service's
// address, or by the name the application gives a service whose address changes from run to run),
// each in a file of its own next to the base file, readable by the user only:
//   <base>.<service slug>-<8 hex digits of the service's name>
//
// - A service's credential never touches another's: a credential one service refuses is that
//   service's own, set aside by renaming its file to "<file>.rejected-<n>" (never deleted).
// - A credential set aside is offered once more, to its own service, on a later start (a store
//   of its own) while the service has no credential of its own: the latest "<file>.rejected-<n>".
//   Accepted, it is the service's credential again (its file back in place); refused once more,
//   it is renamed "<file>.refused-<n>" and never offered again.
// - The base file itself is a credential kept by an earlier version of the game, for whichever
//   service made it. It is offered to each service that has no credential of its own yet; a
//   service that accepts it has it saved as its own, one that refuses it leaves it in place.
// - A credential that cannot be written stays in memory (the same player signs in again for the
//   rest of the run) and RetrySave writes it once the folder can be written again.
// - Main thread only. An empty base file keeps everything in memory.

#include <filesystem>
#include <map>
#include <set>
#include <string>

class CredentialStore {
  public:
    explicit CredentialStore(std::filesystem::path baseFile);

    // The credential kept for `service`; empty when there is none.
    std::string Read(const std::string& service);
    // Keeps `credential` as the service's; false when it could not be written to its file (it is
    // kept in memory all the same).
    bool Save(const std::string& service, const std::string& credential);
    // The service refused the credential Read gave it: its file is renamed aside (or, for the
    // earlier version's credential, it is simply not offered to that service again).
    void SetAside(const std::string& service);
    // Whether Read gives `service` a credential it refused before (see the rules above).
    bool OffersSetAside(const std::string& service) const { return _offeredAside.count(service) != 0; }

    bool HasUnsaved() const;
    // True once for a run of failed saves (a failure to tell the player about); a save that
    // succeeds starts a new run.
    bool TakeFailureReport();
    // Writes the credentials still only in memory; true when none is left unsaved.
    bool RetrySave();

    const std::filesystem::path& BaseFile() const { return _baseFile; }
    std::filesystem::path FileFor(const std::string& service) const { return FileFor(_baseFile, service); }
    static std::filesystem::path FileFor(const std::filesystem::path& baseFile, const std::string& service);

  private:
    struct Kept {
        std::string credential;
        bool saved = false;
    };
    bool Write(const std::filesystem::path& file, const std::string& credential);
    static std::string ReadFile(const std::filesystem::path& file);

    std::filesystem::path _baseFile;
    std::map<std::string, Kept> _kept;
    // Services that were offered the earlier version's credential, and those that refused it.
    std::set<std::string> _offeredLegacy;
    std::set<std::string> _refusedLegacy;
    // The credential set aside earlier that Read offers a service again (its file), and the
    // services whose set-aside credentials are not offered again by this store.
    std::map<std::string, std::filesystem::path> _offeredAside;
    std::set<std::string> _asideDone;
    // The latest "<file>.rejected-<n>" of `service` that holds a credential; empty when none.
    std::filesystem::path LatestSetAside(const std::string& service) const;
    // `file` renamed to "<base>.<tag>-<n>" with the first free n.
    static void RenameAside(const std::filesystem::path& file, const std::filesystem::path& base,
                            const std::string& tag);
    bool _failureReported = false;
};
