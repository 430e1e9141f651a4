/*
 * Shows the zoom of the picture pair that changed last and resets it. Each tracked zoom calls Show
 * through its onChanged, and Show records which zoom the button acts on, so Setup has to come
 * before Track for the label to appear.
 */
#include "match/UIPictureZoomBar.h"

#include <cstdio>

#include "engine/scene/Text.h"
#include "match/UIPictureZoom.h"
#include "ui/SimpleButton.h"

void UIPictureZoomBar::Setup(engine::Text* label, SimpleButton* reset) {
    _label = label;
    if (reset)
        reset->Initialize([this] {
            if (UIPictureZoom* zoom = Tracked()) zoom->Reset();
        });
    GetNode().SetActive(false);
}

std::string UIPictureZoomBar::Label(float zoom) {
    // The two escaped bytes are the UTF-8 form of ×, so 2 gives "2.0×".
    char text[32];
    std::snprintf(text, sizeof text, "%.1f\xc3\x97", static_cast<double>(zoom));
    return text;
}

UIPictureZoom* UIPictureZoomBar::Tracked() const {
    // The node is looked up at each press, and a null result leaves the button without effect.
    engine::Node* node = _tracked.Get();
    return node ? node->GetComponent<UIPictureZoom>() : nullptr;
}

void UIPictureZoomBar::Track(UIPictureZoom& zoom) {
    zoom.onChanged = [this, &zoom] { Show(zoom); };
    Show(zoom);
}

void UIPictureZoomBar::Show(UIPictureZoom& zoom) {
    _tracked = zoom.GetNode().Ref();
    // Below a twentieth above 1x the label would read "1.0×": nothing to show or reset.
    const bool zoomed = zoom.Zoom() >= UIPictureZoom::MIN_ZOOM + 0.05f;
    if (_label && zoomed) _label->SetText(Label(zoom.Zoom()));
    GetNode().SetActive(zoomed);
}
