/*
 * Builds a new promotion list with the pack positions of each promotion and swaps it in at the
 * end. A record without promotions clears the list, whereas a rejected one leaves the old list
 * whole because nothing has been assigned yet.
 */
#include "data/ContentPromoDataParser.h"

#include "data/Content.h"

bool ContentPromoDataParser::Parse(const ServerContent& data, std::string& error) {
    auto promos = MakeDataList<std::shared_ptr<PromoInfo>>();
    if (data.promo) {
        for (std::size_t i = 0; i < data.promo->size(); ++i) {
            const ServerPromo& server = (*data.promo)[i];
            // Only an absent position list is an error; an empty one is accepted and gives a
            // promotion without positions. The index in the message is zero-based.
            if (!server.promo_positions) {
                error = "promo[" + std::to_string(i) + "].promo_positions is missing";
                return false;
            }
            auto promo = std::make_shared<PromoInfo>();
            promo->Id = server.id;
            promo->Type = server.type;
            promo->Duration = server.duration;
            promo->Title = server.title;
            promo->Description = server.description;
            promo->promo_positions = MakeDataList<std::shared_ptr<PromoPosition>>();
            for (const ServerPromoPosition& position : *server.promo_positions) {
                auto record = std::make_shared<PromoPosition>();
                record->Pack = position.shop_pack;
                record->PackToHide = position.shop_pack_to_hide;
                promo->promo_positions->push_back(std::move(record));
            }
            promos->push_back(std::move(promo));
        }
    }
    Data.Promos = std::move(promos);
    return true;
}
