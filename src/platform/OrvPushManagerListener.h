#pragma once
// What the push library reports to the game: the device's push token, and a notification the
// player opened (its message id, and whether opening it launched the application).

#include <functional>
#include <string>

struct OrvPushManagerListener {
    std::function<void(const std::string& token)> onTokenReceived;
    std::function<void(const std::string& messageId, bool launchedApplication)> onPushOpened;
};
