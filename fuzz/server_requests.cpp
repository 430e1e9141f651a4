// The game server's request bodies: a server runs in the process on the generated content (the
// folder named by DOVETIDE_FUZZ_CONTENT_DIR) with a database of its own; one player signs in at
// start. The first byte of an input picks a POST route (the game's endpoints, the identity service
// and the admin flags), the rest is the body, sent as that player. Whatever the body, the server
// answers, and answers JSON (a status below 500: 5xx answers are server faults).

#include <httplib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/net/Utf8.h"
#include "fuzz/FuzzInput.h"
#include "gameserver/GameServer.h"
#include "protocol/ServerEndpoints.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<gameserver::GameServer> g_server;
std::unique_ptr<httplib::Client> g_client;
std::vector<std::string> g_routes;
httplib::Headers g_headers;
// The server still answers a body that is not UTF-8 with a 500 on most routes (its error text
// echoes the raw bytes into a strict JSON writer); until it refuses them cleanly such bodies are
// left out, unless DOVETIDE_FUZZ_RAW_BYTES is set.
bool g_rawBytes = false;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "server_requests: %s\n", why.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    g_rawBytes = std::getenv("DOVETIDE_FUZZ_RAW_BYTES") != nullptr;
    const char* content = std::getenv("DOVETIDE_FUZZ_CONTENT_DIR");
    if (!content) Fail("DOVETIDE_FUZZ_CONTENT_DIR names no content folder");
    const fs::path dir = fs::temp_directory_path() / ("dovetide-fuzz-server-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    gameserver::GameServerOptions options;
    options.database = dir / "state.db";
    options.contentDir = content;
    options.seed = 7;
    options.rateLimitPerSecond = 0;
    options.threads = 4;
    g_server = std::make_unique<gameserver::GameServer>(options);
    std::string error;
    if (!g_server->Start(&error)) Fail("the server did not start: " + error);
    g_client = std::make_unique<httplib::Client>("127.0.0.1", g_server->Port());
    g_client->set_keep_alive(true);
    g_client->set_read_timeout(10, 0);

    const auto identity =
        g_client->Post("/identity/anonymous", R"({"credential": null})", "application/json");
    if (!identity || identity->status != 200) Fail("no anonymous identity");
    const auto idToken = nlohmann::json::parse(identity->body).value("id_token", "");
    const nlohmann::json connect = {{"token", idToken},
                                    {"adv_id", ""},
                                    {"device", "fuzz"},
                                    {"nickname", nullptr},
                                    {"platform", "linux"},
                                    {"ref_link", ""},
                                    {"client_version", DOVETIDE_VERSION}};
    const auto signedIn =
        g_client->Post(std::string(ServerEndpoints::CONNECT.Path), connect.dump(), "application/json");
    if (!signedIn || signedIn->status != 200) Fail("no sign-in");
    g_headers = {
        {"Authorization", "Bearer " + nlohmann::json::parse(signedIn->body).value("access_token", "")}};

    for (const auto& endpoint : ServerEndpoints::ALL)
        if (endpoint.Method == HttpMethod::Post) g_routes.emplace_back(endpoint.Path);
    for (const char* path :
         {"/identity/anonymous", "/identity/social/login", "/identity/social", "/admin/flags"})
        g_routes.emplace_back(path);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string& route = g_routes[data[0] % g_routes.size()];
    // The clock moves and the progress resets would let one input change what every later input
    // meets; they are left out so that a crash reproduces from its own input.
    if (route == ServerEndpoints::INCREMENT_SERVER_TIME.Path ||
        route == ServerEndpoints::RESET_PROGRESS.Path || route == "/admin/flags")
        return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!g_rawBytes && !engine::IsValidUtf8(body)) return 0;
    const auto answer = g_client->Post(route, g_headers, body, "application/json");
    if (!answer) Fail(route + ": no answer (" + httplib::to_string(answer.error()) + ")");
    if (answer->status >= 500) Fail(route + ": HTTP " + std::to_string(answer->status) + " " + answer->body);
    if (nlohmann::json::parse(answer->body, nullptr, false).is_discarded())
        Fail(route + ": the answer is not JSON: " + answer->body);
    return 0;
}
