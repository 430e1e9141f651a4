#pragma once
// Progress of the server session. The client enters Inited, Connecting, Connected,
// LoadingStaticData, LoadingDynamicData and DataLoaded; Disconnected and UpdateProfile are never
// entered. Nothing is notified when the status changes.

#include <cstdint>

enum class ServerManagerStatus : std::int32_t {
    Idle = 0,
    Inited = 1,
    Connecting = 2,
    Connected = 3,
    Disconnected = 4,
    LoadingStaticData = 5,
    LoadingDynamicData = 6,
    UpdateProfile = 7,
    DataLoaded = 8,
};
