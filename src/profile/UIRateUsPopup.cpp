/*
 * Runs the rate-us dialogue as a small state machine: a star tap leads from rating to feedback or
 * to thanks, and confirm acts according to the current state. Rate and Confirm change the state
 * through SetState, which shows the matching panels before recording it. The server is told at
 * each step whether the prompt was completed, so a later true follows the false sent on opening or
 * on confirm. The feedback text stays in the input field until Confirm reads it.
 */
#include "profile/UIRateUsPopup.h"

#include "core/Entry.h"
#include "core/StringUtil.h"
#include "data/Content.h"
#include "engine/device/DeviceInfo.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"
#include "profile/FeedbackText.h"
#include "profile/UIInputField.h"
#include "profile/UIStarItem.h"
#include "server/ServerManager.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

namespace {
// A coroutine that takes its delay by value and uses nothing of the popup, so it holds no pointer
// to it while waiting.
engine::Routine OpenStoreAfter(double seconds) {
    co_await engine::Wait::RealSeconds(seconds);
    if (engine::DeviceInfo* device = Entry::Device()) device->OpenUrl(UIRateUsPopup::STORE_URL);
}

// A blank text has no first character to keep and returns early, before the length is computed.
// For "  ok " the first kept index is 2 and the last 3, giving a length of 2.
std::string Trimmed(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(" \t\r\n") - begin + 1);
}
}  // namespace

void UIRateUsPopup::SendShown(bool shown) {
    if (ServerManager* server = Entry::Server()) server->ChangeShowRateUs(shown, {});
}

void UIRateUsPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                         int orderInLayer) {
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    // The rate state can be entered from any other, so a popup initialised again starts over.
    SetState(RateState::rate);
    for (UIRateUsPanel& panel : _parts.panels)
        for (std::size_t i = 0; i < panel.stars.size(); ++i)
            if (panel.stars[i]) panel.stars[i]->Init([this, i] { Rate(static_cast<int>(i)); }, false);
    SendShown(false);
    if (_parts.confirmButton)
        _parts.confirmButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            SendShown(false);
            Confirm();
        });
    auto cancel = [this] {
        UIServices::PlaySound("tap_click");
        SendShown(false);
        OnCancel();
    };
    if (_parts.closeButton) _parts.closeButton->Initialize(cancel);
    if (_parts.shadowButton) _parts.shadowButton->Initialize(cancel);
    if (_parts.feedbackInput) {
        _parts.feedbackInput->onValueChanged = [this](const std::string& text) {
            if (_parts.confirmButton) _parts.confirmButton->interactable(!Trimmed(text).empty());
        };
    }
}

// The confirm button is hidden while rating. In the feedback state it starts enabled only if text
// is already there; later edits are handled by onValueChanged.
void UIRateUsPopup::ShowPanels(RateState type) {
    for (UIRateUsPanel& panel : _parts.panels)
        if (panel.panel) panel.panel->SetActive(panel.type == type);
    if (_parts.confirmButton) {
        _parts.confirmButton->GetNode().SetActive(type != RateState::rate);
        const bool typed = _parts.feedbackInput && !Trimmed(_parts.feedbackInput->text()).empty();
        _parts.confirmButton->interactable(type != RateState::feedback || typed);
    }
}

void UIRateUsPopup::SetState(RateState state) {
    switch (state) {
        case RateState::thx:
            ShowPanels(state);
            break;
        case RateState::feedback:
            // Returns rather than breaks, so _state is kept: a low star tapped in the thanks state
            // does not bring the feedback panel back.
            if (_state != RateState::rate) return;
            ShowPanels(state);
            break;
        case RateState::rate:
            ShowPanels(state);
            break;
        case RateState::none:
            break;
    }
    _state = state;
}

// The index starts at 0: index 2 is 3 stars and asks for feedback, index 3 is 4 stars and leads to
// the store.
void UIRateUsPopup::Rate(int starIndex) {
    _lastStarIndex = starIndex;
    _rating = starIndex + 1;
    // The stars of all panels are repainted, so the panel shown next carries the same rating.
    for (UIRateUsPanel& panel : _parts.panels)
        for (std::size_t i = 0; i < panel.stars.size(); ++i)
            if (panel.stars[i]) panel.stars[i]->SetStar(static_cast<int>(i) <= starIndex);
    if (starIndex < 3) {
        SetState(RateState::feedback);
        return;
    }
    SendShown(true);
    SetState(RateState::thx);
    // Without a routine host the thanks remain but the store is not opened.
    if (engine::RoutineHost* host = Host())
        host->Start(OpenStoreAfter(STORE_OPEN_DELAY), {}, "OpenStorePage");
}

// One star is appended per rating point. A missing device leaves its texts empty and the memory 0;
// a missing profile gives user id 0.
std::string UIRateUsPopup::FeedbackBody(int rating, const std::string& text) {
    std::string stars;
    for (int i = 0; i < rating; ++i) stars += "⭐";
    const engine::DeviceInfo* device = Entry::Device();
    const ::Content* content = Entry::Content();
    return UIServices::Format(
        "{0}\n{1}\n\nver. {2}\n\n{3} (RAM {4}), user_id: {5}",
        {stars, text, device ? device->ApplicationVersion() : "", device ? device->DeviceModel() : "",
         std::to_string(device ? device->SystemMemoryMegabytes() : 0),
         std::to_string(content && content->Profile ? content->Profile->UserId : 0)});
}

void UIRateUsPopup::Confirm() {
    switch (_state) {
        case RateState::thx:
            OnConfirm();
            return;
        case RateState::feedback: {
            // The state changes before the mail is sent, so a second tap of confirm closes the
            // popup instead of mailing again.
            SetState(RateState::thx);
            const std::string text =
                FeedbackText::CollapseSpaces(_parts.feedbackInput ? _parts.feedbackInput->text() : "");
            const auto words = FeedbackText::Words(text);
            if (words.size() > 2 && !FeedbackText::HasFilteredWord(words))
                if (ServerManager* server = Entry::Server())
                    server->SendEmail(EMAIL_SUBJECT, FeedbackBody(_rating, text), {});
            // Sent even when the text was too short or filtered, and after the false from the
            // button's handler, so true is the last report.
            SendShown(true);
            return;
        }
        default:
            SendShown(false);
            return;
    }
}
