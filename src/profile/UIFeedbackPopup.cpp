/*
 * Runs the feedback form from typing to mailing. Init connects the buttons and both fields, and
 * each edit recomputes readiness and repaints the confirm button. Confirm checks the same
 * readiness again, then either marks the faulty fields or filters the text, may mail it, and swaps
 * the input panel for the thanks panel. The parts come from Setup, which has to run before Init,
 * since Init hooks up just the parts it finds.
 */
#include "profile/UIFeedbackPopup.h"

#include <algorithm>

#include "core/ColorUtil.h"
#include "core/Entry.h"
#include "core/StringUtil.h"
#include "data/Content.h"
#include "engine/device/DeviceInfo.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "profile/FeedbackText.h"
#include "profile/UIInputField.h"
#include "server/ServerManager.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

namespace {
// True for an empty string too, as all_of holds on an empty range. The unsigned char parameter
// matters: std::isspace is undefined for negative values, which UTF-8 bytes can be where char is
// signed.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

void UIFeedbackPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                           int orderInLayer) {
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    auto cancel = [this] {
        UIServices::PlaySound("tap_click");
        OnCancel();
    };
    if (_parts.closeButton) _parts.closeButton->Initialize(cancel);
    if (_parts.shadowButton) _parts.shadowButton->Initialize(cancel);
    if (_parts.confirmButton) _parts.confirmButton->Initialize([this] { Confirm(); });
    for (UIInputField* field : {_parts.feedbackField, _parts.emailField})
        if (field)
            field->onValueChanged = [this, field](const std::string&) {
                // An edit clears the mark on this field alone; the other keeps its own until it is
                // edited.
                field->SetMarked(false);
                ShowReadiness();
            };
    if (_parts.inputPanel) _parts.inputPanel->SetActive(true);
    if (_parts.thanksPanel) _parts.thanksPanel->SetActive(false);
    ShowReadiness();
}

// A missing field counts as not ready, so a true result also guarantees that both field pointers
// are set.
bool UIFeedbackPopup::IsReady() const {
    const bool email = _parts.emailField && StringUtil::IsEmail(_parts.emailField->text());
    const bool text = _parts.feedbackField && !Blank(_parts.feedbackField->text());
    return email && text;
}

void UIFeedbackPopup::ShowReadiness() {
    engine::Image* image = _parts.confirmImage;
    if (!image) return;
    const bool ready = IsReady();
    engine::Color color;
    // The colour is applied just when the hex string parses, and the sprite just when the scene's
    // registry has it; otherwise the button keeps its current look.
    if (ColorUtil::FromHex(color, ready ? READY_COLOR : NOT_READY_COLOR)) image->SetColor(color);
    if (engine::Scene* scene = image->GetNode().GetScene(); scene && scene->Sprites())
        if (auto sprite = scene->Sprites()->TryFind(ready ? READY_SPRITE : NOT_READY_SPRITE))
            image->SetSprite(sprite);
}

// Missing device or profile data becomes an empty string or 0, so the mail can still be composed
// without them.
std::string UIFeedbackPopup::FeedbackBody(const std::string& text, const std::string& email) {
    const engine::DeviceInfo* device = Entry::Device();
    const ::Content* content = Entry::Content();
    return UIServices::Format(
        "{0}\n\nver. {1}\n\n{2} (RAM {3}), user_id: {4}, email: {5}",
        {text, device ? device->ApplicationVersion() : "", device ? device->DeviceModel() : "",
         std::to_string(device ? device->SystemMemoryMegabytes() : 0),
         std::to_string(content && content->Profile ? content->Profile->UserId : 0), email});
}

void UIFeedbackPopup::Confirm() {
    UIServices::PlaySound("tap_click");
    // The button stays clickable while it looks grey, so readiness is tested here as well.
    if (!IsReady()) {
        if (_parts.emailField && !StringUtil::IsEmail(_parts.emailField->text()))
            _parts.emailField->SetMarked(true);
        if (_parts.feedbackField && Blank(_parts.feedbackField->text()))
            _parts.feedbackField->SetMarked(true);
        return;
    }
    // Both fields can be dereferenced from here on, because IsReady returned true.
    const std::string text = FeedbackText::CollapseSpaces(_parts.feedbackField->text());
    const auto words = FeedbackText::Words(text);
    // The flag is set but not cleared here, so removing the word and confirming again still sends
    // nothing.
    if (FeedbackText::HasFilteredWord(words)) _triggerWord = true;
    // Two words are too few and three are enough. _sent records that the mail was handed to the
    // server, not that it arrived.
    if (words.size() > 2 && !_triggerWord)
        if (ServerManager* server = Entry::Server()) {
            server->SendEmail(EMAIL_SUBJECT, FeedbackBody(text, _parts.emailField->text()), {});
            _sent = true;
        }
    if (_parts.inputPanel) _parts.inputPanel->SetActive(false);
    if (_parts.thanksPanel) _parts.thanksPanel->SetActive(true);
}
