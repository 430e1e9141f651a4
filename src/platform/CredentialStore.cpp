/*
 * Finds, saves and retires one credential per service. Read looks in memory, then in the service's
 * own file, then at a copy set aside earlier, then at the base file. What comes from the first two
 * is held in _kept; what comes from the last two is only marked as offered until Save adopts it.
 * SetAside works out from those marks which source was refused, so it belongs after the Read that
 * gave the credential. With an empty base path nothing touches the disk.
 */
#include "platform/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A readable part of the service's name for the file name: its host and port, say.
std::string Slug(const std::string& service) {
    std::string name = service;
    if (const auto scheme = name.find("://"); scheme != std::string::npos) name.erase(0, scheme + 3);
    std::string slug;
    for (char c : name) {
        if (slug.size() >= 48) break;
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
        slug += plain ? c : '_';
    }
    return slug.empty() ? "service" : slug;
}

// FNV-1a, 32 bits: tells apart names whose slugs are alike.
std::uint32_t NameHash(const std::string& text) {
    // Hashes the whole name, scheme included, so "a:1" and "a_1" share the slug "a_1" but get
    // different files.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

CredentialStore::CredentialStore(fs::path baseFile) : _baseFile(std::move(baseFile)) {}

// The path depends only on its two arguments, which is how a later start finds the file again;
// changing the slug or the hash would orphan the files already written.
fs::path CredentialStore::FileFor(const fs::path& baseFile, const std::string& service) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", NameHash(service));
    fs::path file = baseFile;
    file += "." + Slug(service) + "-" + hex;
    return file;
}

std::string CredentialStore::ReadFile(const fs::path& file) {
    // Anything but a readable file (missing, a folder in its place) holds no credential.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string text;
    char buffer[4096];
    // The last, short block makes read() fail yet still leaves a count: 5000 bytes arrive as 4096,
    // then 904 through the gcount test.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string CredentialStore::Read(const std::string& service) {
    if (auto it = _kept.find(service); it != _kept.end()) return it->second.credential;
    if (_baseFile.empty()) return {};
    if (std::string own = ReadFile(FileFor(service)); !own.empty()) {
        // Marked saved because it came from the file, so a Save of the same credential writes
        // nothing.
        _kept[service] = Kept{own, true};
        return own;
    }
    // The player behind a credential set aside on an earlier start (by a refusal that may not
    // have been the service's own) is asked for once more before a new one is made.
    if (!_asideDone.count(service)) {
        if (auto it = _offeredAside.find(service); it != _offeredAside.end()) {
            if (std::string aside = ReadFile(it->second); !aside.empty()) return aside;
            _offeredAside.erase(it);
        }
        if (const fs::path file = LatestSetAside(service); !file.empty()) {
            // Not entered in _kept: SetAside takes that absence to mean the set-aside copy itself
            // was refused.
            _offeredAside[service] = file;
            return ReadFile(file);
        }
        _asideDone.insert(service);
    }
    if (_refusedLegacy.count(service)) return {};
    std::string legacy = ReadFile(_baseFile);
    if (!legacy.empty()) _offeredLegacy.insert(service);
    return legacy;
}

bool CredentialStore::Save(const std::string& service, const std::string& credential) {
    Kept& kept = _kept[service];
    // An unsaved entry does not return here, so saving the same credential again retries the
    // write.
    if (kept.saved && kept.credential == credential) return true;
    kept.credential = credential;
    kept.saved = _baseFile.empty() || Write(FileFor(service), credential);
    if (kept.saved) _failureReported = false;
    // A set-aside credential taken again is the service's own once more: its copy aside goes.
    if (auto it = _offeredAside.find(service); it != _offeredAside.end()) {
        std::error_code ec;
        // The copy aside is removed only once the credential is in its own file; after a failed
        // write it stays on disk for a later start to find.
        if (kept.saved && ReadFile(it->second) == credential) fs::remove(it->second, ec);
        _offeredAside.erase(it);
        _asideDone.insert(service);
    }
    return kept.saved;
}

