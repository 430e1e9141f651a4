#pragma once
// The sign-in request of "/api/auth/firebase/".

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class JsonReader;
class JsonWriter;
}  // namespace engine

struct ConnectRequest {
    std::optional<std::string> token;           // identity token of the cloud authentication service
    std::optional<std::string> adv_id;          // advertising identifier; empty when the platform gives none
    std::optional<std::string> device;          // device model name
    std::optional<std::string> nickname;        // always unset (written as null)
    std::optional<std::string> platform;        // operating-system description
    std::optional<std::string> ref_link;        // referral link; empty unless one was set
    std::optional<std::string> client_version;  // installed application version
};

void ReadJson(engine::JsonReader& reader, ConnectRequest& record);
void WriteJson(engine::JsonWriter& writer, const ConnectRequest& record);
