#pragma once
// "What I missed": after a match, the differences of the current picture the local player did not
// find, ringed and numbered over the picture (red; gold for those a bot found), with a caption on
// top. Opened from the result popup, which it hides; a tap anywhere closes it and shows the popup
// again. Players turn it off with the setting SETTING_KEY (on when absent).

#include <vector>

#include "engine/scene/Component.h"

class GameData;
class UIBasePopup;

class UIMissedDifferences : public engine::Component {
  public:
    static constexpr const char* SETTING_KEY = "show_missed_state";
    static constexpr const char* NAME = "MissedDifferences";

    struct Missed {
        int id = 0;  // 1-based, as the picture's areas are numbered
        bool foundByBot = false;
    };
    // The unfound differences of the current picture, in id order.
    static std::vector<Missed> Of(const GameData& data);
    static bool Enabled();
    // Lays the view over `popup` (in its layer) and hides the popup; null when there is no picture.
    static UIMissedDifferences* Open(const GameData& data, UIBasePopup& popup);

    const std::vector<Missed>& Shown() const { return _missed; }
    void Close();

  private:
    std::vector<Missed> _missed;
    UIBasePopup* _popup = nullptr;
};
