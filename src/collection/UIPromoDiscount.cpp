/*
 * Localizes the promotion's title key and writes it to the banner's text, if set.
 */
#include "collection/UIPromoDiscount.h"

#include "engine/scene/Text.h"
#include "ui/UIServices.h"

void UIPromoDiscount::Init(const std::string& titleKey) {
    if (_text) _text->SetText(UIServices::Localize(titleKey));
}
