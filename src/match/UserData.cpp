/*
 * Takes both strings by value and moves them into place.
 */
#include "match/UserData.h"

#include <utility>

UserData::UserData(std::string nickname, std::string iconID)
    : _nickname(std::move(nickname)), _iconID(std::move(iconID)) {}
