#pragma once
// Push notifications. The notifications themselves come from the platform's native push library
// (reached through the PushNativeBridge the platform offers; a desktop has none). The game's side
// is small: Init installs the receiver the library reports to (OrvPushManagerCallback, on a scene
// object of that name), starts the library, and asks whether the application was launched by
// opening a notification.
//
// Init(onTokenReceived, onPushOpened):
//   1. the receiver object "OrvPushManagerCallback" with a listener of the two callbacks (a
//      receiver of an earlier Init is replaced, so the library's messages reach one listener);
//   2. the library's static "init" on the entry class javaClassName;
//   3. CheckIntent: with a non-empty message id and onPushOpened given, onPushOpened(id, true).
// CheckIntent(messageId): false without a native library (logged once per call as "Push: no
// native push library on this device"). Otherwise it reads the launch intent's extra "messageId",
// writes "has extra True|False" and "messageId <id>" to the platform log, and is true when the
// extra is there; a bridge error is logged as an error and gives false.

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Node.h"
#include "platform/OrvPushManagerListener.h"

class OrvPushManagerCallback;

// The calls the game makes into a native push library.
class PushNativeBridge {
  public:
    virtual ~PushNativeBridge() = default;
    // Calls the static method `method` (no arguments) of the class `className`.
    virtual void CallStatic(const std::string& className, const std::string& method) = 0;
    // The launch intent's string extra `key`; nothing when the intent has none. Throws on a
    // bridge failure.
    virtual std::optional<std::string> LaunchExtra(const std::string& key) = 0;
};

class PushManager {
  public:
    static constexpr const char* javaClassName = "com.dovetide.push.OrvPushManager";
    static constexpr const char* callbackObjectName = "OrvPushManagerCallback";
    static constexpr const char* MESSAGE_ID_EXTRA = "messageId";

    // `parent` holds the receiver object (the scene's root); `native` is the platform's push
    // library, null on a desktop. Both must outlive this object.
    explicit PushManager(engine::Node* parent, PushNativeBridge* native = nullptr);
    ~PushManager();
    PushManager(const PushManager&) = delete;
    PushManager& operator=(const PushManager&) = delete;

    void Init(std::function<void(const std::string&)> onTokenReceived,
              std::function<void(const std::string&, bool)> onPushOpened);
    bool CheckIntent(std::string& messageId);

    // The installed receiver (null before Init).
    OrvPushManagerCallback* Receiver() const;
    bool Started() const { return _started; }

  private:
    engine::NodeRef _parent;
    PushNativeBridge* _native;
    engine::NodeRef _receiver;
    bool _started = false;
};
