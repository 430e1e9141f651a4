/*
 * Makes textures that keep the size and name and drop the pixels.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

std::shared_ptr<Texture> NullRenderer::CreateTexture(const PixelBuffer& pixels, std::string name) {
    return std::make_shared<Texture>(pixels.width, pixels.height, std::move(name));
}

}  // namespace engine
