/*
 * Fills a grade row and wires its two buttons. Init keeps the grade and the callback, draws
 * through Refresh, then gives the improve button its action and the select button a request to the
 * server, which is handed the callback. SetPanels picks the visible panel and has to come after
 * Init, because Refresh hides them.
 */
#include "collection/UIVanityItemUpgrade.h"

#include <string>

#include "collection/VanityGrades.h"
#include "core/Entry.h"
#include "data/VanityGrade.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "server/ServerManager.h"
#include "ui/SimpleButton.h"
#include "ui/UILook.h"
#include "ui/UIServices.h"

void UIVanityItemUpgrade::Init(VanityType type, std::shared_ptr<VanityGrade> vanityGradeData,
                               std::function<void()> callback, std::function<void()> improve) {
    _grade = std::move(vanityGradeData);
    _callback = std::move(callback);
    Refresh();
    if (_parts.improve)
        _parts.improve->Initialize([improve = std::move(improve)] {
            UIServices::PlaySound("buy_impr");
            if (improve) improve();
        });
    if (_parts.select)
        _parts.select->Initialize([this, type] {
            UIServices::PlaySound("tap_click");
            ServerManager* server = Entry::Server();
            if (!server || !_grade) return;
            // The answer may come after the row is rebuilt: the callback is copied, not the row.
            server->SelectVanity(type, _grade->GradeIndex, _callback);
        });
}

void UIVanityItemUpgrade::Refresh() {
    if (!_grade) return;
    // Panels are filled while hidden too, so SetPanels can switch between them without another
    // draw.
    for (const VanityItemUpgradePanel& p : _parts.panels) {
        if (p.panel) p.panel->SetActive(false);
        if (p.icon)
            if (engine::SpritePtr sprite = UILookBuild::FindSprite(p.icon->GetNode(), _grade->IconResId)) {
                p.icon->SetSprite(sprite);
                p.icon->SetColor(engine::Color::White());
            }
        // GradeIndex counts from 0 and the player's level from 1: index 2 reads as 3.
        if (p.level) p.level->SetText(std::to_string(_grade->GradeIndex + 1));
    }
    if (_parts.starsCost) _parts.starsCost->SetText(VanityGrades::StarsText(*_grade));
}

void UIVanityItemUpgrade::SetPanels(VanityItemUpgradePanelType type) {
    _panel = type;
    for (const VanityItemUpgradePanel& p : _parts.panels)
        if (p.panel) p.panel->SetActive(false);
    // Stops at the first match, so at most one panel is visible.
    for (const VanityItemUpgradePanel& p : _parts.panels)
        if (p.type == type && p.panel) {
            p.panel->SetActive(true);
            break;
        }
}
