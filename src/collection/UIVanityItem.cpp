/*
 * Fills a vanity card and switches its state panels. Init takes the record and the tap callback,
 * writes the name and the total, and ends in Refresh, which rewrites the owned count and the icon
 * and can run again after SetData. Init leaves the panels hidden, so SetState has to follow before
 * one shows.
 */
#include "collection/UIVanityItem.h"

#include <string>

#include "collection/VanityGrades.h"
#include "data/VanityData.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "ui/SimpleButton.h"
#include "ui/UILook.h"
#include "ui/UIServices.h"

void UIVanityItem::Init(std::shared_ptr<VanityData> vanityData, std::function<void()> callback) {
    _data = std::move(vanityData);
    _callback = std::move(callback);
    for (const VanityItemPanel& p : _parts.panels)
        if (p.panel) p.panel->SetActive(false);
    if (!_data) return;
    for (engine::Text* t : _parts.names) t->SetText(UIServices::Localize(_data->Title));
    for (engine::Text* t : _parts.totalCounts) t->SetText(std::to_string(VanityGrades::Count(*_data)));
    if (_parts.button) _parts.button->Initialize(_data->IsAvailable ? _callback : std::function<void()>{});
    Refresh();
}

void UIVanityItem::SetIcons() {
    const auto current = _data ? VanityGrades::Current(*_data) : nullptr;
    if (!current) return;
    for (engine::Image* icon : _parts.icons)
        if (engine::SpritePtr sprite = UILookBuild::FindSprite(icon->GetNode(), current->IconResId)) {
            // Without a matching sprite the icon keeps the look it had.
            icon->SetSprite(sprite);
            icon->SetColor(engine::Color::White());
        }
}

void UIVanityItem::Refresh() {
    if (!_data) return;
    for (engine::Text* t : _parts.ownedCounts) t->SetText(std::to_string(VanityGrades::OwnedCount(*_data)));
    SetIcons();
}

void UIVanityItem::SetState(VanityItemPanelType state) {
    _state = state;
    for (const VanityItemPanel& p : _parts.panels)
        if (p.panel) p.panel->SetActive(false);
    // The first panel of the wanted type wins; with none, the card stays without a panel.
    for (const VanityItemPanel& p : _parts.panels)
        if (p.type == state && p.panel) {
            p.panel->SetActive(true);
            break;
        }
}
