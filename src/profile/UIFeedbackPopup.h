#pragma once
// The feedback form (FEEDBACK): a text, the player's e-mail address, and a thanks panel.
//
// Ready means: the address is an e-mail address (StringUtil::IsEmail) and the text is not blank.
// The confirm button looks ready ("#FFFFFFFF", "button_round_green") or not ("#D7D7D7",
// "button_round_grey") from the start and after every edit. Confirm plays "tap_click"; not ready,
// it marks the wrong field(s) and stops; ready, it mails the text through the server (subject
// "Feedback") when it has more than 2 words of two or more characters and no filtered word (a
// filtered word, once seen, keeps the form from sending for its whole life), then shows the thanks
// panel whether it sent or not. Close and the shadow play "tap_click" and cancel.

#include <string>

#include "ui/UIBasePopup.h"

namespace engine {
class Image;
class Node;
}  // namespace engine
class SimpleButton;
class UIInputField;

class UIFeedbackPopup : public UIBasePopup {
  public:
    static constexpr const char* NOT_READY_COLOR = "#D7D7D7";
    static constexpr const char* READY_COLOR = "#FFFFFFFF";
    static constexpr const char* NOT_READY_SPRITE = "button_round_grey";
    static constexpr const char* READY_SPRITE = "button_round_green";
    static constexpr const char* EMAIL_SUBJECT = "Feedback";

    struct Parts {
        SimpleButton* closeButton = nullptr;
        SimpleButton* confirmButton = nullptr;
        SimpleButton* shadowButton = nullptr;
        UIInputField* feedbackField = nullptr;
        UIInputField* emailField = nullptr;
        engine::Node* inputPanel = nullptr;
        engine::Node* thanksPanel = nullptr;
        engine::Image* confirmImage = nullptr;
    };

    void Setup(Parts parts) { _parts = std::move(parts); }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;

    bool IsReady() const;
    void Confirm();
    static std::string FeedbackBody(const std::string& text, const std::string& email);

    bool Sent() const { return _sent; }
    bool TriggerWord() const { return _triggerWord; }
    const Parts& GetParts() const { return _parts; }

  private:
    void ShowReadiness();

    Parts _parts;
    bool _triggerWord = false;
    bool _sent = false;
};