fs::path CredentialStore::LatestSetAside(const std::string& service) const {
    if (_baseFile.empty()) return {};
    const fs::path own = FileFor(service);
    const std::string prefix = own.filename().string() + ".rejected-";
    fs::path latest;
    long latestN = 0;
    std::error_code ec;
    const fs::path folder = own.has_parent_path() ? own.parent_path() : fs::path(".");
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // At most nine digits keeps stol within even a 32-bit long.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
            digits.size() > 9)
            continue;
        const long n = std::stol(digits);
        // Compared as numbers, so 10 beats 9, which a comparison of names would get wrong. Files
        // without a credential are passed over.
        if (n > latestN && !ReadFile(entry.path()).empty()) {
            latestN = n;
            latest = entry.path();
        }
    }
    return latest;
}

void CredentialStore::RenameAside(const fs::path& file, const fs::path& base, const std::string& tag) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path aside = base;
        aside += "." + tag + "-" + std::to_string(n);
        // rename would silently replace an existing file, so taken numbers are skipped.
        if (fs::exists(aside, ec)) continue;
        fs::rename(file, aside, ec);
        return;
    }
}

void CredentialStore::SetAside(const std::string& service) {
    // Refused again by its own service: that credential is never offered again.
    if (auto it = _offeredAside.find(service); it != _offeredAside.end()) {
        if (!_kept.count(service)) {
            RenameAside(it->second, FileFor(service), "refused");
            _offeredAside.erase(it);
            _asideDone.insert(service);
            return;
        }
    }
    // What this store has just learned to be refused is not offered again in this run.
    _asideDone.insert(service);
    if (auto it = _kept.find(service); it != _kept.end()) {
        const fs::path file = FileFor(service);
        std::error_code ec;
        // After a failed save the file may still hold an older credential than the one refused.
        // That file stays, and the next Read gives its content.
        if (!_baseFile.empty() && fs::exists(file, ec) && ReadFile(file) == it->second.credential)
            RenameAside(file, file, "rejected");
        _kept.erase(it);
        return;
    }
    // With nothing in _kept, the refused credential can be the base file's. Only this service is
    // barred from it; the file stays for the others.
    if (_offeredLegacy.count(service)) _refusedLegacy.insert(service);
}

bool CredentialStore::TakeFailureReport() {
    if (_failureReported) return false;
    _failureReported = true;
    return true;
}

bool CredentialStore::HasUnsaved() const {
    for (const auto& [service, kept] : _kept)
        if (!kept.saved) return true;
    return false;
}

bool CredentialStore::RetrySave() {
    bool all = true;
    for (auto& [service, kept] : _kept) {
        if (kept.saved) continue;
        // Written before the result is combined, so one failure does not keep the remaining
        // services from being tried.
        kept.saved = Write(FileFor(service), kept.credential);
        all = all && kept.saved;
    }
    if (all) _failureReported = false;
    return all;
}

bool CredentialStore::Write(const fs::path& file, const std::string& credential) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Written beside the target and renamed over it, so a failed write leaves the previous
    // credential intact.
    const std::string temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    bool ok = fd >= 0;
    if (ok) {
        // The mode given to open applies only to a file it creates; a leftover temporary file
        // would keep its old permissions.
        ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
        const char* data = credential.data();
        std::size_t left = credential.size();
        while (ok && left > 0) {
            // write may take only part of the data, so the loop goes on from where it stopped.
            const ssize_t written = ::write(fd, data, left);
            if (written <= 0) {
                ok = false;
                break;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        // fsync and close stand before "&& ok" so that both run after a failure too, and the
        // descriptor is always released. Syncing before the rename keeps the new name from
        // pointing at data not yet on disk.
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok) {
        fs::rename(temporary, file, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temporary, ec);
    return ok;
}
