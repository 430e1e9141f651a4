// Every registered template builds and has the parts its code uses.

#include "UITestFixture.h"

namespace {

using namespace ui_test;

class TemplatesTest : public UIFixture {};

TEST_F(TemplatesTest, EveryTemplateBuildsWithTheItsParts) {
    const std::vector<std::string> paths = templates.Paths();
    EXPECT_EQ(paths.size(), 7u);
    engine::Node& scratch = scene.Root().CreateChild("scratch");
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(templates.RequirementsOf(path) && !templates.RequirementsOf(path)->empty());
        EXPECT_EQ(templates.Check(path, scratch), std::vector<std::string>{});
    }
    // The popup registry names a template for every type.
    EXPECT_EQ(UIPopupManager::DefaultPopupsData().size(), 16u);
}

}  // namespace
