/*
 * Shows the price of going on and turns a confirm tap into one awaited payment at a time. Init
 * fills the labels and binds the buttons; Pay passes the shop's check, locks the interface, starts
 * a timer and sends the request. The answer or the timer, whichever comes first, clears _paying
 * and lifts the lock.
 */
#include "match/UIPenaltyPopup.h"

#include "core/Entry.h"
#include "core/IShopManager.h"
#include "data/Content.h"
#include "engine/scene/Text.h"
#include "server/ServerManager.h"
#include "ui/SimpleButton.h"
#include "ui/UIManager.h"
#include "ui/UIServices.h"

namespace {

// Read afresh at each call; without content or a balance it gives 0, which the labels then show
// too.
int PenaltyCost() {
    const ::Content* content = Entry::Content();
    return content && content->Balance ? content->Balance->MissPenaltyCost : 0;
}

void LockInterface(bool locked) {
    if (UIManager* ui = Entry::UI()) ui->Lock(locked);
}

}  // namespace

void UIPenaltyPopup::Setup(SimpleButton* confirmButton, SimpleButton* cancelButton,
                           engine::Text* penaltyLabel, engine::Text* description) {
    _confirmButton = confirmButton;
    _cancelButton = cancelButton;
    _penaltyLabel = penaltyLabel;
    _description = description;
}

void UIPenaltyPopup::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                          int orderInLayer) {
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    if (_penaltyLabel) _penaltyLabel->SetText(std::to_string(PenaltyCost()));
    if (_description)
        _description->SetText(
            UIServices::Format(UIServices::Localize(DESCRIPTION_KEY), {std::to_string(PenaltyCost())}));
    if (_cancelButton)
        _cancelButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            OnCancel();
        });
    if (_confirmButton)
        _confirmButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            Pay();
        });
}

void UIPenaltyPopup::Pay() {
    // _paying is tested first, so a second tap during a payment doesn't reach TryPurchase.
    if (_paying || !Entry::Shop() || !Entry::Shop()->TryPurchase(PenaltyCost())) return;
    ServerManager* server = Entry::Server();
    if (!server) return;
    _paying = true;
    LockInterface(true);
    if (engine::RoutineHost* host = Host())
        _timeout = host->Delay(
            PAYMENT_TIMEOUT,
            [this] {
                if (!_paying) return;
                _paying = false;
                Entry::Log(LogErrorType::Warning, "The miss penalty payment got no answer");
                LockInterface(false);
            },
            engine::TimeStream::Real);
    // The callback holds a weak pointer to _self, which dies with the popup: lock() then gives
    // null and the answer is dropped.
    std::weak_ptr<UIPenaltyPopup*> self = _self;
    server->PayMissPenalty([self](bool success) {
        if (auto alive = self.lock()) (*alive)->OnPaymentAnswer(success);
    });
}

void UIPenaltyPopup::OnPaymentAnswer(bool success) {
    // After a timeout this is false and the lock is already lifted, so it isn't lifted twice; a
    // late success still confirms.
    const bool waited = _paying;
    _paying = false;
    _timeout.Kill();
    if (waited) LockInterface(false);
    if (success) OnConfirm();
}
