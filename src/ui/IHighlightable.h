#pragma once
// A control that can be drawn above its surroundings on request (a vanity object of the estate
// map): Highlight(true, order, withShadow) lifts it by `order` draw orders, darkened when
// `withShadow`; Highlight(false, ...) puts it back. The tutorial lifts such a control through this
// contract without knowing its feature.

class IHighlightable {
  public:
    virtual ~IHighlightable() = default;
    virtual void Highlight(bool isHighlight, int order, bool withShadow) = 0;
};
