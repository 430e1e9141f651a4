#pragma once
// The few services the interface framework reaches through the root, in one place: the frame loop's
// scheduler and tween manager, the sound service, the localization and the window manager's node.
// Every helper copes with a missing root or service (templates are also built by tests without
// one): sounds are then not played and texts are the keys themselves.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
class Scheduler;
class Text;
class TweenManager;
}  // namespace engine
class LocalizedText;

namespace UIServices {

// The runtime of the registered root, or null without one.
engine::Runtime* Runtime();
engine::Scheduler* Scheduler();
// The root's tween manager; without a root, a manager that nothing steps.
engine::TweenManager& Tweens();
// Seconds of the last frame (unscaled); one sixtieth before the first frame or without a root.
double FrameTime();

void PlaySound(std::string_view soundId);
// The localized text of `key`; the key itself without a localization service.
std::string Localize(std::string_view key);
// Makes `text` a localized caption: a LocalizedText on its node shows `key` in the current
// language and follows every language change.
LocalizedText& Localized(engine::Text& text, std::string key);
// Substitutes {0}, {1}, ... in `format`.
std::string Format(std::string_view format, const std::vector<std::string>& args);

}  // namespace UIServices
