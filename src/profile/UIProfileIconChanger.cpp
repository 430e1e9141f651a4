/*
 * Runs the avatar and nickname editor: Init turns the opening data into a filled name field and a
 * row of avatar elements, then wires Save, close and drag to them. The row has to be laid out
 * before it is scrolled, and scrolled before the elements are first updated. A late-update
 * callback keeps updating the elements, which report back through Select, so _selected can change
 * while the row moves. Settle and Save both read that shared pointer, and typed names end up in
 * _nickname.
 */
#include "profile/UIProfileIconChanger.h"

#include <algorithm>

#include "core/Entry.h"
#include "core/PointerEventRelay.h"
#include "data/Content.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/tween/NodeTweens.h"
#include "engine/tween/TweenManager.h"
#include "profile/IconChangerPopupData.h"
#include "profile/UIInputField.h"
#include "profile/UIProfileIconElement.h"
#include "server/ServerManager.h"
#include "ui/SimpleButton.h"
#include "ui/UIServices.h"

namespace {
// An empty string counts as blank, since all_of over nothing is true. Bytes are taken as unsigned
// char because isspace is undefined for the negative values a signed char would give above 0x7F.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// The first `count` characters (UTF-8 code points) of `s`.
std::string FirstCharacters(const std::string& s, std::size_t count) {
    std::size_t seen = 0;
    // Continuation bytes (10xxxxxx) fail the mask test and are not counted, so a cut falls before
    // a lead byte and does not split a character. With count 12 and 15 ASCII letters, the lead
    // byte at i = 12 finds seen == 12 and the first 12 bytes are returned.
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == count) return s.substr(0, i);
    return s;
}
}  // namespace

UIProfileIconChanger::~UIProfileIconChanger() = default;

// The entry is not trimmed: leading and trailing spaces around a name are kept and count towards
// the limit.
std::string UIProfileIconChanger::ApplyNickname(const std::string& current, const std::string& entry) {
    if (Blank(entry)) return current;
    return FirstCharacters(entry, MAX_NICK_LENGTH);
}

// IDs start at 1, so of 5 avatars ID 1 gives 0, ID 3 gives 2 / 4 = 0.5 and ID 5 gives 1. The guard
// avoids dividing by zero for a single avatar.
float UIProfileIconChanger::ScrollPositionFor(int id, int count) {
    if (count < 2) return 0;
    return static_cast<float>(id - 1) / static_cast<float>(count - 1);
}

