#pragma once
// A one-line (or wrapped) text entry: the text it holds, drawn by a Text on its node's child, with
// a placeholder while empty. A tap focuses it; typed text arrives through Insert and Backspace
// (the window's keyboard, or a test), Submit (Enter) and EndEdit (focus lost) end the edit.
//
// Callbacks: onValueChanged after every change of the text; onSubmit on Submit, then onEndEdit;
// onEndEdit when the focus leaves. SetText changes the text without calling anything.
// characterLimit (0: none) bounds the text in characters (UTF-8 code points). Only one field holds
// the focus at a time (Focused()); destroying the focused field leaves none.

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Pointer.h"

namespace engine {
class Text;
class Node;
}  // namespace engine

class UIInputField : public engine::Component, public engine::PointerListener {
  public:
    using Callback = std::function<void(const std::string&)>;

    ~UIInputField() override;

    void Setup(engine::Text* text, engine::Text* placeholder, engine::Node* outline = nullptr);

    const std::string& text() const { return _text; }
    void SetText(std::string value);

    void Insert(std::string_view utf8);
    void Backspace();
    void Submit();
    void Focus();
    void EndEdit();
    bool IsFocused() const { return Focused() == this; }
    static UIInputField* Focused();

    // The outline that marks the field (a wrong entry).
    void SetMarked(bool marked);
    bool IsMarked() const;

    std::size_t characterLimit = 0;
    Callback onValueChanged;
    Callback onSubmit;
    Callback onEndEdit;

    unsigned AcceptedPointerEvents() const override {
        return static_cast<unsigned>(engine::PointerKind::Click);
    }
    void OnPointerClick(const engine::PointerEvent&) override { Focus(); }

  private:
    void Show();

    std::string _text;
    engine::Text* _display = nullptr;
    engine::Text* _placeholder = nullptr;
    engine::Node* _outline = nullptr;
};
