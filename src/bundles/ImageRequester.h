#pragma once
// Sits on a node with an image and gives the image the sprite named m_SpriteName from its atlas
// holder. Added with a non-empty name, it sets the sprite at once (its image is added first when
// the node has none); Init only sets the two fields.

#include <string>

#include "engine/scene/Component.h"

class AtlasHolder;

class ImageRequester : public engine::Component {
  public:
    ImageRequester() = default;
    ImageRequester(AtlasHolder* atlasHolder, std::string spriteName)
        : m_AtlasHolder(atlasHolder), m_SpriteName(std::move(spriteName)) {}

    void Init(AtlasHolder* atlasHolder, std::string spriteName);

    AtlasHolder* m_AtlasHolder = nullptr;
    std::string m_SpriteName;

  protected:
    void OnAttach() override;
};
