/*
 * Records renderer calls as a flat list of commands that can be replayed or compared with another
 * frame's list. Triangle meshes are copied into two arrays shared by the whole list, and a command
 * refers to its part by start and count, so the references survive both growth of the arrays and a
 * swap between lists. Textures are held as raw pointers beside their serials: replaying uses the
 * pointer, comparing uses the serial. BeginFrame empties the list, so a recorded frame has to be
 * compared, replayed or swapped away before the next one begins.
 */
#include "engine/scene/DrawList.h"

#include <utility>

namespace engine {

namespace {

// Exact comparison with no tolerance: the smallest change counts as a difference, and a NaN makes
// a value differ even from itself.
bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool SameVec(const Vec2& a, const Vec2& b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

void DrawList::Clear() {
    _commands.clear();
    _vertices.clear();
    _indices.clear();
}

void DrawList::BeginFrame(Color clear) {
    Clear();
    Command c;
    c.kind = Kind::Begin;
    c.color = clear;
    // The output size travels in the clip field, which Replay ignores for this kind. It is there
    // for Same: after a resize two otherwise equal frames compare as different.
    const OutputSize out = _target.Output();
    c.clip = {0, 0, out.width, out.height};
    _commands.push_back(c);
}

void DrawList::SetClip(const ClipRect* clip) {
    Command c;
    c.kind = clip ? Kind::Clip : Kind::NoClip;
    // The rectangle is copied because the caller's pointer need not outlive the call.
    if (clip) c.clip = *clip;
    _commands.push_back(c);
}

void DrawList::DrawQuad(const Texture* texture, const SourceRect& source, const Vec2 (&corners)[4],
                        Color color) {
    Command c;
    c.kind = Kind::Quad;
    // The list does not own the texture, so it must still be alive when Replay runs.
    c.texture = texture;
    c.serial = texture ? texture->Serial() : 0;
    c.color = color;
    c.source = source;
    for (int i = 0; i < 4; ++i) c.corners[i] = corners[i];
    _commands.push_back(c);
}

void DrawList::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices) {
    Command c;
    c.kind = Kind::Triangles;
    c.texture = texture;
    c.serial = texture ? texture->Serial() : 0;
    // The starts are taken before the insertion below, so they point at this mesh's first
    // elements. The indices are stored unchanged and stay relative to the mesh's own first vertex,
    // which is why Replay passes each mesh as its own span.
    c.vertexStart = static_cast<std::uint32_t>(_vertices.size());
    c.vertexCount = static_cast<std::uint32_t>(vertices.size());
    c.indexStart = static_cast<std::uint32_t>(_indices.size());
    c.indexCount = static_cast<std::uint32_t>(indices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    _indices.insert(_indices.end(), indices.begin(), indices.end());
    _commands.push_back(c);
}

void DrawList::Replay() const {
    for (const Command& c : _commands) {
        switch (c.kind) {
            case Kind::Begin:
                _target.BeginFrame(c.color);
                break;
            case Kind::Clip:
                _target.SetClip(&c.clip);
                break;
            case Kind::NoClip:
                _target.SetClip(nullptr);
                break;
            case Kind::Quad:
                _target.DrawQuad(c.texture, c.source, c.corners, c.color);
                break;
            case Kind::Triangles:
                _target.DrawTriangles(
                    c.texture, std::span<const Vertex>(_vertices.data() + c.vertexStart, c.vertexCount),
                    std::span<const int>(_indices.data() + c.indexStart, c.indexCount));
                break;
        }
    }
}

bool DrawList::Same(const Command& a, const Command& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Kind::Begin:  // the clear colour and the output's size
        case Kind::Clip:
            return SameColor(a.color, b.color) && a.clip.x == b.clip.x && a.clip.y == b.clip.y &&
                   a.clip.w == b.clip.w && a.clip.h == b.clip.h;
        case Kind::NoClip:
            return true;
        case Kind::Quad:
            for (int i = 0; i < 4; ++i)
                if (!SameVec(a.corners[i], b.corners[i])) return false;
            return a.serial == b.serial && SameColor(a.color, b.color) && a.source.x == b.source.x &&
                   a.source.y == b.source.y && a.source.w == b.source.w && a.source.h == b.source.h;
        case Kind::Triangles:
            // The starts need no check: when all earlier commands match in kind and counts, the
            // starts match as well. The vertex and index contents are compared by SameAs.
            return a.serial == b.serial && a.vertexCount == b.vertexCount && a.indexCount == b.indexCount;
    }
    return false;
}

bool DrawList::SameAs(const DrawList& other) const {
    // Equal sizes are checked first, which is cheap and also keeps the indexing into the other
    // list within bounds below.
    if (_commands.size() != other._commands.size() || _vertices.size() != other._vertices.size() ||
        _indices.size() != other._indices.size())
        return false;
    for (std::size_t i = 0; i < _commands.size(); ++i)
        if (!Same(_commands[i], other._commands[i])) return false;
    for (std::size_t i = 0; i < _vertices.size(); ++i) {
        const Vertex &a = _vertices[i], &b = other._vertices[i];
        if (!SameVec(a.position, b.position) || !SameVec(a.uv, b.uv) || !SameColor(a.color, b.color))
            return false;
    }
    return _indices == other._indices;
}

// Exchanges the recorded contents without copying elements. Each list keeps its own target, so
// swapped commands replay into the renderer of the list that now holds them.
void DrawList::Swap(DrawList& other) noexcept {
    _commands.swap(other._commands);
    _vertices.swap(other._vertices);
    _indices.swap(other._indices);
}

}  // namespace engine
