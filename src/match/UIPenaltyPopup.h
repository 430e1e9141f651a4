#pragma once
// The miss penalty popup, shown when the local player overflows the misclick counter with no
// warnings left: pay the balance's MissPenaltyCost in coins to go on, or leave the match.
//
// - Cancel: "tap_click", then the popup cancels (the game screen's callback completes the match
//   with no winner).
// - Confirm: "tap_click"; without enough coins the shop popup opens over this one and nothing else
//   happens. Otherwise the interface locks and the server is asked to take the payment; on success
//   the popup confirms (closes, the match goes on); in every case the interface unlocks. A payment
//   that gets no answer within PAYMENT_TIMEOUT seconds of real time (the request was dropped for
//   lack of network) unlocks the interface and leaves the popup open, so the player can pay again
//   or leave; an answer arriving after the popup is gone changes nothing here.

#include <memory>

#include "engine/routine/Scheduler.h"
#include "ui/UIBasePopup.h"

namespace engine {
class Text;
}
class SimpleButton;

class UIPenaltyPopup : public UIBasePopup {
  public:
    static constexpr double PAYMENT_TIMEOUT = 10;

    // Tells what each way out does: pay the price to go on, or close and lose the match.
    static constexpr const char* DESCRIPTION_KEY = "miss_penalty_description";

    void Setup(SimpleButton* confirmButton, SimpleButton* cancelButton, engine::Text* penaltyLabel,
               engine::Text* description = nullptr);
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;

    SimpleButton* ConfirmButton() const { return _confirmButton; }
    SimpleButton* CancelButton() const { return _cancelButton; }
    engine::Text* Description() const { return _description; }
    bool IsPaying() const { return _paying; }

  private:
    void Pay();
    void OnPaymentAnswer(bool success);

    SimpleButton* _confirmButton = nullptr;
    SimpleButton* _cancelButton = nullptr;
    engine::Text* _penaltyLabel = nullptr;
    engine::Text* _description = nullptr;
    bool _paying = false;
    engine::TimerHandle _timeout;
    std::shared_ptr<UIPenaltyPopup*> _self = std::make_shared<UIPenaltyPopup*>(this);
};
