#pragma once
// The rate-us popup (RATE_US): stars first; 1 to 3 stars ask what to improve (the feedback state),
// 4 or 5 thank the player and open the game's store page STORE_OPEN_DELAY seconds later.
//
// Every answer tells the server whether the prompt was shown to the end (ChangeShowRateUs): false
// when the popup opens, on every tap of confirm, close or the shadow; true for 4 or 5 stars and for
// sent feedback. Confirm in the thanks state closes the popup; in the feedback state it thanks the
// player and mails the text (subject "Bad feedback 👻 Dovetide") when it has more than 2 words of
// two or more characters and no filtered word. The confirm button of the feedback state is
// interactable only while the trimmed text is not empty.

#include <string>
#include <vector>

#include "profile/RateState.h"
#include "profile/UIRateUsPanel.h"
#include "ui/UIBasePopup.h"

class SimpleButton;
class UIInputField;

class UIRateUsPopup : public UIBasePopup {
  public:
    static constexpr double STORE_OPEN_DELAY = 0.12;
    static constexpr const char* STORE_URL =
        "https://play.google.com/store/apps/details?id=com.dovetide.game";
    static constexpr const char* EMAIL_SUBJECT = "Bad feedback 👻 Dovetide";
    // The texts of the rate-us panels.
    static constexpr const char* RATE_ME_KEY = "rate_me";
    static constexpr const char* RATE_ME_BAD_KEY = "rate_me_bad";

    struct Parts {
        SimpleButton* confirmButton = nullptr;
        SimpleButton* closeButton = nullptr;
        SimpleButton* shadowButton = nullptr;
        UIInputField* feedbackInput = nullptr;
        std::vector<UIRateUsPanel> panels;
    };

    void Setup(Parts parts) { _parts = std::move(parts); }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;

    void SetState(RateState state);
    void Rate(int starIndex);
    void Confirm();

    // The mail body for a rating and a text.
    static std::string FeedbackBody(int rating, const std::string& text);

    RateState State() const { return _state; }
    int Rating() const { return _rating; }
    const Parts& GetParts() const { return _parts; }

  private:
    void ShowPanels(RateState type);
    static void SendShown(bool shown);

    Parts _parts;
    RateState _state = RateState::none;
    int _rating = 0;
    int _lastStarIndex = -1;
};
