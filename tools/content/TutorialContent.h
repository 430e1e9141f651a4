#pragma once
// The tutorial chain as data: the packaged "TutorialDatabase" (its tutorials and stages, and where
// the stages' elements and trigger objects go on the game's screens, by template path and node
// path; src/tutorial/README.md explains the chain), the texts of its steps in English and Russian,
// and the pointing hand's animation (clips "tap" and "idle" on the parts "Pointer" and "Ring").

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace content {

nlohmann::ordered_json BuildTutorialDatabase();
// key, English, Russian.
std::vector<std::array<std::string, 3>> TutorialTexts();
nlohmann::json BuildHandAnimation();

}  // namespace content
