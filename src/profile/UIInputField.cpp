/*
 * Holds one field's text as UTF-8 and redraws it after each change. Insert and Backspace edit
 * whole code points and report through onValueChanged, while SetText stays silent, so a callback
 * may call it without looping. The fields share one focus pointer, and Show derives the caret and
 * the placeholder from it.
 */
#include "profile/UIInputField.h"

#include "engine/scene/Node.h"
#include "engine/scene/Text.h"

namespace {
UIInputField* focused = nullptr;

// Counts the bytes that are not continuation bytes (10xxxxxx), so "é", stored as C3 A9, counts
// once.
std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

UIInputField::~UIInputField() {
    if (focused == this) focused = nullptr;
}

UIInputField* UIInputField::Focused() {
    return focused;
}

void UIInputField::Setup(engine::Text* text, engine::Text* placeholder, engine::Node* outline) {
    _display = text;
    _placeholder = placeholder;
    _outline = outline;
    if (_outline) _outline->SetActive(false);
    Show();
}

void UIInputField::SetText(std::string value) {
    _text = std::move(value);
    Show();
}

void UIInputField::Insert(std::string_view utf8) {
    std::string added;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = 1;
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        // A sequence cut off at the end of the input is dropped, so no partial character enters
        // the text.
        if (i + len > utf8.size()) break;
        if (c < 0x20 || c == 0x7F) {  // control characters are not text
            i += len;
            continue;
        }
        // With a limit of 5 and 4 characters held, inserting "ab" adds "a" and stops.
        if (characterLimit && CodePoints(_text) + CodePoints(added) >= characterLimit) break;
        added.append(utf8.substr(i, len));
        i += len;
    }
    if (added.empty()) return;
    _text += added;
    Show();
    if (onValueChanged) onValueChanged(_text);
}

void UIInputField::Backspace() {
    if (_text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so the whole last character goes.
    std::size_t end = _text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80) --end;
    _text.erase(end);
    Show();
    if (onValueChanged) onValueChanged(_text);
}

void UIInputField::Submit() {
    if (onSubmit) onSubmit(_text);
    EndEdit();
}

void UIInputField::Focus() {
    if (focused == this) return;
    // The previous field ends its edit first, so its onEndEdit runs before this field takes the
    // focus.
    if (focused) focused->EndEdit();
    focused = this;
    Show();
}

void UIInputField::EndEdit() {
    const bool had = focused == this;
    // Cleared before Show so that the caret disappears. onEndEdit is called even if this field did
    // not have the focus.
    if (had) focused = nullptr;
    Show();
    if (onEndEdit) onEndEdit(_text);
}

void UIInputField::SetMarked(bool marked) {
    if (_outline) _outline->SetActive(marked);
}

bool UIInputField::IsMarked() const {
    return _outline && _outline->ActiveSelf();
}

void UIInputField::Show() {
    // The caret: a bar after the text while the field has the focus.
    if (_display) _display->SetText(focused == this ? _text + "|" : _text);
    if (_placeholder) _placeholder->GetNode().SetActive(_text.empty() && focused != this);
}
