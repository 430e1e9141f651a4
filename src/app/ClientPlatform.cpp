#include "app/ClientPlatform.h"

#include "core/Entry.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/log/PlatformLog.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WindowSize.h"

std::unique_ptr<ClientPlatform> ClientPlatform::Create(const CommandLine& cmd) {
    std::unique_ptr<ClientPlatform> p(new ClientPlatform());
    p->prefs = std::make_unique<engine::KeyValueSettings>(cmd.dataDir / "settings.json");
    // Without --window a window opens at the size it was left at, or at one that suits the display.
    int width = cmd.windowWidth, height = cmd.windowHeight;
    if (!cmd.headless && !cmd.windowGiven) {
        const engine::OutputSize size = engine::WindowSize::Opening(
            engine::SdlRenderer::DisplaySize(),
            engine::WindowSize::ParseSize(p->prefs->GetString(engine::WindowSize::SETTING)));
        width = size.width, height = size.height;
    }
    p->renderer = engine::SdlRenderer::Create({width, height, cmd.headless});
    if (!p->renderer) {
        engine::PlatformLog::Error("Cannot open the window or the offscreen surface");
        return nullptr;
    }
    p->sprites = std::make_unique<engine::SpriteRegistry>(*p->renderer);
    engine::SceneOptions options;
    options.fonts = &p->fonts;
    options.sprites = p->sprites.get();
    // A window of another shape than the phone's gives the screens more room instead of bars.
    options.extendToOutput = true;
    p->scene = std::make_unique<engine::Scene>(options);
    p->presenter = std::make_unique<engine::ScenePresenter>(p->runtime.Loop(), *p->scene, *p->renderer);
    p->presenter->SetSkipUnchanged(!cmd.drawEveryFrame);
    p->input = std::make_unique<engine::InputSystem>(*p->scene, *p->renderer);
    p->input->Attach(p->runtime.Loop());
    p->input->SetPollSdl(!cmd.headless);
    p->input->onQuit = [raw = p.get()] { raw->runtime.Loop().Quit(); };
    p->input->onWindowExposed = [raw = p.get(), remember = !cmd.headless] {
        raw->presenter->Invalidate();
        // The window's size is remembered for the next start as the player leaves it.
        if (!remember) return;
        const engine::OutputSize output = raw->renderer->Output();
        const std::string size = engine::WindowSize::FormatSize(output);
        if (output.width > 0 && size != raw->prefs->GetString(engine::WindowSize::SETTING)) {
            raw->prefs->SetString(engine::WindowSize::SETTING, size);
            raw->prefs->Save();
        }
    };

    p->device =
        std::make_unique<engine::DeviceInfo>(engine::DeviceInfo::DesktopFacts(DOVETIDE_VERSION, cmd.offline));
    p->device->SetScreen(width, height, p->device->Facts().refreshRate);
    p->device->SetQuitHandler([raw = p.get()] { raw->runtime.Loop().Quit(); });
    p->http = std::make_unique<engine::HttpClient>(p->runtime.Loop());
    // Started offline (or switched off later), the client reaches no server at all.
    p->http->SetReachability([device = p->device.get()] { return device->IsReachable(); });
    p->audio = std::make_unique<engine::AudioSystem>(
        engine::OpenAudioBackend(p->runtime.MainThread(), cmd.headless), p->runtime.GetClock());
    p->audio->Attach(p->runtime.Loop());
    return p;
}

// Ownership stays here: the root receives borrowed pointers, so this object must outlive every use
// the root makes of them.
void ClientPlatform::Wire(Entry& entry) {
    entry.prefs = prefs.get();
    entry.device = device.get();
    entry.http = http.get();
    entry.audio = audio.get();
    entry.scene = scene.get();
    // The focus handler captures nothing, as it calls a static function of the root.
    input->onFocusChanged = [](bool hasFocus) { Entry::OnApplicationFocus(hasFocus); };
}
