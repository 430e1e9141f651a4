/*
 * Applies the sprite during attachment, so Init has to come before it to have any effect on the
 * image.
 */
#include "bundles/ImageRequester.h"

#include "bundles/AtlasHolder.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

void ImageRequester::Init(AtlasHolder* atlasHolder, std::string spriteName) {
    m_AtlasHolder = atlasHolder;
    m_SpriteName = std::move(spriteName);
}

void ImageRequester::OnAttach() {
    if (m_SpriteName.empty() || !m_AtlasHolder) return;
    // A failed lookup hands a null sprite to the image.
    GetNode().GetOrAddComponent<engine::Image>().SetSprite(m_AtlasHolder->RequestImage(m_SpriteName));
}
