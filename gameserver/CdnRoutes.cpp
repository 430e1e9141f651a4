/*
 * Serves clients their configuration and bundle files, and lets a local administrator read and
 * change the flags in that configuration. Register stores the base URL and binds the routes.
 * Config merges the content folder's template with that URL and the current flags at each request,
 * so a change shows in the next download. The flags are shared between requests and are copied in
 * and out under the mutex, while _base is set once, before the routes that read it.
 */
#include "gameserver/CdnRoutes.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "gameserver/Crypto.h"
#include "gameserver/HttpAnswers.h"

namespace gameserver {

namespace {

bool IsLoopback(const std::string& address) {
    return address == "::1" || address == "::ffff:127.0.0.1" || address.rfind("127.", 0) == 0;
}

// Refusing a leading dot rules out "." and "..", and the character list has no slash or backslash,
// so an accepted name is a single path component.
bool IsSafeName(const std::string& name) {
    return !name.empty() && name.size() <= 200 && name[0] != '.' &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
               std::string::npos;
}

// A change of the flags: each member optional.
struct FlagsChange {
    // An unset member leaves its flag as it was. The numbers are read as 64 bits so that the range
    // checks see what was sent: 4294967296 cut to 32 bits would look like a valid 0.
    std::optional<bool> isServerWorksInProgress;
    std::optional<std::int64_t> LoggingType;
    std::optional<std::int64_t> ServerType;
};
void ReadJson(engine::JsonReader& reader, FlagsChange& record) {
    engine::json::Field(reader, "isServerWorksInProgress", record.isServerWorksInProgress);
    engine::json::Field(reader, "LoggingType", record.LoggingType);
    engine::json::Field(reader, "ServerType", record.ServerType);
}

struct FlagsRecord {
    bool isServerWorksInProgress = false;
    std::int32_t LoggingType = 0;
    std::int32_t ServerType = 0;
};
void WriteJson(engine::JsonWriter& writer, const FlagsRecord& record) {
    engine::json::Field(writer, "isServerWorksInProgress", record.isServerWorksInProgress);
    engine::json::Field(writer, "LoggingType", record.LoggingType);
    engine::json::Field(writer, "ServerType", record.ServerType);
}
// Translates the internal flags into the record with the wire's member names, where technicalWorks
// is isServerWorksInProgress. The initialization is by position, so its order must match
// FlagsRecord.
FlagsRecord RecordOf(const ConfigFlags& flags) {
    return FlagsRecord{flags.technicalWorks, flags.loggingType, flags.serverType};
}

}  // namespace

ConfigFlags CdnRoutes::Flags() const {
    std::lock_guard lock(_mutex);
    return _flags;
}

void CdnRoutes::SetFlags(const ConfigFlags& flags) {
    std::lock_guard lock(_mutex);
    _flags = flags;
}

// Reading needs a loopback caller without an Origin header, which browsers add to cross-site
// requests; a change needs a JSON body and the admin token as well. On false the answer has been
// written.
bool CdnRoutes::AdminAllowed(const httplib::Request& req, httplib::Response& res, bool change) const {
    auto refuse = [&](int http, const std::string& why) {
        Warn("admin route refused for " + req.remote_addr + ": " + why);
        Answer(res, http, http, why);
        return false;
    };
    if (!IsLoopback(req.remote_addr)) return refuse(403, "the admin route answers loopback callers only");
    if (req.has_header("Origin")) return refuse(403, "the admin route refuses requests of web pages");
    if (!change) return true;
    const std::string type = req.get_header_value("Content-Type");
    // Drops parameters before comparing: "application/json; charset=utf-8" becomes
    // "application/json". Without a semicolon, find gives npos and the whole value is kept.
    if (type.substr(0, type.find(';')) != kJsonType)
        return refuse(415, "a change must be sent as application/json");
    // Compares in constant time, so the time taken does not reveal how much of the token was
    // right.
    if (!ConstantTimeEquals(req.get_header_value("X-Admin-Token"), _adminToken))
        return refuse(401, "a change needs this start's admin token in X-Admin-Token");
    return true;
}

std::string CdnRoutes::Config() const {
    // A copy, so the members set below do not change the shared template.
    nlohmann::json config = _content.ConfigTemplate();
    for (const char* key : {"AndroidProductionServerURL", "AndroidTestServerURL", "IOsProductionServerURL",
                            "IOsTestServerURL"}) {
        config[key] = _base;
    }
    for (const char* key : {"AndroidProductionBundleURL", "AndroidTestBundleURL", "IOsProductionBundleURL",
                            "IOsTestBundleURL"}) {
        // The suffix must match the bundle route bound in Register, and it means the base should
        // come without a trailing slash.
        config[key] = _base + "/bundles/";
    }
    // Read once, so the three members come from the same state even if a change arrives meanwhile.
    const ConfigFlags flags = Flags();
    config["isServerWorksInProgress"] = flags.technicalWorks;
    config["LoggingType"] = flags.loggingType;
    config["ServerType"] = flags.serverType;
    // The template is the content folder's own document, passed on with its members as they are.
    return config.dump(2);
}

// Checks the names first, then where the resolved path really lies. Both paths are canonicalized
// because a symbolic link under the root can lead elsewhere whatever its name looks like.
void CdnRoutes::Bundle(const httplib::Request& req, httplib::Response& res) const {
    const std::string version = req.matches[1];
    const std::string name = req.matches[2];
    if (!IsSafeName(version) || !IsSafeName(name)) {
        Warn("bundle name refused: " + req.path);
        Answer(res, 400, kBadRequest, "bad bundle name");
        return;
    }
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(_content.BundlesRoot(), ec);
    const auto path =
        std::filesystem::weakly_canonical(_content.BundlesRoot() / ("android-" + version) / name, ec);
    // With root /data/bundles, a file in it gives "android-1.2/a.bundle", while /data/other gives
    // "../other" and is refused. The empty test must come before begin() is dereferenced.
    const auto relative = path.lexically_relative(root);
    if (ec || relative.empty() || *relative.begin() == ".." || !std::filesystem::is_regular_file(path, ec)) {
        Answer(res, 404, 404, "no such bundle");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    res.set_content(data.str(), "application/octet-stream");
}

// Must run before requests are served, since the handlers read _base. The version in the
// configuration path only has to fit the pattern: the same document is sent for each.
void CdnRoutes::Register(Transport& http, std::string base) {
    _base = std::move(base);
    http.Get(
        R"(/Configs/Production/DovetideAndroid/([0-9A-Za-z._-]{1,40})/main_config\.json)",
        [this](const httplib::Request&, httplib::Response& res) { res.set_content(Config(), kJsonType); });
    // The pattern alone would accept ".." as the file name, which is why Bundle checks both
    // captures again.
    http.Get(R"(/bundles/android-([0-9A-Za-z._-]{1,40})/([^/]+))",
             [this](const httplib::Request& req, httplib::Response& res) { Bundle(req, res); });

    http.Get("/admin/flags", [this](const httplib::Request& req, httplib::Response& res) {
        if (!AdminAllowed(req, res, false)) return;
        res.set_content(RecordText(RecordOf(Flags())), kJsonType);
    });
    http.Post("/admin/flags", [this](const httplib::Request& req, httplib::Response& res) {
        FlagsChange change;
        // The permission check comes first, so the body of a refused caller is not parsed.
        if (!AdminAllowed(req, res, true) || !ParseBody(req, res, change)) return;
        // Changes are made on a copy and stored only after each check has passed: a valid
        // LoggingType sent with a ServerType of 2 changes neither.
        ConfigFlags next = Flags();
        if (change.isServerWorksInProgress) next.technicalWorks = *change.isServerWorksInProgress;
        if (change.LoggingType) {
            if (*change.LoggingType < 0 || *change.LoggingType > 127)
                return Answer(res, 400, kBadRequest, "LoggingType: a mask 0 to 127");
            next.loggingType = static_cast<int>(*change.LoggingType);
        }
        if (change.ServerType) {
            if (*change.ServerType < 0 || *change.ServerType > 1)
                return Answer(res, 400, kBadRequest, "ServerType: 0 or 1");
            next.serverType = static_cast<int>(*change.ServerType);
        }
        SetFlags(next);
        const std::string text = RecordText(RecordOf(next));
        Log("configuration flags changed: " + text);
        res.set_content(text, kJsonType);
    });
}

}  // namespace gameserver
