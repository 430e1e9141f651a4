#pragma once
// The avatar and nickname editor (PROFILE_ICON_CHANGER, opened with IconChangerPopupData).
//
// The nickname field shows the nickname (an empty or blank one as "<nickname> (<you_label>)");
// on submit and on leaving the field a non-blank entry is cut to MAX_NICK_LENGTH characters, kept
// and written back, a blank one is ignored. The carousel holds one element per avatar
// "icon_element_1" .. "icon_element_{IconsMaxCount}"; the profile's avatar starts selected and in
// the centre, at scroll position (ID - 1) / (count - 1). Dragging plays "slide" at its start, moves
// the carousel, and at its end the carousel settles on the selected element in SETTLE_TIME. Save
// plays "tap_click", sends ChangeProfileData(selected avatar, nickname) and confirms; close cancels.
//
// With a single avatar the scroll position is 0; with the profile's avatar outside the list the
// first avatar starts selected.

#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/tween/Tween.h"
#include "ui/UIBasePopup.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine
class SimpleButton;
class UIInputField;
class UIProfileIconElement;
class PointerEventRelay;

class UIProfileIconChanger : public UIBasePopup {
  public:
    static constexpr std::size_t MAX_NICK_LENGTH = 12;
    static constexpr double SETTLE_TIME = 0.5;

    struct Parts {
        engine::ScrollView* scrollView = nullptr;
        PointerEventRelay* dragHandler = nullptr;
        SimpleButton* closeButton = nullptr;
        SimpleButton* saveButton = nullptr;
        UIInputField* nicknameField = nullptr;
        engine::Node* content = nullptr;  // the elements' row
        engine::Node* centre = nullptr;   // the carousel's centre line
        // Builds one element under the row.
        std::function<UIProfileIconElement&(engine::Node& row, const std::string& resourceId)>
            elementTemplate;
    };

    ~UIProfileIconChanger() override;
    void Setup(Parts parts) { _parts = std::move(parts); }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;

    // The editor's nickname after the rules above ("   " keeps the old one, 15 characters keep 12).
    static std::string ApplyNickname(const std::string& current, const std::string& entry);
    // (ID - 1) / (count - 1), 0 for fewer than 2 avatars.
    static float ScrollPositionFor(int id, int count);

    const std::string& Nickname() const { return _nickname; }
    UIProfileIconElement* Selected() const { return _selected; }
    const std::vector<UIProfileIconElement*>& Elements() const { return _elements; }
    void Select(UIProfileIconElement* element) { _selected = element; }
    const Parts& GetParts() const { return _parts; }

  private:
    void OnNicknameEntered(const std::string& entry);
    void Settle();
    void LayOut();

    Parts _parts;
    std::string _nickname;
    std::vector<UIProfileIconElement*> _elements;
    UIProfileIconElement* _selected = nullptr;
    engine::Tween _settle;
    engine::FrameSubscription _frame;
};
