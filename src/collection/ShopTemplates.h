#pragma once
// The shop's templates, registered under their resource paths: the shop popup with its balance,
// promotion banner, pack cards and the daily-bonus calendar (whose days are the daily rewards'
// template, IDailyRewardItem::TEMPLATE_PATH, instantiated through the window manager's registry).

namespace engine {
class TemplateRegistry;
}

namespace ShopTemplates {
inline constexpr const char* SHOP_POPUP = "Prefabs/Popups/ShopPopup";

void Register(engine::TemplateRegistry& registry);
}  // namespace ShopTemplates
