/*
 * Looks up the root's services anew on every call, so nothing here goes stale when the root comes
 * or goes. Scheduler, Tweens and FrameTime go through Runtime, while sound and localization come
 * straight from Entry. Callers must check the two pointer results for null; the other helpers have
 * a fallback.
 */
#include "ui/UIServices.h"

#include "core/Entry.h"
#include "core/ISoundManager.h"
#include "core/MainLogger.h"
#include "data/ILocalizationManager.h"
#include "data/LocalizedText.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"

namespace UIServices {

engine::Runtime* Runtime() {
    Entry* entry = Entry::Instance();
    return entry ? &entry->Runtime() : nullptr;
}

engine::Scheduler* Scheduler() {
    engine::Runtime* rt = Runtime();
    return rt ? &rt->Routines() : nullptr;
}

engine::TweenManager& Tweens() {
    if (engine::Runtime* rt = Runtime()) return rt->Tweens();
    // Created on the first call without a root and shared by later ones, so the returned reference
    // stays valid.
    static engine::TweenManager idle;
    return idle;
}

double FrameTime() {
    engine::Runtime* rt = Runtime();
    if (!rt || rt->Frame().unscaledDelta <= 0) return 1.0 / 60;
    return rt->Frame().unscaledDelta;
}

void PlaySound(std::string_view soundId) {
    if (ISoundManager* sound = Entry::Sound()) sound->PlaySound(std::string(soundId));
}

std::string Localize(std::string_view key) {
    if (ILocalizationManager* locale = Entry::Locale()) return locale->Get(std::string(key));
    return std::string(key);
}

LocalizedText& Localized(engine::Text& text, std::string key) {
    return text.GetNode().AddComponent<LocalizedText>(std::move(key));
}

std::string Format(std::string_view format, const std::vector<std::string>& args) {
    return MainLogger::Format(format, args);
}

}  // namespace UIServices
