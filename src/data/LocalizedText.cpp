/*
 * Writes text to the node's renderer by two routes: Show() looks up the stored key, while the text
 * setter takes a ready string. Both apply Type only at the moment of writing, so changing Type
 * alone leaves the display as it was. Renderer access goes through Renderer(), which caches the
 * pointer.
 */
#include "data/LocalizedText.h"

#include <algorithm>
#include <cctype>

#include "core/Entry.h"
#include "core/InvalidOperationException.h"
#include "data/ILocalizationManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"

engine::Text& LocalizedText::Renderer() {
    if (!_text) _text = GetNode().GetComponent<engine::Text>();
    if (!_text)
        throw InvalidOperationException("There is no Text component on " + GetNode().Name() +
                                        " for its LocalizedText");
    return *_text;
}

void LocalizedText::OnAttach() {
    if (ILocalizationManager* locale = Entry::Locale())
        _languageChanged = locale->OnLocalizationLanguageChanged().Subscribe([this] { Show(); });
    // Fetched before the key is applied, so a missing Text throws here even when the key is blank.
    engine::Text& renderer = Renderer();
    SetLocalizationKey(localizationKey);
    // Exactly 0 counts as unset: 0 becomes -4, while 2 stays 2.
    if (renderer.CharacterSpacing() == 0) renderer.SetCharacterSpacing(DEFAULT_SPACING);
}

std::string LocalizedText::text() {
    return Renderer().GetText();
}

// The string is not stored, so the next Show() with a non-empty key overwrites it.
void LocalizedText::text(const std::string& value) {
    switch (Type) {
        case LocalizedTextType::None:
            Renderer().SetText(value);
            return;
        case LocalizedTextType::UpperCase:
            Renderer().SetText(engine::ToUpperCase(value));
            return;
        default:
            Renderer().SetText(engine::ToLowerCase(value));
            return;
    }
}

engine::Color LocalizedText::color() {
    return Renderer().GetColor();
}
void LocalizedText::color(engine::Color value) {
    Renderer().SetColor(value);
}

void LocalizedText::SetLocalizationKey(std::string_view key) {
    // all_of is true for an empty range, so an empty key counts as blank too.
    const bool blank =
        std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank) return;
    // OnAttach passes a view of localizationKey itself, so the temporary copy must be complete
    // before the assignment.
    localizationKey = std::string(key);
    Show();
}

void LocalizedText::Show() {
    if (localizationKey.empty()) return;
    ILocalizationManager* locale = Entry::Locale();
    // Without a manager the key itself is shown, still in the chosen case.
    const std::string value = locale ? locale->Get(localizationKey) : localizationKey;
    switch (Type) {
        case LocalizedTextType::UpperCase:
            Renderer().SetText(engine::ToUpperCase(value));
            return;
        case LocalizedTextType::LowerCase:
            Renderer().SetText(engine::ToLowerCase(value));
            return;
        default:
            Renderer().SetText(value);
            return;
    }
}
