#pragma once
// The receiver the push library sends its two messages to, a component on the scene object named
// "OrvPushManagerCallback". OnTokenReceived hands the token to the listener; OnPushOpened hands
// the message id on with the launch flag false (the application was already running). Either does
// nothing without the matching callback.

#include "engine/scene/Component.h"
#include "platform/OrvPushManagerListener.h"

class OrvPushManagerCallback : public engine::Component {
  public:
    void Init(OrvPushManagerListener listener) { this->listener = std::move(listener); }

    void OnTokenReceived(const std::string& token);
    void OnPushOpened(const std::string& messageId);

    OrvPushManagerListener listener;
};
