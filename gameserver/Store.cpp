/*
 * Chooses between the two stores by the prefix of the location alone, and hands one out only after
 * its own Open succeeded.
 */
#include "gameserver/Store.h"

#include "gameserver/PostgresStore.h"
#include "gameserver/SqliteStore.h"

namespace gameserver {

// With position 0, rfind matches only at the very start of the text.
bool Store::IsPostgresUri(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Store> Store::Open(const std::string& location, std::string& error, int connections) {
    if (IsPostgresUri(location)) {
        auto store = std::make_unique<PostgresStore>(connections);
        if (!store->Open(location, error)) return nullptr;
        return store;
    }
    auto store = std::make_unique<SqliteStore>();
    if (!store->Open(location, error)) return nullptr;
    return store;
}

}  // namespace gameserver
