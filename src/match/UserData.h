#pragma once
// What the screens show of a participant: its nickname and the resource id of its icon (bots get
// "icon_element_{n}"). A value record, fixed by its constructor.

#include <string>

class UserData {
  public:
    UserData() = default;
    UserData(std::string nickname, std::string iconID);

    const std::string& Nickname() const { return _nickname; }
    const std::string& IconID() const { return _iconID; }

  private:
    std::string _nickname;
    std::string _iconID;
};
