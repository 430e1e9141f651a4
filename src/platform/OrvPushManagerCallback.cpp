/*
 * Both messages pass straight to the listener; the checks matter because calling an empty
 * std::function throws.
 */
#include "platform/OrvPushManagerCallback.h"

void OrvPushManagerCallback::OnTokenReceived(const std::string& token) {
    if (listener.onTokenReceived) listener.onTokenReceived(token);
}

void OrvPushManagerCallback::OnPushOpened(const std::string& messageId) {
    if (listener.onPushOpened) listener.onPushOpened(messageId, false);
}
