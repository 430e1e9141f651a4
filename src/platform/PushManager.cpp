/*
 * Connects the game to a native push library in one pass: Init puts a receiver in the scene,
 * starts the library, then looks at the launch intent. The receiver goes in first so that a
 * message sent while the library starts already has a listener. Notifications opened later arrive
 * through the receiver, while a launch is reported by Init itself before it returns.
 */
#include "platform/PushManager.h"

#include <exception>

#include "core/Entry.h"
#include "engine/log/PlatformLog.h"
#include "platform/OrvPushManagerCallback.h"

PushManager::PushManager(engine::Node* parent, PushNativeBridge* native)
    : _parent(parent ? parent->Ref() : engine::NodeRef()), _native(native) {}

PushManager::~PushManager() {
    if (engine::Node* receiver = _receiver.Get()) receiver->Destroy();
}

OrvPushManagerCallback* PushManager::Receiver() const {
    engine::Node* receiver = _receiver.Get();
    return receiver && !receiver->PendingDestroy() ? receiver->GetComponent<OrvPushManagerCallback>()
                                                   : nullptr;
}

void PushManager::Init(std::function<void(const std::string&)> onTokenReceived,
                       std::function<void(const std::string&, bool)> onPushOpened) {
    if (engine::Node* old = _receiver.Get()) old->Destroy();
    _receiver = {};
    if (engine::Node* parent = _parent.Get()) {
        engine::Node& node = parent->CreateChild(callbackObjectName);
        // onTokenReceived can be moved because it is not needed again, but onPushOpened is copied:
        // the launch check at the end of Init still calls it.
        node.AddComponent<OrvPushManagerCallback>().Init({std::move(onTokenReceived), onPushOpened});
        _receiver = node.Ref();
    }
    if (_native) {
        // A failed start is logged and goes no further, so the launch check below still runs.
        try {
            _native->CallStatic(javaClassName, "init");
            _started = true;
        } catch (const std::exception& e) {
            engine::PlatformLog::Error(std::string("Push: the native library did not start: ") + e.what());
        }
    }
    std::string messageId;
    if (CheckIntent(messageId) && !messageId.empty() && onPushOpened) onPushOpened(messageId, true);
}

bool PushManager::CheckIntent(std::string& messageId) {
    if (!_native) {
        engine::PlatformLog::Info(
            "Push: no native push library on this device; not launched from a notification");
        return false;
    }
    try {
        std::optional<std::string> extra = _native->LaunchExtra(MESSAGE_ID_EXTRA);
        engine::PlatformLog::Info(std::string("has extra ") + (extra ? "True" : "False"));
        if (!extra) return false;
        // Written only when the extra exists, so the caller's string is untouched on false. An
        // empty extra still gives true, which is why Init tests for empty.
        messageId = *extra;
        engine::PlatformLog::Info("messageId " + messageId);
        return true;
    } catch (const std::exception& e) {
        engine::PlatformLog::Error(std::string("Push: reading the launch intent failed: ") + e.what());
        return false;
    }
}
