/*
 * Builds tweens from getter and setter lambdas bound to a node or widget, and hands each to the
 * owner kept in the node's NodeTweenOwner component. Node helpers capture a raw Node pointer and
 * rely on that owner to end the tween before the node goes. Widget helpers pass through
 * WidgetTween, which checks at every read and write, because a widget can be removed while its
 * node and the owner live on.
 */
#include "engine/scene/tween/NodeTweens.h"

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Image.h"
#include "engine/scene/SpriteRenderer.h"

namespace engine {

namespace {

// Getter and setter of a widget's value that do nothing once the widget has left its node.
template <class W, class T, class Get, class Set>
Tween WidgetTween(TweenManager& m, W& widget, T end, double duration, Get get, Set set) {
    // The widget must be on a node at this point, since that node's owner takes the tween.
    Node& node = widget.GetNode();
    NodeRef ref = node.Ref();
    W* w = &widget;
    // Resolves the node through its ref first, then asks it about w by pointer. The widget is
    // dereferenced only after both answers are positive, so a stale w is never followed.
    auto alive = [ref, w] {
        Node* n = ref.Get();
        return n && n->HasComponent(w);
    };
    // Once the widget is gone, the getter answers with the end value and the setter drops what it
    // is given. The tween itself is not killed here.
    return m
        .To<T>([alive, w, get, end] { return alive() ? get(*w) : end; },
               [alive, w, set](T v) {
                   if (alive()) set(*w, v);
               },
               end, duration)
        .SetOwner(TweensOf(node));
}

}  // namespace

// May add a component to the node, so even asking for the owner can change the node. The reference
// points into that component and is valid only as long as it exists.
TweenOwner& TweensOf(Node& node) {
    return node.GetOrAddComponent<NodeTweenOwner>().owner;
}

// Uses GetComponent rather than TweensOf, so a node that never had tweens is not given an owner
// just to empty it.
void KillTweens(Node& node, bool complete) {
    if (auto* o = node.GetComponent<NodeTweenOwner>()) o->owner.KillAll(complete);
}

Tween TweenPosition(TweenManager& m, Node& node, Vec3 end, double duration) {
    // The lambdas outlive this call, so they copy this pointer instead of referring to anything
    // local. The other node helpers do the same.
    Node* n = &node;
    return m.To<Vec3>([n] { return n->Position(); }, [n](Vec3 v) { n->SetPosition(v); }, end, duration)
        .SetOwner(TweensOf(node));
}

// The value is relative to the parent, so the node still follows a parent that moves during the
// tween.
Tween TweenLocalPosition(TweenManager& m, Node& node, Vec3 end, double duration) {
    Node* n = &node;
    return m
        .To<Vec3>([n] { return n->LocalPosition(); }, [n](Vec3 v) { n->SetLocalPosition(v); }, end, duration)
        .SetOwner(TweensOf(node));
}

// Rereads the position at each set and replaces x alone: at (3, 8, 0), v = 5 gives (5, 8, 0).
// Other code can therefore move y or z meanwhile, and a TweenLocalY can run beside it with its own
// duration and ease.
Tween TweenLocalX(TweenManager& m, Node& node, float end, double duration) {
    Node* n = &node;
    return m
        .To<float>([n] { return n->LocalPosition().x; },
                   [n](float v) {
                       Vec3 p = n->LocalPosition();
                       p.x = v;
                       n->SetLocalPosition(p);
                   },
                   end, duration)
        .SetOwner(TweensOf(node));
}

// Counterpart of TweenLocalX: x and z are those of the moment of the set, not those at the start
// of the tween.
Tween TweenLocalY(TweenManager& m, Node& node, float end, double duration) {
    Node* n = &node;
    return m
        .To<float>([n] { return n->LocalPosition().y; },
                   [n](float v) {
                       Vec3 p = n->LocalPosition();
                       p.y = v;
                       n->SetLocalPosition(p);
                   },
                   end, duration)
        .SetOwner(TweensOf(node));
}

// Writes both coordinates at each step, so it overwrites what a TweenAnchoredX or TweenAnchoredY
// running at the same time has set.
Tween TweenAnchoredPosition(TweenManager& m, Node& node, Vec2 end, double duration) {
    Node* n = &node;
    return m
        .To<Vec2>([n] { return n->AnchoredPosition(); }, [n](Vec2 v) { n->SetAnchoredPosition(v); }, end,
                  duration)
        .SetOwner(TweensOf(node));
}

// Takes y from the node at each set, which lets it combine with a separate TweenAnchoredY.
Tween TweenAnchoredX(TweenManager& m, Node& node, float end, double duration) {
    Node* n = &node;
    return m
        .To<float>([n] { return n->AnchoredPosition().x; },
                   [n](float v) {
                       n->SetAnchoredPosition({v, n->AnchoredPosition().y});
                   },
                   end, duration)
        .SetOwner(TweensOf(node));
}

// Keeps the x of the moment, so it can run beside TweenAnchoredX.
Tween TweenAnchoredY(TweenManager& m, Node& node, float end, double duration) {
    Node* n = &node;
    return m
        .To<float>([n] { return n->AnchoredPosition().y; },
                   [n](float v) {
                       n->SetAnchoredPosition({n->AnchoredPosition().x, v});
                   },
                   end, duration)
        .SetOwner(TweensOf(node));
}

Tween TweenScale(TweenManager& m, Node& node, Vec3 end, double duration) {
    Node* n = &node;
    return m.To<Vec3>([n] { return n->LocalScale(); }, [n](Vec3 v) { n->SetLocalScale(v); }, end, duration)
        .SetOwner(TweensOf(node));
}

// Sets z as well: 1.5 ends at (1.5, 1.5, 1.5). Axes start from their own current values, so an
// uneven scale becomes even only at the end.
Tween TweenScale(TweenManager& m, Node& node, float uniformEnd, double duration) {
    return TweenScale(m, node, Vec3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

// The angle is tweened as a plain number, with no shortest way round: from 350 to 10 the node
// turns back through 340 degrees, not forward through 20.
Tween TweenRotation(TweenManager& m, Node& node, float degrees, double duration) {
    Node* n = &node;
    return m
        .To<float>([n] { return n->LocalRotation(); }, [n](float v) { n->SetLocalRotation(v); }, degrees,
                   duration)
        .SetOwner(TweensOf(node));
}

// A wrapping Text on the node has the width in its layout key, so changing the width makes it lay
// out its lines again.
Tween TweenSize(TweenManager& m, Node& node, Vec2 end, double duration) {
    Node* n = &node;
    return m.To<Vec2>([n] { return n->Size(); }, [n](Vec2 v) { n->SetSize(v); }, end, duration)
        .SetOwner(TweensOf(node));
}

Tween TweenAlpha(TweenManager& m, Graphic& graphic, float end, double duration) {
    return WidgetTween(
        m, graphic, end, duration, [](Graphic& g) { return g.Alpha(); },
        [](Graphic& g, float v) { g.SetAlpha(v); });
}

Tween TweenAlpha(TweenManager& m, CanvasGroup& group, float end, double duration) {
    return WidgetTween(
        m, group, end, duration, [](CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float v) { g.SetAlpha(v); });
}

// The alpha lives in the sprite's colour, which is reread at each set so that red, green and blue
// changed meanwhile are kept.
Tween TweenAlpha(TweenManager& m, SpriteRenderer& sprite, float end, double duration) {
    return WidgetTween(
        m, sprite, end, duration, [](SpriteRenderer& s) { return s.GetColor().a; },
        [](SpriteRenderer& s, float v) { s.SetColor(s.GetColor().WithAlpha(v)); });
}

// The end colour's alpha is a target too; to change the tint alone, pass the graphic's present
// alpha in it.
Tween TweenColor(TweenManager& m, Graphic& graphic, Color end, double duration) {
    return WidgetTween(
        m, graphic, end, duration, [](Graphic& g) { return g.GetColor(); },
        [](Graphic& g, Color v) { g.SetColor(v); });
}

// Writes alpha along with the tint, so it competes with a TweenAlpha running on the same sprite:
// the later set wins.
Tween TweenColor(TweenManager& m, SpriteRenderer& sprite, Color end, double duration) {
    return WidgetTween(
        m, sprite, end, duration, [](SpriteRenderer& s) { return s.GetColor(); },
        [](SpriteRenderer& s, Color v) { s.SetColor(v); });
}

// Nothing is clamped here, so an ease that overshoots passes the image values beyond the end.
Tween TweenFillAmount(TweenManager& m, Image& image, float end, double duration) {
    return WidgetTween(
        m, image, end, duration, [](Image& i) { return i.FillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); });
}

// One strength serves all three axes: 0.2 is passed on as (0.2, 0.2, 0.2).
Tween ShakeScale(TweenManager& m, Node& node, double duration, float strength, int vibrato, float randomness,
                 bool fadeOut) {
    Node* n = &node;
    return m
        .Shake<Vec3>([n] { return n->LocalScale(); }, [n](Vec3 v) { n->SetLocalScale(v); }, duration,
                     Vec3{strength, strength, strength}, vibrato, randomness, fadeOut)
        .SetOwner(TweensOf(node));
}

// The shake is computed in two dimensions: XY() drops z on reading, and the setter passes back x
// and y only.
Tween ShakePosition(TweenManager& m, Node& node, double duration, Vec2 strength, int vibrato,
                    float randomness, bool fadeOut) {
    Node* n = &node;
    return m
        .Shake<Vec2>([n] { return n->LocalPosition().XY(); }, [n](Vec2 v) { n->SetLocalPosition(v); },
                     duration, strength, vibrato, randomness, fadeOut)
        .SetOwner(TweensOf(node));
}

Tween TweenPath(TweenManager& m, Node& node, std::vector<Vec3> waypoints, double duration, PathType type,
                bool local) {
    Node* n = &node;
    // Getter and setter are chosen as a pair, since a start read in one space and written in the
    // other would make the node jump. The waypoints are moved into the tween and are taken to be
    // in the same space.
    if (local)
        return m
            .Path<Vec3>([n] { return n->LocalPosition(); }, [n](Vec3 v) { n->SetLocalPosition(v); },
                        std::move(waypoints), duration, type)
            .SetOwner(TweensOf(node));
    return m
        .Path<Vec3>([n] { return n->Position(); }, [n](Vec3 v) { n->SetPosition(v); }, std::move(waypoints),
                    duration, type)
        .SetOwner(TweensOf(node));
}

}  // namespace engine
