#pragma once
// The text component of every screen: shows a key's text in the current language, in its case,
// and follows language changes. It sits on a node with an engine::Text (the renderer), which it
// looks up on first use; a node without one is a set-up error (InvalidOperationException naming
// the node).
//
// Set-up (when the component is added): subscribes to the language change, shows its
// `localizationKey`, and gives the renderer a character spacing of DEFAULT_SPACING when it has
// none. Destroying the component unsubscribes it.

#include <string>
#include <string_view>

#include "data/LocalizedTextType.h"
#include "engine/event/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class LocalizedText : public engine::Component {
  public:
    static constexpr float DEFAULT_SPACING = -4;

    explicit LocalizedText(std::string key = {}, LocalizedTextType type = LocalizedTextType::None)
        : Type(type), localizationKey(std::move(key)) {}

    LocalizedTextType Type = LocalizedTextType::None;
    std::string localizationKey;

    // The renderer's text.
    std::string text();
    // Gives `value` to the renderer: upper case for UpperCase, lower case for any other non-zero type.
    void text(const std::string& value);
    engine::Color color();
    void color(engine::Color value);

    // A key that is empty or only white space is ignored (the old key stays); otherwise it is kept
    // and the renderer shows its text in the element's case.
    void SetLocalizationKey(std::string_view key);

  protected:
    void OnAttach() override;

  private:
    engine::Text& Renderer();
    void Show();

    engine::Text* _text = nullptr;
    engine::Event<>::Subscription _languageChanged;
};
