/*
 * Keeps credentials in two layers: a map in memory, which wins, and files beside the base file. A
 * lookup falls through from the map to the service's own file and then to the base file, while a
 * save changes the map first and the disk second. Entries whose write failed stay flagged, and the
 * retry goes over just those. Setting a credential aside relies on the preceding lookup, which
 * recorded where the credential came from.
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
        // The cap bounds the file name's length; names cut to the same 48 characters still differ
        // by hash. "host:8080" becomes "host_8080".
        if (slug.size() >= 48) break;
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
        slug += plain ? c : '_';
    }
    return slug.empty() ? "service" : slug;
}

// FNV-1a, 32 bits: tells apart names whose slugs are alike.
std::uint32_t NameHash(const std::string& text) {
    // The result is part of a file name, so changing this calculation would make existing
    // credentials unfindable. Unsigned multiplication wraps at 32 bits, as the hash needs.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

CredentialStore::CredentialStore(fs::path baseFile) : _baseFile(std::move(baseFile)) {}

fs::path CredentialStore::FileFor(const fs::path& baseFile, const std::string& service) {
    // Eight digits and the terminating null.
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
    // The last block is usually short and fails the read, yet gcount still counts its bytes, so it
    // is appended too.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string CredentialStore::Read(const std::string& service) {
    // Memory comes first because a credential whose write failed is newer than whatever its file
    // holds.
    if (auto it = _kept.find(service); it != _kept.end()) return it->second.credential;
    if (_baseFile.empty()) return {};
    if (std::string own = ReadFile(FileFor(service)); !own.empty()) {
        _kept[service] = Kept{own, true};
        return own;
    }
    if (_refusedLegacy.count(service)) return {};
    std::string legacy = ReadFile(_baseFile);
    // The base file's credential is only marked as offered, not kept: it becomes the service's own
    // through Save.
    if (!legacy.empty()) _offeredLegacy.insert(service);
    return legacy;
}

bool CredentialStore::Save(const std::string& service, const std::string& credential) {
    // A new service gets an empty, unsaved entry here, so its first save passes the check below.
    Kept& kept = _kept[service];
    if (kept.saved && kept.credential == credential) return true;
    kept.credential = credential;
    kept.saved = _baseFile.empty() || Write(FileFor(service), credential);
    if (kept.saved) _failureReported = false;
    return kept.saved;
}

void CredentialStore::SetAside(const std::string& service) {
    if (auto it = _kept.find(service); it != _kept.end()) {
        const fs::path file = FileFor(service);
        std::error_code ec;
        // The file is renamed only if it holds the refused credential; after a failed write it may
        // still hold a different one.
        if (!_baseFile.empty() && fs::exists(file, ec) && ReadFile(file) == it->second.credential) {
            for (int n = 1;; ++n) {
                fs::path aside = file;
                aside += ".rejected-" + std::to_string(n);
                if (fs::exists(aside, ec)) continue;
                fs::rename(file, aside, ec);
                break;
            }
        }
        _kept.erase(it);
        return;
    }
    // No kept entry means the refused credential came from the base file, so later reads skip that
    // file for this service.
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
        // The write stands apart from the && so that one failure does not stop the remaining
        // attempts.
        kept.saved = Write(FileFor(service), kept.credential);
        all = all && kept.saved;
    }
    if (all) _failureReported = false;
    return all;
}

bool CredentialStore::Write(const fs::path& file, const std::string& credential) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Writing beside the target and renaming at the end leaves the target with either its old
    // content or the complete new one.
    const std::string temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    bool ok = fd >= 0;
    if (ok) {
        // The mode given to open applies only to a file it creates; this also restricts a leftover
        // temporary file.
        ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
        const char* data = credential.data();
        std::size_t left = credential.size();
        while (ok && left > 0) {
            const ssize_t written = ::write(fd, data, left);
            if (written <= 0) {
                ok = false;
                break;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        // The calls come before "&& ok" so that the descriptor is closed even after a failed
        // write.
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
