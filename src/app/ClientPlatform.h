#pragma once
// Everything the client needs from the platform, built once from the command line: the frame loop
// on the system clock, the window (or an offscreen surface), the scene with its fonts and sprites,
// input, device facts, settings, HTTP and audio. Members are declared in the order they depend on
// each other, so they are destroyed in the reverse order.

#include <memory>

#include "app/CommandLine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/DeviceInfo.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScenePresenter.h"
#include "engine/settings/KeyValueSettings.h"

class Entry;

class ClientPlatform {
  public:
    // Null (with the reason logged) when neither a window nor an offscreen surface can be made.
    static std::unique_ptr<ClientPlatform> Create(const CommandLine& cmd);

    // Hands the platform services to the root.
    void Wire(Entry& entry);

    engine::Runtime runtime;
    std::unique_ptr<engine::Renderer> renderer;
    engine::FontLibrary fonts;
    std::unique_ptr<engine::SpriteRegistry> sprites;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::ScenePresenter> presenter;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::DeviceInfo> device;
    std::unique_ptr<engine::KeyValueSettings> prefs;
    std::unique_ptr<engine::HttpClient> http;
    std::unique_ptr<engine::AudioSystem> audio;

  private:
    ClientPlatform() = default;
};
