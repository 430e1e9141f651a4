/*
 * Registers the profile popups' templates and popup types with the composition, and adds a service
 * that does the runtime wiring. The service points Entry at a rate-us implementation, then sends
 * typed text and keys to the focused input field. Teardown callbacks clear both links.
 */
#include "profile/ProfileFeature.h"

#include "core/Entry.h"
#include "engine/input/InputSystem.h"
#include "profile/ProfileTemplates.h"
#include "profile/RateUs.h"
#include "profile/UIInputField.h"
#include "ui/Composition.h"

namespace ProfileFeature {

void Register(Composition& composition) {
    ProfileTemplates::Register(composition.Templates());
    composition.AddPopup(UIpopupType::PROFILE_ICON_CHANGER, ProfileTemplates::ICON_CHANGER);
    composition.AddPopup(UIpopupType::PROFILE_POPUP, ProfileTemplates::PROFILE_POPUP);
    composition.AddPopup(UIpopupType::ADS, ProfileTemplates::ADS_POPUP);
    composition.AddPopup(UIpopupType::RATE_US, ProfileTemplates::RATE_US_POPUP);
    composition.AddPopup(UIpopupType::FEEDBACK, ProfileTemplates::FEEDBACK_POPUP);

    composition.AddService([](Composition& c) {
        Entry& entry = c.Need<Entry>();
        // An IRateUs already set in the composition wins; otherwise one is created, owned and
        // published here.
        if (IRateUs* standIn = c.Find<IRateUs>()) {
            entry.rateUs = standIn;
        } else {
            RateUs& rateUs = c.Own(std::make_unique<RateUs>());
            c.Set<IRateUs>(&rateUs);
            entry.rateUs = &rateUs;
        }
        // Entry keeps a raw pointer, so it is cleared at teardown.
        c.OnTeardown([&entry] { entry.rateUs = nullptr; });

        engine::InputSystem* input = c.Find<engine::InputSystem>();
        // Rate-us is already wired by now; only text input is skipped.
        if (!input) return;
        input->onText = [](const std::string& text) {
            if (UIInputField* field = UIInputField::Focused()) field->Insert(text);
        };
        input->onTextKey = [](engine::TextKey key) {
            UIInputField* field = UIInputField::Focused();
            if (!field) return;
            // Any key other than Backspace submits.
            if (key == engine::TextKey::Backspace)
                field->Backspace();
            else
                field->Submit();
        };
        c.OnTeardown([input] {
            input->onText = {};
            input->onTextKey = {};
        });
    });
}

}  // namespace ProfileFeature
