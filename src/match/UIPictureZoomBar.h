#pragma once
// The zoom's indicator on the game screen: the current zoom as "2.0×" and a button back to 1x.
// It follows the zoom of whichever picture changed last (the one being looked at: a solved picture
// goes back to 1x before the next slides in) and is shown only while that zoom is above 1x.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {
class Text;
}
class SimpleButton;
class UIPictureZoom;

class UIPictureZoomBar : public engine::Component {
  public:
    void Setup(engine::Text* label, SimpleButton* reset);
    // Shows `zoom` from now on and after each of its changes.
    void Track(UIPictureZoom& zoom);
    // "1.5×": one decimal.
    static std::string Label(float zoom);

  private:
    void Show(UIPictureZoom& zoom);
    UIPictureZoom* Tracked() const;

    engine::Text* _label = nullptr;
    engine::NodeRef _tracked;
};