void UIProfileIconChanger::Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
                                int orderInLayer) {
    // The parameter is moved from here, so the code below reads _data instead.
    UIBasePopup::Init(weight, std::move(data), std::move(confirmCallback), std::move(cancelCallback),
                      orderInLayer);
    IconChangerPopupData info;
    // The pointer form of any_cast yields null for another type instead of throwing; info then
    // keeps its defaults.
    if (const auto* given = std::any_cast<IconChangerPopupData>(&_data)) info = *given;
    _nickname = info.Nickname;
    if (UIInputField* field = _parts.nicknameField) {
        field->characterLimit = 0;
        // A player without a name finds the field empty, under its placeholder ("Your name"): a
        // suggestion written into the field would be taken as the name the moment the field is left.
        field->SetText(Blank(_nickname) ? std::string() : _nickname);
        field->onSubmit = [this](const std::string& entry) { OnNicknameEntered(entry); };
        field->onEndEdit = [this](const std::string& entry) { OnNicknameEntered(entry); };
    }

    // Without content or balance data this stays 0: no element is built, _selected stays null, and
    // Save confirms without sending anything.
    int count = 0;
    if (::Content* content = Entry::Content(); content && content->Balance)
        count = content->Balance->IconsMaxCount;
    const std::string profileIcon = info.CurrentIconId;
    if (_parts.content && _parts.elementTemplate)
        for (int id = 1; id <= count; ++id) {
            const std::string resourceId = UIServices::Format("icon_element_{0}", {std::to_string(id)});
            UIProfileIconElement& element = _parts.elementTemplate(*_parts.content, resourceId);
            element.Setup(element.image, id, resourceId, _parts.centre,
                          [this](UIProfileIconElement* e) { Select(e); });
            // Elements are stored in ID order, so index i holds ID i + 1. LayOut places by index
            // and ScrollPositionFor computes by ID, so the two agree only while this order holds.
            _elements.push_back(&element);
            if (resourceId == profileIcon) _selected = &element;
        }
    if (!_selected && !_elements.empty()) _selected = _elements.front();

    if (_parts.saveButton)
        _parts.saveButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            // A name still being typed counts: pressing Save ends the edit as a focus loss would.
            if (_parts.nicknameField && _parts.nicknameField->IsFocused()) _parts.nicknameField->EndEdit();
            // Runs after EndEdit so that _nickname already includes the text just typed. The popup
            // confirms right after the call, without waiting for an answer.
            if (ServerManager* server = Entry::Server(); server && _selected)
                server->ChangeProfileData(_selected->ResourceID, _nickname, {});
            OnConfirm();
        });
    if (_parts.closeButton)
        _parts.closeButton->Initialize([this] {
            UIServices::PlaySound("tap_click");
            OnCancel();
        });
    if (_parts.dragHandler && _parts.scrollView) {
        engine::ScrollView* scroll = _parts.scrollView;
        _parts.dragHandler->Initialize(
            {.OnBeginDrag =
                 [this, scroll](const engine::PointerEvent& e) {
                     UIServices::PlaySound("slide");
                     // Stops a settle still under way, which would otherwise keep writing the
                     // scroll position against the finger.
                     _settle.Kill();
                     scroll->OnBeginDrag(e);
                 },
             .OnDrag = [scroll](const engine::PointerEvent& e) { scroll->OnDrag(e); },
             .OnEndDrag =
                 [this, scroll](const engine::PointerEvent& e) {
                     scroll->OnEndDrag(e);
                     Settle();
                 }});
    }
    // Gives the row its width first, because the normalized position set next is relative to that
    // width.
    LayOut();
    if (_parts.scrollView && _selected)
        _parts.scrollView->SetHorizontalNormalizedPosition(
            ScrollPositionFor(_selected->ID, static_cast<int>(_elements.size())));
    for (UIProfileIconElement* element : _elements) element->UpdateElement(true);
    if (Entry* root = Entry::Instance())
        _frame =
            root->Runtime().Loop().On(engine::FramePhase::LateUpdate, [this](const engine::FrameContext&) {
                for (UIProfileIconElement* element : _elements) element->UpdateElement();
            });
}

void UIProfileIconChanger::OnNicknameEntered(const std::string& entry) {
    if (Blank(entry)) return;
    _nickname = ApplyNickname(_nickname, entry);
    // Writes back only when the text differs, as when 15 characters were cut to 12.
    if (_parts.nicknameField && _parts.nicknameField->text() != _nickname)
        _parts.nicknameField->SetText(_nickname);
}

void UIProfileIconChanger::LayOut() {
    // The row is SLOT_WIDTH per avatar; each avatar stands at the centre of its slot.
    engine::Node* row = _parts.content;
    if (!row) return;
    const float slot = UIProfileIconElement::SLOT_WIDTH;
    row->SetSizeDelta({slot * static_cast<float>(_elements.size()), row->SizeDelta().y});
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        engine::Node& node = _elements[i]->GetNode();
        // Positions count from the row's left edge: index 0 stands at 129.375 and index 1 at
        // 388.125.
        node.SetRect({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {slot * (static_cast<float>(i) + 0.5f), 0},
                     node.SizeDelta());
    }
}

// Slides from wherever the row was released to the selected avatar's position, for example 3 / 9
// for ID 4 of 10. The previous tween is killed first so that two do not drive the same scroll
// view.
void UIProfileIconChanger::Settle() {
    engine::ScrollView* scroll = _parts.scrollView;
    if (!scroll || !_selected) return;
    _settle.Kill();
    const float target = ScrollPositionFor(_selected->ID, static_cast<int>(_elements.size()));
    _settle =
        UIServices::Tweens()
            .To<float>([scroll] { return scroll->HorizontalNormalizedPosition(); },
                       [scroll](float x) { scroll->SetHorizontalNormalizedPosition(x); }, target, SETTLE_TIME)
            .SetOwner(engine::TweensOf(GetNode()));
}
