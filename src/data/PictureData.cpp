/*
 * Looks the picture's template up by ResourceID on each call, giving null when there is no
 * resource manager.
 */
#include "data/PictureData.h"

#include "core/Entry.h"
#include "data/IResourceManager.h"
#include "data/TemplateResource.h"

std::shared_ptr<const TemplateResource> PictureData::Get() const {
    IResourceManager* resources = Entry::Resources();
    return resources ? resources->GetResource<TemplateResource>(ResourceID, false) : nullptr;
}
